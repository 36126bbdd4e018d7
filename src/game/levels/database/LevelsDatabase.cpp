/*
 * Reads the chapters from data and flattens them into tables indexed by play position, which the
 * level and key queries use. Describe rebuilds the tables after each read, so until then they are
 * empty. The way back from a position to its chapter entry goes through the chapter's number and
 * its first position. The key sync works on the chapters themselves and returns its result without
 * storing it.
 */
#include "game/levels/database/LevelsDatabase.h"

#include <numeric>

namespace Vostrelin {
namespace {

int ValueAt(const std::vector<int>& values, int index) {
    return index >= 0 && index < std::ssize(values) ? values[index] : -1;
}

// Takes a copy, since sorting the caller's list would break its order by position. Once sorted,
// the front shows any negative key and repeats stand side by side: {3, 0, 3} becomes {0, 3, 3} and
// is refused.
bool AreUsableKeys(std::vector<int> keys) {
    std::ranges::sort(keys);
    return keys.empty() || (keys.front() >= 0 && std::ranges::adjacent_find(keys) == keys.end());
}

} // namespace

void ChapterLevel::Describe(Fields& f) {
    f("_level", level);
    f("_displayName", displayName);
    f("_image", image);
    f("_key", key);
}

void Chapter::Describe(Fields& f) {
    f("_title", title);
    f("_background", background);
    f("_fillColor", fillColor);
    f("_levels", levels);
}

void LevelsDatabase::Describe(Fields& f) {
    f("_chapters", _chapters);
    f("_levels", _levels);
    f("_keyRegistry", _keyRegistry);
    if (f.IsReading()) BuildLookups();
}

void LevelsDatabase::BuildLookups() {
    _flatLevels.clear();
    _flatKeys.clear();
    _positionByKey.clear();
    _chapterByLevel.clear();
    _chapterFirstLevel.clear();
    for (int chapter = 0; chapter < ChapterCount(); ++chapter) {
        const auto& levels = _chapters[chapter].levels;
        // An oversized chapter is only reported; its extra levels still enter the play order.
        if (std::ssize(levels) > LevelsPerChapter)
            Log::Error("[LevelsDatabase] Chapter {} has {} levels, max is {}.", chapter + 1, levels.size(),
                       LevelsPerChapter);
        // Must run before the inner loop, while LevelCount() still covers just the earlier
        // chapters: sizes 5 and 3 give the starts 0 and 5.
        _chapterFirstLevel.push_back(LevelCount());
        for (const ChapterLevel& entry : levels) {
            _flatLevels.push_back(entry.level);
            _flatKeys.push_back(entry.key);
            _chapterByLevel.push_back(chapter);
        }
    }
    if (_flatLevels.empty()) {
        _flatLevels = _levels;
        _flatKeys.assign(_levels.size(), -1);
        for (int position = 0; position < LevelCount(); ++position)
            _chapterByLevel.push_back(position / LevelsPerChapter);
    }
    // The -1 keys of the fallback list are replaced here too; {4, -1, 9} becomes {0, 1, 2}. The
    // map below relies on the keys being unique.
    if (!AreUsableKeys(_flatKeys)) std::iota(_flatKeys.begin(), _flatKeys.end(), 0);
    for (int position = 0; position < std::ssize(_flatKeys); ++position)
        _positionByKey.emplace(_flatKeys[position], position);
}

const ChapterLevel* LevelsDatabase::FindLevel(int levelIndex) const {
    const int chapterIndex = ChapterOfLevel(levelIndex);
    const Chapter* chapter = GetChapter(chapterIndex);
    const int offset = levelIndex - FirstLevelOfChapter(chapterIndex);
    // A bad index gives chapter -1 and so a null chapter, which is tested before the offset is
    // used.
    return chapter && offset < std::ssize(chapter->levels) ? &chapter->levels[offset] : nullptr;
}

std::string LevelsDatabase::DisplayNameOf(int levelIndex) const {
    const ChapterLevel* level = FindLevel(levelIndex);
    return level ? level->displayName : "";
}

int LevelsDatabase::KeyOf(int levelIndex) const {
    return ValueAt(_flatKeys, levelIndex);
}

int LevelsDatabase::LevelIndexOfKey(int key) const {
    const auto found = _positionByKey.find(key);
    return found == _positionByKey.end() ? -1 : found->second;
}

const Chapter* LevelsDatabase::GetChapter(int chapterIndex) const {
    return chapterIndex >= 0 && chapterIndex < ChapterCount() ? &_chapters[chapterIndex] : nullptr;
}

int LevelsDatabase::ChapterOfLevel(int levelIndex) const {
    return ValueAt(_chapterByLevel, levelIndex);
}

int LevelsDatabase::FirstLevelOfChapter(int chapterIndex) const {
    return ValueAt(_chapterFirstLevel, chapterIndex);
}

int LevelsDatabase::ChapterRewardKey(int economyLevelIndex) const {
    if (_flatLevels.empty()) return 0;
    // With two chapters of 5 levels, index 12 is position 2 of the second pass: chapter 0 + 1 * 2
    // = 2.
    const int index = std::max(economyLevelIndex, 0);
    return ChapterOfLevel(index % LevelCount()) + index / LevelCount() * ChapterCount();
}

LevelKeys::Result LevelsDatabase::SyncKeys() const {
    std::vector<LevelKeys::Entry> entries;
    // Takes the stored keys, as _flatKeys may hold positions instead.
    for (const Chapter& chapter : _chapters)
        for (const ChapterLevel& slot : chapter.levels)
            entries.push_back({slot.key, slot.level, slot.displayName});
    return LevelKeys::Sync(entries, _keyRegistry);
}

} // namespace Vostrelin
