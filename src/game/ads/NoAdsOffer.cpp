/*
 * Turns closed interstitials and outside requests into one pending flag, which TryShowPending
 * spends in the lobby by scheduling the popup. MarkShown saves that the popup has appeared and at
 * which flight count. Those two saved values help decide when the next offer is due and whether
 * the fragment stays registered; a purchase, a config fetch and a showing each refresh it.
 */
#include "game/ads/NoAdsOffer.h"

#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/interstitials/InterstitialAds.h"
#include "game/common/GameEvents.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/device/user/UserService.h"
#include "game/levels/LevelController.h"
#include "game/shop/NoAdsOfferPopupController.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class LobbyState;

NoAdsOffer::NoAdsOffer(AdRemoteConfigHolder& config, InterstitialAds& interstitials, UserService& user,
                       GameEvents& events, Container& services)
    : _config(config), _interstitials(interstitials), _user(user), _events(events), _popups(services),
      _fragments(services), _levels(services), _stateContext(services) {}

void NoAdsOffer::Start() {
    _interstitials.Closed.Subscribe(this, &NoAdsOffer::OnInterstitialClosed);
    RemoteConfigLoader::ConfigsFetched().Subscribe(this, &NoAdsOffer::RefreshNoAdsFragment);
    // An owner who could open the offer again would collect its bonuses twice.
    _events.OnNoAdsPurchased.Subscribe(this, [this] {
        _noAdsPopupPending = false;
        RefreshNoAdsFragment();
    });
    RefreshNoAdsFragment();
}

bool NoAdsOffer::IsOffered() const {
    return _config.IsNoAdsPopupEnabled() && !_user.Data().NoAdsPurchased;
}

void NoAdsOffer::OnInterstitialClosed() {
    if (!IsOffered()) return;
    // Stays true after later interstitials too, until MarkShown runs, and not just at the exact
    // count.
    const bool firstTime =
        !_popupShown.Value() && _interstitials.Pacing().ShownCount() >= _config.NoAdsPopupAfterInterstitialsCount();
    // Without a flight count no milestone is ever passed.
    const auto newlyPassed = [this](int flights) {
        // With 10 saved and 25 flights flown, a milestone of 20 counts, while 10 and 30 do not.
        // MarkShown then saves 25, so milestones passed together bring one offer.
        return _levels && _lastForcedFlights.Value() < flights && flights <= _levels->TotalFlights();
    };
    if (!firstTime && !std::ranges::any_of(_config.NoAdsPopupShowAfterFlights(), newlyPassed)) return;
    _noAdsPopupPending = true;
    TryShowPending();
}

void NoAdsOffer::OnPersonalizationNoAdsOffer() {
    // Asks about the purchase alone; the config switch is not checked on this path.
    if (_user.Data().NoAdsPurchased) return;
    _noAdsPopupPending = true;
    TryShowPending();
}

std::optional<PopupHandle> NoAdsOffer::TryShowPending() {
    if (!_noAdsPopupPending || _stateContext->CurrentStateType() != Type::Of<LobbyState>()) return std::nullopt;
    // Cleared before scheduling, so that a second call does not schedule another popup.
    _noAdsPopupPending = false;
    return _popups->ShowScheduled<NoAdsOfferPopupController>(PopupShowData().AddAllowedState<LobbyState>());
}

void NoAdsOffer::MarkShown() {
    _popupShown.SetValue(true);
    if (_levels) _lastForcedFlights.SetValue(_levels->TotalFlights());
    RefreshNoAdsFragment();
}

void NoAdsOffer::RefreshNoAdsFragment() {
    if (IsOffered() && _popupShown.Value())
        _fragments->RegisterFragment(FragmentId::NoAds);
    else
        _fragments->UnregisterFragment(FragmentId::NoAds);
}

} // namespace Vostrelin
