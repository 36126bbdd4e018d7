/*
 * Plays a rewarded video, or spends a Skipit in its place, and redraws a button to match.
 * RefreshVisuals rereads the ad service and the balance on each call and is the one place that
 * sets the look and whether the button takes taps. A tap runs ShowRvAsync, which raises
 * RewardVideoLaunched and gives the ad service a callback that tells the host of success; failure
 * is told only after the wait. Two flags steer it: _interactable belongs to the host, _isShowing
 * to the running show.
 */
#include "game/economy/rewards/universal/SkipitsButton.h"

#include "engine/core/NumberFormat.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/common/ads/IAdService.h"
#include "game/economy/CurrencyService.h"

namespace Vostrelin {

REGISTER_COMPONENT(SkipitsButtonVisualView);
REGISTER_COMPONENT(SkipitsButton);

void SkipitsButtonVisualView::Describe(Fields& f) {
    f("_interactableImages", _interactableImages);
    f("_disabledColor", _disabledColor);
}

void SkipitsButtonVisualView::UpdateVisualState(bool isInteractable) {
    for (const Ref<Image>& image : _interactableImages)
        if (image) image->SetColor(isInteractable ? Color(1, 1, 1, 1) : _disabledColor);
}

void SkipitsButton::Describe(Fields& f) {
    f("_button", _button);
    f("_buttonsImage", _buttonsImage);
    f("_skipitsSprite", _skipitsSprite);
    f("_rvSprite", _rvSprite);
    f("_skipits", _skipits);
    f("_rv", _rv);
    f("_skipitsAmount", _skipitsAmount);
    f.Optional("_skipitsCounter", _skipitsCounter);
    f.Optional("_skipitsButtonVisualView", _skipitsButtonVisualView);
}

void SkipitsButton::Construct() {
    _button->clicked.Subscribe(this, [this] {
        if (_interactable) ShowRvAsync().Forget();
    });
    RefreshVisuals();
}

void SkipitsButton::OnEnable() {
    // Enabling can come before the ad service is there; Construct then makes the first refresh.
    if (_adService) RefreshVisuals();
}

void SkipitsButton::RefreshVisuals() {
    const bool skips = _adService->HasSkipits();
    _skipits->SetActive(skips);
    _rv->SetActive(!skips);
    // The balance is cut before it is formatted, so 2.9 shows as 2 and is not rounded up to a
    // Skipit the player lacks.
    _skipitsAmount->SetText(FormatNumber(std::trunc(_currencyService->GetBalance(Currency::Skipits)), "F0"));
    // A look without a background of its own keeps the one the button has.
    if (const Sprite& background = skips ? _skipitsSprite : _rvSprite) _buttonsImage->SetSprite(background);
    if (_skipitsCounter) _skipitsCounter->SetActive(skips);
    const bool enabled = _interactable && !_isShowing && _adService->CanShowRv();
    _button->SetInteractable(enabled);
    if (_skipitsButtonVisualView) _skipitsButtonVisualView->UpdateVisualState(enabled);
}

void SkipitsButton::Interactable(bool value) {
    _interactable = value;
    RefreshVisuals();
}

Task<> SkipitsButton::ShowRvAsync() {
    // Sets the flag and tests its old value in one step, so a second call during a show leaves
    // here and raises no event.
    if (std::exchange(_isShowing, true)) co_return;
    RefreshVisuals();
    // Read before the show: spending the last Skipit may turn HasSkipits false, while both
    // outcomes must still tell how the show was started.
    const bool withSkipit = _adService->HasSkipits();
    bool rewarded = false;
    // The host pays as the reward is earned: for a Skipit, in the write that spends it.
    const auto earned = [alive = Ref<SkipitsButton>(this), withSkipit] {
        if (alive) alive->GetRewardAction.Raise(true, withSkipit);
    };
    try {
        RewardVideoLaunched.Raise();
        rewarded = co_await _adService->ShowRvAsync(Placement, std::nullopt, earned);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    // Cleared before the refresh, which would otherwise keep the button disabled.
    _isShowing = false;
    if (!IsDestroyed()) RefreshVisuals();
    if (!rewarded) GetRewardAction.Raise(false, withSkipit);
}

} // namespace Vostrelin
