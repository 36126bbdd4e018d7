#pragma once

#include "game/ads/pressure/AdPersonalizationRules.h"
#include "game/saving/AbstractService.h"

namespace Sdk {
class IAdSdk;
}

namespace Vostrelin {

class AdRemoteConfigHolder;
class AdRevenueJournal;
class AnalyticsService;
class GameEvents;
class UserService;

/// Decides once in each launch how hard this player is pressed with interstitials, and keeps the history for it.
class AdPersonalizationService final : public AbstractService<AdPersonalizationData>, public IAdPressureLive {
public:
    AdPersonalizationService(AdRemoteConfigHolder& adSettings, AnalyticsService& analytics, AdRevenueJournal& journal,
                             GameEvents& events, UserService& user, Sdk::IAdSdk& sdk);

    Task<> Initialize(CancellationToken ct) override;
    Task<> PostInitialize(CancellationToken ct) override;

    std::optional<std::string> FsHeldReason() const override;
    float CooldownMultiplier() const override;
    /// Tells the SDK the player's revenue tier.
    void ApplyAudienceSegment();
    /// A real-money purchase has completed.
    void OnPurchase();

    /// At most once for a player.
    Event<> NoAdsOfferRequested;

    /// For developers: the settings, the group and the level that this launch decided, what they press now, and the
    /// history behind them.
    std::string DevReport() const;
    /// "By bucket", then the name of every named arm of the settings, in their order.
    std::vector<std::string> DevArmChoices() const;
    /// Reads the settings again and decides anew, as a new launch does.
    void RestartSessionForCheats();
    void AddFsOutcomesForCheats(bool quit, int count);
    void AddRvForCheats(int count);
    void AddSessionsWithoutRvForCheats(int count);
    void PurchaseForCheats();
    void ResetForCheats();
    int FsTodayForCheats() const;
    void SetFsTodayForCheats(int count);
    int RvInWindowForCheats() const;

private:
    void EnsureSessionStarted();
    void Decide();
    void SendSessionAnalytics();
    void TryRequestNoAdsOffer();
    bool IsOn() const;
    bool AppliesRules() const { return _pressure && _decision.RulesActive; }

    AdRemoteConfigHolder& _adSettings;
    AnalyticsService& _analytics;
    AdRevenueJournal& _journal;
    GameEvents& _events;
    UserService& _user;
    Sdk::IAdSdk& _sdk;
    AdPersonalizationRemoteConfig _config;
    AdPressureDecision _decision;
    std::optional<AdPressure> _pressure;
    bool _sessionStarted = false;
    bool _penaltyStarted = false;
};

} // namespace Vostrelin
