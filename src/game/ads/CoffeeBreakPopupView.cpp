/*
 * Shows the coffee break's reward, the popup's scale animation and the currency counter. The
 * controller calls Setup() with the reward, asks RewardSpawnPoint() where the coins should start,
 * and then has the view hide itself.
 */
#include "game/ads/CoffeeBreakPopupView.h"

#include "engine/animation/Tweens.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/rewards/RewardVisualizer.h"
#include "game/ui/animations/IAnimation.h"

namespace Vostrelin {

REGISTER_COMPONENT(CoffeeBreakPopupView);

// Each part is optional: what it would do is left out without it.
void CoffeeBreakPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_rewardContainer", _rewardContainer);
    f.Optional("_root", _root);
    f.Optional("_rewardVisualizer", _rewardVisualizer);
    f.Optional("_currencyDisplay", _currencyDisplay);
    f.Optional("_currencyDisplayAnimation", _currencyDisplayAnimation);
}

void CoffeeBreakPopupView::OnCreate() {
    PopupView::OnCreate();
    if (_currencyDisplayAnimation) _currencyDisplayAnimation->Initialize(GetNode());
}

void CoffeeBreakPopupView::Setup(const RewardPtr& reward) {
    // Without a reward the whole container is hidden, not left empty.
    if (_rewardContainer) _rewardContainer->SetActive(reward != nullptr);
    if (reward && _rewardVisualizer) _rewardVisualizer->Setup({reward});
}

// Prefers the first reward on display, then the container's position. With neither it returns
// nothing, and the controller grants the reward without a flight.
std::optional<Vector3> CoffeeBreakPopupView::RewardSpawnPoint() const {
    if (_rewardVisualizer) {
        const auto& shown = _rewardVisualizer->Rewards();
        if (!shown.empty() && shown.front()) return shown.front()->GetNode().Position();
    }
    if (_rewardContainer) return _rewardContainer->Position();
    return std::nullopt;
}

Task<> CoffeeBreakPopupView::ShowAsync(CancellationToken ct) {
    if (!_root) co_return;
    // The tween grows from the current scale, so the root has to start at zero.
    _root->SetLocalScale(VectorZero);
    co_await Tweens::Scale(*_root, VectorOne, ScaleDuration)
        .SetEase(Ease::OutBack)
        .Await(ct, TweenCancel::KillAndThrow);
}

Task<> CoffeeBreakPopupView::HideViewAsync(CancellationToken ct) {
    if (!_root) co_return;
    // Cancelling throws out of the await, so the controller does not go on to its Close() call.
    co_await Tweens::Scale(*_root, VectorZero, ScaleDuration)
        .SetEase(Ease::InBack)
        .Await(ct, TweenCancel::KillAndThrow);
}

Task<> CoffeeBreakPopupView::ShowCurrencyDisplayAsync(CancellationToken ct) {
    if (!_currencyDisplay) co_return;
    // The node is switched on before the refresh and the animation, which would otherwise play on
    // a hidden counter.
    _currencyDisplay->GetNode().SetActive(true);
    _currencyDisplay->Refresh();
    if (_currencyDisplayAnimation) co_await _currencyDisplayAnimation->Forward(ct);
}

Task<> CoffeeBreakPopupView::HideCurrencyDisplayAsync(CancellationToken ct) {
    if (!_currencyDisplay) co_return;
    if (_currencyDisplayAnimation) co_await _currencyDisplayAnimation->Backward(ct);
    // Switched off after the animation has been awaited; any earlier, the counter would vanish
    // before it could play.
    _currencyDisplay->GetNode().SetActive(false);
}

} // namespace Vostrelin
