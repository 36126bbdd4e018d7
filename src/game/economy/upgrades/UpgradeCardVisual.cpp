/*
 * Runs a self-contained upgrade card that keeps its own level and count of filled dots, without
 * saving or asking a controller. PerformUpgrade advances both, and the helpers bring text, sprites
 * and tweens into line with them. Running tweens are killed before their targets are reset, so
 * that an old animation cannot overwrite the new state.
 */
#include "game/economy/upgrades/UpgradeCardVisual.h"

#include "engine/animation/Animator.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vostrelin {

REGISTER_COMPONENT(UpgradeCardVisual);

void UpgradeCardVisual::Describe(Fields& f) {
    f("_levelText", _levelText);
    f("_indicators", _indicators);
    f("_emptySprite", _emptySprite);
    f("_checkSprite", _checkSprite);
    f.Optional("_animator", _animator);
    f("_upgradeEffect", _upgradeEffect);
    f("_noResourcesHint", _noResourcesHint);
    f("_blocker", _blocker);
    // This key has no leading underscore, unlike the others here.
    f("animationDuration", _animationDuration);
}

void UpgradeCardVisual::OnCreate() {
    ShowLevel();
    EmptyDots();
    _upgradeEffect->SetActive(false);
    _noResourcesHint->SetActive(false);
}

// A full row needs one more call to raise the level. With 3 dots, calls 1 to 3 fill them and call
// 4 empties the row and moves level 1 to level 2, without filling a dot.
void UpgradeCardVisual::PerformUpgrade() {
    if (_animator) _animator->Play("Upgrage Card");
    if (_filled < static_cast<int>(_indicators.size())) {
        FillDot(*_indicators[_filled++]);
        return;
    }
    EmptyDots();
    ++_level;
    ShowLevel();
    // Shown again from the start, should an earlier level's be showing still.
    _upgradeEffect->SetActive(false);
    _upgradeEffect->SetActive(true);
    Log::Info("Time for Upgrade visual");
}

void UpgradeCardVisual::ShowNoResourcesHint() {
    Node& hint = *_noResourcesHint;
    // Ends an earlier pop-up first; otherwise its pending callback would hide this one too early.
    // The whole sequence lasts 0.3 + 2 = 2.3 seconds.
    Tweens::Kill(hint);
    hint.SetActive(true);
    hint.SetLocalScale(VectorZero);
    Tweens::Sequence()
        .SetTarget(hint)
        .Append(Tweens::Scale(hint, 1, HintPopSeconds).SetEase(Ease::OutBack))
        .AppendInterval(HintSeconds)
        .AppendCallback([hint = Ref(hint)] { hint->SetActive(false); });
}

void UpgradeCardVisual::SetBlockerActive(bool active) {
    _blocker->SetActive(active);
}

void UpgradeCardVisual::ShowLevel() {
    _levelText->SetText(std::to_string(_level));
}

void UpgradeCardVisual::EmptyDots() {
    _filled = 0;
    for (const Ref<Image>& dot : _indicators) {
        // FillDot animates the node's scale and the image's alpha separately, so both are killed.
        // A fade still running would lift the alpha above EmptyAlpha again.
        Tweens::Kill(dot->GetNode());
        Tweens::Kill(*dot);
        dot->SetSprite(_emptySprite);
        dot->SetAlpha(EmptyAlpha);
        dot->GetNode().SetLocalScale(VectorOne);
    }
}

void UpgradeCardVisual::FillDot(Image& dot) {
    Node& node = dot.GetNode();
    dot.SetSprite(_checkSprite);
    Tweens::Fade(dot, 1, FadeSeconds);
    Tweens::Sequence()
        .SetTarget(node)
        .Append(Tweens::Scale(node, 0.8f, _animationDuration * 0.4f).SetEase(Ease::OutQuad))
        .Append(Tweens::Scale(node, 1.2f, _animationDuration * 0.4f).SetEase(Ease::OutBack))
        .Append(Tweens::Scale(node, 1, _animationDuration * 0.2f).SetEase(Ease::InQuad));
}

} // namespace Vostrelin
