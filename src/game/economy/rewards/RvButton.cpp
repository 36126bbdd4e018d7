/*
 * Runs a button that pays for a reward with a video or a Skipit and tells its host how it went.
 * `Construct` subscribes to taps, currency changes and time, and `RefreshVisuals` derives the look
 * from the ad service and the local flags. A tap goes through `HandleClick` to `RunAsync`, which
 * waits for the show, calls `onFinished` and then commits the write.
 */
#include "game/economy/rewards/RvButton.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/common/ads/IAdService.h"
#include "game/common/ads/SkipitWrite.h"
#include "game/common/text/TextLayoutUtility.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/ui/widgets/OfflineLock.h"

namespace Vostrelin {

REGISTER_COMPONENT(RvButton);

void RvButton::Describe(Fields& f) {
    f.Optional("_rvGraphics", _rvGraphics);
    f.Optional("_skipitsGraphics", _skipitsGraphics);
    f.Optional("_disabledGraphics", _disabledGraphics);
    f.Optional("_button", _button);
    f("_disableWhenUnavailable", _disableWhenUnavailable);
    f("_visualsOnly", _visualsOnly);
    f("_stateLabels", _stateLabels);
    f.Optional("_parent", _parent);
}

void RvButton::Construct() {
    if (!_button) _button = GetNode().Get<Engine::Button>();
    if (_button && !_visualsOnly) _button->clicked.Subscribe(this, &RvButton::HandleClick);
    // Asked again on each call, since the number of Skipits changes. Paying with one needs no
    // video, so being offline need not block it.
    OfflineLock::On(*this).Exempt = [this] { return IsInSkipitState(); };
    _currencyService->OnCurrencyChanged.Subscribe(this, [this](Currency currency, double, double) {
        // An inactive button can skip this, because `OnEnable` refreshes it when it returns.
        if (currency == Currency::Skipits && IsActiveAndEnabled()) RefreshVisuals();
    });
    // Nothing here is subscribed to the ad service, so a change in whether a video can be shown is
    // picked up by this refresh.
    _timeService->OnSecondPassedOnce.Subscribe(this, [this] {
        if (IsActiveAndEnabled()) RefreshVisuals();
    });
    RefreshVisuals();
}

void RvButton::Setup(RVPlacement placement, std::function<void(bool)> onFinished,
                     std::optional<RvRestoreInfo> restore) {
    Log::Info("[RvButton] Setup");
    // Omitted arguments replace as well: a call without `onFinished` or `restore` drops the
    // earlier ones. The earn callback and the click override stay as set.
    _placement = placement;
    _onFinished = std::move(onFinished);
    _restore = std::move(restore);
    RefreshVisuals();
}

void RvButton::SetLabel(const std::string& text) {
    for (const Ref<Text>& label : _stateLabels)
        TextLayoutUtility::SetTextAndRebuild(label, text);
}

void RvButton::SetForcedDisabled(bool disabled) {
    _forcedDisabled = disabled;
    RefreshVisuals();
}

Engine::Button& RvButton::Button() const {
    return _button ? *_button : GetNode().Require<Engine::Button>();
}
bool RvButton::IsInSkipitState() const {
    return _adService && _adService->HasSkipits();
}
bool RvButton::IsInDisabledState() const {
    return _adService && !_adService->CanShowRv();
}

void RvButton::RefreshVisuals() {
    const bool disabled = _forcedDisabled || !_adService || IsInDisabledState();
    // Disabled outranks Skipits, and Skipits outrank the video, so exactly one of the three looks
    // is chosen.
    const bool skipits = !disabled && IsInSkipitState();
    if (_skipitsGraphics) _skipitsGraphics->SetActive(skipits);
    if (_rvGraphics) _rvGraphics->SetActive(!disabled && !skipits);
    if (_disabledGraphics) _disabledGraphics->SetActive(disabled);
    if (_button && (disabled || _disableWhenUnavailable)) _button->SetInteractable(!disabled && !_isShowing);
}

void RvButton::HandleClick() {
    if (!IsActiveAndEnabled()) return;
    Log::Info("[RvButton] Clicked. Showing RV...");
    if (_isShowing || _forcedDisabled) return;
    // Checked even with an override, which stands in for the video but not for the service behind it.
    if (!_adService) {
        Log::Warning("[RvButton] AdService is not injected.");
        return;
    }
    RunAsync().Forget();
}

Task<> RvButton::RunAsync() {
    const Ref<RvButton> self = this;
    // Copied, since the host may retarget the button while the video runs.
    const auto clickOverride = _clickOverride;
    // Set before the wait, so that `HandleClick` turns away a second tap and a refresh meanwhile
    // does not make the button tappable again.
    _isShowing = true;
    if (_button) _button->SetInteractable(false);
    bool rewarded = false;
    // The Skipit and whatever the host pays for it in `onFinished` land in one write.
    SkipitWrite write(IsInSkipitState());
    try {
        // An override is given neither the placement, the restore info nor `_earn`, so this method
        // does not run the earn callback for it.
        const Task<bool> shown = clickOverride ? clickOverride() : _adService->ShowRvAsync(_placement, _restore, _earn);
        write.Started(shown);
        rewarded = co_await shown;
    } catch (const std::exception& error) {
        Log::Exception(error);
    } catch (const Cancelled&) {
        // Elsewhere a cancelled show counts as not rewarded, and the host still hears of it. At
        // shutdown the method ends here, with no callback and no commit.
        if (Runtime::Current().IsShuttingDown()) throw;
    }
    // Cleared before the callback, so that a host calling `Setup` from it refreshes an idle
    // button.
    _isShowing = false;
    try {
        // Run from a copy, because the host may call `Setup` inside it and replace `_onFinished`
        // during the call. If it throws, the commit below is skipped.
        if (const auto onFinished = _onFinished) onFinished(rewarded);
        write.Commit();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    // The callback may have destroyed the button, for example by closing its screen.
    if (self) RefreshVisuals();
}

} // namespace Vostrelin
