#pragma once

#include "game/saving/SimpleJsonPrefsProperty.h"
#include "game/ui/popups/PopupHandle.h"

namespace Vostrelin {

class AdRemoteConfigHolder;
class FragmentService;
class GameEvents;
class IStateTransitionContext;
class InterstitialAds;
class LevelController;
class PopupService;
class UserService;

/// Decides when the no-ads offer is due, keeps it for the lobby, and keeps the widget that opens it again.
class NoAdsOffer {
public:
    NoAdsOffer(AdRemoteConfigHolder& config, InterstitialAds& interstitials, UserService& user, GameEvents& events,
               Container& services);

    void Start();
    /// The ad-pressure rules ask for the offer: it becomes due, unless the player has the perk.
    void OnPersonalizationNoAdsOffer();
    bool IsPending() const { return _noAdsPopupPending; }
    /// Outside the lobby it stays pending.
    std::optional<PopupHandle> TryShowPending();
    void MarkShown();

private:
    bool IsOffered() const;
    void OnInterstitialClosed();
    void RefreshNoAdsFragment();

    AdRemoteConfigHolder& _config;
    InterstitialAds& _interstitials;
    UserService& _user;
    GameEvents& _events;
    Lazy<PopupService> _popups;
    Lazy<FragmentService> _fragments;
    Lazy<LevelController> _levels;
    Lazy<IStateTransitionContext> _stateContext;
    SimpleJsonPrefsProperty<bool> _popupShown{"NoAds_PopupShown"};
    SimpleJsonPrefsProperty<int> _lastForcedFlights{"NoAds_PopupLastForcedFlights", -1};
    bool _noAdsPopupPending = false;
};

} // namespace Vostrelin
