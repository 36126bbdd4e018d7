#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Game.h"

namespace Engine {
class Animator;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

/// The older card of an upgrade, standing alone: a level and a row of dots that fill one by one. Nothing of the
/// game drives it; its operations are for whatever binds them (the developer panel's preview does).
class UpgradeCardVisual final : public Component {
public:
    /// Fills the next dot; on a full row the dots empty instead and the level rises.
    void PerformUpgrade();
    /// Pops the hint up, and hides it again a while later.
    void ShowNoResourcesHint();
    void SetBlockerActive(bool active);

    int Level() const { return _level; }
    int FilledDots() const { return _filled; }

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void ShowLevel();
    void EmptyDots();
    void FillDot(Image& dot);

    static constexpr float EmptyAlpha = 0.1f;
    static constexpr float FadeSeconds = 0.1f;
    static constexpr float HintPopSeconds = 0.3f;
    static constexpr float HintSeconds = 2;

    Ref<Text> _levelText;
    std::vector<Ref<Image>> _indicators;
    Sprite _emptySprite;
    Sprite _checkSprite;
    Ref<Animator> _animator;
    Ref<Node> _upgradeEffect;
    Ref<Node> _noResourcesHint;
    Ref<Node> _blocker;
    float _animationDuration = 0.25f;

    int _level = 1;
    int _filled = 0;
};

} // namespace Vostrelin
