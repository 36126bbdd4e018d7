/*
 * Plays the popup's visuals and raises one event for a tap and one for an earned video. Setup has
 * to come before ShowAsync, since it stores the _coinReward that the count runs to and undoes what
 * an earlier showing left: locked buttons, changed scales and running tweens. The coin text is
 * driven by a single tween, _countTween, which ShowAsync and PlayMultiplyAsync share through
 * CountUp.
 */
#include "game/chests/room/BuffRevealPopupView.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/rewards/RvButton.h"
#include "game/ui/animations/IAnimation.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffRevealPopupView);

using PriceFormatterUtility::FormatPrice;

void BuffRevealPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_canvasGroup", _canvasGroup);
    f("_tapToContinueButton", _tapToContinueButton);
    f("_multiplierRvButton", _multiplierRvButton);
    f("_multipliedRewardTexts", _multipliedRewardTexts);
    f("_coinRewardText", _coinRewardText);
    f("_coinIcon", _coinIcon);
    f("_currencyDisplay", _currencyDisplay);
    f("_currencyDisplayAnimation", _currencyDisplayAnimation);
    f("_fadeInDuration", _fadeInDuration);
    f("_fadeOutDuration", _fadeOutDuration);
    f("_coinCountDuration", _coinCountDuration);
    f("_multiplyDuration", _multiplyDuration);
    f("_coinPunchStrength", _coinPunchStrength);
    f("_autoCloseDelay", _autoCloseDelay);
    // OnCreate and both counter methods use it without a null check, which is why it is required
    // here.
    f.Require(_currencyDisplayAnimation != nullptr, "the counter needs a _currencyDisplayAnimation");
}

void BuffRevealPopupView::OnCreate() {
    PopupView::OnCreate();
    // Invisible from the start, so that nothing flashes up before ShowAsync fades it in.
    ForceHide();
    _rvButtonScale = _multiplierRvButton->GetNode().LocalScale();
    _currencyDisplayAnimation->Initialize(GetNode());
    _tapToContinueButton->clicked.Subscribe(this, [this] { OnTapToContinue.Raise(); });
}

void BuffRevealPopupView::Setup(double coinReward, float rvMultiplier) {
    _coinReward = coinReward;
    _tapToContinueButton->SetInteractable(true);
    for (Node* shown : {&_coinRewardText->GetNode(), _coinIcon.Get()}) {
        // A punch cut off midway would otherwise leave its scale behind.
        Tweens::Kill(*shown);
        shown->SetLocalScale(VectorOne);
        shown->SetActive(coinReward > 0);
    }
    _coinRewardText->SetText("");
    Tweens::Kill(_multiplierRvButton->GetNode());
    _multiplierRvButton->GetNode().SetLocalScale(_rvButtonScale);
    _multiplierRvButton->SetForcedDisabled(false);
    // Only offered when it adds something: no coins, or a multiplier of 1, hides it.
    _multiplierRvButton->SetVisible(coinReward > 0 && rvMultiplier > 1);
    // The video may end after the view is gone, so the callback holds a Ref and tests it first.
    _multiplierRvButton->Setup(RVPlacement::BuffChestCoinsMultiplier, [view = Ref(*this)](bool rewarded) {
        if (view && rewarded) view->OnMultiplierRv.Raise();
    });
    _multiplierRvButton->SetLabel("get <color=#FBB707>X" + PriceFormatterUtility::FormatMultiplier(rvMultiplier) +
                                  "</color>");
    // Rounded as the controller rounds its total, so the label matches the number the count ends
    // on: 25 coins at 2.5 make 62.5, which goes to 62, the even neighbour.
    const std::string multiplied = FormatPrice(RoundHalfEven(coinReward * rvMultiplier));
    for (const Ref<Text>& label : _multipliedRewardTexts)
        label->SetText(multiplied);
}

void BuffRevealPopupView::ForceHide() {
    if (!_canvasGroup) return;
    Tweens::Kill(*_canvasGroup);
    _canvasGroup->SetAlpha(0);
}

Task<> BuffRevealPopupView::ShowAsync(CancellationToken ct) {
    if (!_canvasGroup) co_return;
    Audio::Play("Reward");
    ForceHide();
    _canvasGroup->SetBlocksRaycasts(true);
    Tweens::Fade(*_canvasGroup, 1, _fadeInDuration);
    if (_coinReward > 0) {
        CountUp(0, _coinReward, _coinCountDuration, Ease::OutExpo);
        Punch(*_coinIcon);
    }
    // Waits for the fade alone; by default that is 0.3 seconds against 1.5 of counting, so the
    // count goes on after this returns.
    co_await Delay(_fadeInDuration, ct);
}

Task<> BuffRevealPopupView::HideAsync(CancellationToken ct) {
    _countTween.Kill();
    // Stopped before the canvas group is checked, so that these tweens end in a view without one
    // too.
    for (Node* node : {&_coinRewardText->GetNode(), _coinIcon.Get(), &_multiplierRvButton->GetNode()})
        Tweens::Kill(*node);
    if (!_canvasGroup) co_return;
    Tweens::Fade(*_canvasGroup, 0, _fadeOutDuration);
    co_await Delay(_fadeOutDuration, ct);
}

void BuffRevealPopupView::CountUp(double from, double to, float duration, Ease ease) {
    const auto show = [this](double coins) { _coinRewardText->SetText("+" + FormatPrice(RoundHalfEven(coins))); };
    // Two counts would write to the same text in turn, so the old one goes first.
    _countTween.Kill();
    show(from);
    // Linked to the view because the callback captures it.
    _countTween = Tweens::Value(from, to, duration, show).SetEase(ease).SetLink(*this);
}

void BuffRevealPopupView::Punch(Node& node) const {
    Tweens::Kill(node);
    node.SetLocalScale(VectorOne);
    Tweens::PunchScale(node, Vector3(_coinPunchStrength), 0.4f, 6, 0.5f);
}

void BuffRevealPopupView::LockInput() {
    _tapToContinueButton->SetInteractable(false);
    _multiplierRvButton->SetForcedDisabled(true);
}

Task<> BuffRevealPopupView::PlayMultiplyAsync(double totalReward, CancellationToken ct) {
    // Locked here already, as the controller calls LockInput only after the count.
    _tapToContinueButton->SetInteractable(false);
    _multiplierRvButton->SetForcedDisabled(true);
    Tweens::Kill(_multiplierRvButton->GetNode());
    Tweens::Scale(_multiplierRvButton->GetNode(), 0.0f, 0.25f).SetEase(Ease::InBack);
    CountUp(_coinReward, totalReward, _multiplyDuration, Ease::OutCubic);
    // As long as the count itself, so the punches come on the final number.
    co_await Delay(_multiplyDuration, ct);
    Punch(_coinRewardText->GetNode());
    Punch(*_coinIcon);
}

Task<> BuffRevealPopupView::ShowCurrencyDisplayAsync(CancellationToken ct) {
    _currencyDisplay->Refresh();
    return _currencyDisplayAnimation->Forward(ct);
}

Task<> BuffRevealPopupView::HideCurrencyDisplayAsync(CancellationToken ct) {
    return _currencyDisplayAnimation->Backward(ct);
}

} // namespace Vostrelin
