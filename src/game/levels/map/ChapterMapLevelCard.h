#pragma once

#include "engine/animation/Tween.h"
#include "engine/core/Color.h"
#include "game/levels/map/ChapterMapRules.h"

namespace Engine {
class Button;
class Graphic;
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
    void Hide();
    ChapterLevelState State() const { return _state; }
    void SetCompleted(bool completed);
    /// Ends in the unlocked look, also when cancelled.
    Task<> PlayUnlockAsync(CancellationToken ct);

    void SetRank(std::optional<int> rank, bool visible);
    void SetRankLoading(bool loading);
    void SetRankClickable(bool clickable);

    Button& CardButton() const { return *_button; }
    Button& RankButton() const { return *_rankButton; }

    void Describe(Fields& f) override;

private:
    void SetLocked(bool locked);
    /// The lock as the layout made it; every change of look starts again from there.
    void CacheLockLook();
    void ShowRankLabel();

    Ref<Button> _button;
    Ref<Image> _image;
    Ref<Text> _title;
    /// Its own graphic, when it has one, is the lock's.
    Ref<Node> _lockedRoot;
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
    bool _rankLoadingShown = false;
    Ref<Graphic> _lockGraphic;
    Color _lockBaseColor{1, 1, 1, 1};
    Vector3 _lockBaseScale{1};
    bool _lockCached = false;
    Tween _unlockSequence;
};

} // namespace Vostrelin
