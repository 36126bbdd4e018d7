#pragma once

#include "game/analytics/AnalyticsParams.h"
#include "game/common/Game.h"
#include "game/config/RemoteConfigService.h"
#include "game/tutorial/LobbyFreeWait.h"

namespace Vostrelin {

class AnalyticsService;
class NativeStoreReview;
class PopupService;
class UpgradeController;

enum class RateUsMoment { AfterCardUpgrade = 1, FlightResult = 2, LobbyAfterFlight = 3 };

/// The record of "rate_us".
struct RateUsConfig {
    bool Enabled = false;
    int OnPigCardLevelAchieved = 10;
    int Moment = static_cast<int>(RateUsMoment::AfterCardUpgrade);

    void Describe(Fields& f);
};

struct RateUsData {
    bool Requested = false;
    bool LobbyPromptPending = false;
    int LobbyPromptCardLevel = 0;

    void Describe(Fields& f);
};

/// Asks for a store rating once, ever, at a quiet moment of the kind that remote config names.
class RateUsService final : public RemoteConfigService<RateUsConfig, RateUsData> {
public:
    RateUsService(IRemoteConfigProvider& remoteConfig, UpgradeController& upgradeController, PopupService& popupService,
                  AnalyticsService& analytics, NativeStoreReview& storeReview, Container& resolver);

    Task<> PostInitialize(CancellationToken ct) override;

    void OnFlightResultShown();
    void OnLobbyReady();
    RateUsMoment Moment() const { return static_cast<RateUsMoment>(_configuration.Moment); }
    /// On, with a known moment, never asked before and not waiting to ask.
    bool CanRequest() const;

    // For developers
    std::string DevDescribe() const;
    void DevRequestNow();
    void DevResetState();

private:
    void LoadRemoteConfig() override;
    int CurrentPigCardLevel() const;
    static AnalyticsParams EventParams(RateUsMoment moment, int cardLevel);

    Task<> RequestAfterUpgradeFeedbackAsync(int cardLevel);
    Task<> RequestWhenLobbyFreeAsync(int cardLevel);
    Task<> RequestAsync(RateUsMoment moment, int cardLevel);

    UpgradeController& _upgradeController;
    PopupService& _popupService;
    AnalyticsService& _analytics;
    NativeStoreReview& _storeReview;
    LobbyFreeWait _lobby;
    bool _requestInProgress = false;
    bool _pigUpdatedSinceUpgrade = false;
};

} // namespace Vostrelin
