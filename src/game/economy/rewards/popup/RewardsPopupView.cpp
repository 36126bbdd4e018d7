/*
 * Controls when the reward popup can be claimed. The claim group starts invisible and inert, and
 * `ShowAsync` fades it in only after the base popup has finished showing. `LockClaim` shuts it for
 * good, as nothing here resets `_locked`. The counters slide in and out through one animation,
 * played forward or backward without waiting.
 */
#include "game/economy/rewards/popup/RewardsPopupView.h"

#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/economy/rewards/popup/RewardStage.h"
#include "game/ui/animations/IAnimation.h"

namespace Vostrelin {

REGISTER_COMPONENT(RewardsPopupView);

constexpr float ClaimFadeSeconds = 0.15f;

void RewardsPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_stage", _stage);
    f("_currencyDisplays", _currencyDisplays);
    f("_currenciesAnimation", _currenciesAnimation);
    f("_claimButton", _claimButton);
    f("_claimUiGroup", _claimUiGroup);
    f.Require(_currenciesAnimation != nullptr, "the counters need a _currenciesAnimation");
}

void RewardsPopupView::OnCreate() {
    PopupView::OnCreate();
    _currenciesAnimation->Initialize(GetNode());
    _claimUiGroup->SetAlpha(0);
    _claimUiGroup->SetInteractable(false);
}

Task<> RewardsPopupView::ShowAsync(CancellationToken ct) {
    _stage->Celebrate();
    co_await PopupView::ShowAsync(ct);
    // The lock is read when the fade ends, so a claim locked during those 0.15 seconds is not
    // opened again.
    Tweens::Fade(*_claimUiGroup, 1, ClaimFadeSeconds).OnComplete([this] { _claimUiGroup->SetInteractable(!_locked); });
}

void RewardsPopupView::LockClaim() {
    _locked = true;
    _claimUiGroup->SetInteractable(false);
}

void RewardsPopupView::ShowCurrencies() {
    _currenciesAnimation->Forward(DestroyToken()).Forget();
}

void RewardsPopupView::HideCurrencies() {
    _currenciesAnimation->Backward(DestroyToken()).Forget();
}

} // namespace Vostrelin
