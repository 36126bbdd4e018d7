#pragma once

#include "game/common/Game.h"
#include "game/levels/database/LevelKeys.h"

#include <unordered_map>

namespace Vostrelin {

/// One city of a chapter.
struct ChapterLevel {
    /// The content key of its template, such as "cities/farm".
    std::string level;
    std::string displayName;
    /// The sprite of its card on the world map.
    std::string image;
    /// Stays with the city when the list changes; saves and leaderboards go by it.
    int key = -1;

    void Describe(Fields& f);
};

struct Chapter {
    std::string title;
    /// A sprite, or empty.
    std::string background;
    Color fillColor{1, 1, 1, 1};
    std::vector<ChapterLevel> levels;

    void Describe(Fields& f);
};

/// The cities, in chapters, and flattened into the play order. A bad index answers -1, null or the empty string.
class LevelsDatabase {
public:
    static constexpr int LevelsPerChapter = 5;

    /// The content keys of the level templates, in play order.
    const std::vector<std::string>& Levels() const { return _flatLevels; }
    int LevelCount() const { return static_cast<int>(_flatLevels.size()); }
    bool HasLevel(int levelIndex) const { return levelIndex >= 0 && levelIndex < LevelCount(); }
    const ChapterLevel* FindLevel(int levelIndex) const;
    std::string DisplayNameOf(int levelIndex) const;

    /// One missing or repeated key makes every key its position.
    const std::vector<int>& Keys() const { return _flatKeys; }
    int KeyOf(int levelIndex) const;
    int LevelIndexOfKey(int key) const;

    const std::vector<Chapter>& Chapters() const { return _chapters; }
    int ChapterCount() const { return static_cast<int>(_chapters.size()); }
    const Chapter* GetChapter(int chapterIndex) const;
    int ChapterOfLevel(int levelIndex) const;
    int FirstLevelOfChapter(int chapterIndex) const;
    /// Each chapter has a fresh one on every pass over the list.
    int ChapterRewardKey(int economyLevelIndex) const;

    /// What the keys and their registry ought to be for the chapters as they stand.
    LevelKeys::Result SyncKeys() const;
    const std::vector<LevelKeyRecord>& KeyRegistry() const { return _keyRegistry; }

    void Describe(Fields& f);

private:
    void BuildLookups();

    std::vector<Chapter> _chapters;
    /// Used only when no chapter holds a level.
    std::vector<std::string> _levels;
    std::vector<LevelKeyRecord> _keyRegistry;

    std::vector<std::string> _flatLevels;
    std::vector<int> _flatKeys;
    std::unordered_map<int, int> _positionByKey;
    std::vector<int> _chapterByLevel;
    std::vector<int> _chapterFirstLevel;
};

} // namespace Vostrelin
