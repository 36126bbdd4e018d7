#pragma once

#include "engine/core/Color.h"
#include "game/levels/map/ChapterMapRules.h"

namespace Engine {
class Button;
class Image;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

struct ChapterLevel;

/// One city on the world map: its picture and name, a lock or a tick, and the player's rank there.
class ChapterMapLevelCard final : public Component {
public:
    void Setup(int number, const ChapterLevel& level, ChapterLevelState state);
    ChapterLevelState State() const { return _state; }
    void SetCompleted(bool completed);
    /// Ends in the unlocked look, also when cancelled.
    Task<> PlayUnlockAsync(CancellationToken ct);

    void SetRank(std::optional<int> rank, bool visible);
    void SetRankLoading(bool loading);

    Button& CardButton() const { return *_button; }
    Button& RankButton() const { return *_rankButton; }

    void Describe(Fields& f) override;

private:
    void SetLocked(bool locked);

    Ref<Button> _button;
    Ref<Image> _image;
    Ref<Text> _title;
    Ref<Image> _lockedRoot;
    Ref<Node> _completedRoot;
    Ref<Node> _currentRoot;
    Color _lockedImageColor{150 / 255.0f, 160 / 255.0f, 200 / 255.0f, 185 / 255.0f};
    float _unlockDuration = 0.5f;
    float _lockShrinkScale = 0.6f;
    Ref<Button> _rankButton;
    Ref<Text> _rankText;
    float _rankPadding = 26;

    ChapterLevelState _state = ChapterLevelState::Locked;
    std::string _rankLabel;
};

} // namespace Vostrelin
