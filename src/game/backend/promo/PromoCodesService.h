#pragma once

#include "game/backend/promo/PromoCodesData.h"
#include "game/backend/promo/PromoPendingQueue.h"
#include "game/backend/promo/PromoRedeemOutcome.h"
#include "game/backend/promo/PromoRewardRules.h"
#include "game/config/RemoteConfigService.h"
#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

class AnalyticsService;
class PlayFabSession;
class PopupService;
class PropsService;
class RewardResolver;
class RewardService;
class SkinsService;
class SwagBoxService;

/// Redeems codes with the backend, keeps their rewards in its record until they can be shown, and deletes the
/// backend's account.
class PromoCodesService final : public RemoteConfigService<PromoCodesRemoteConfig, PromoCodesData>,
                                public IPromoRewardGate {
public:
    PromoCodesService(PlayFabSession& session, Lazy<RewardService> rewards, Lazy<RewardResolver> rewardResolver,
                      Lazy<SwagBoxService> swagBoxes, Lazy<SkinsService> skins, Lazy<PropsService> props,
                      PopupService& popups, AnalyticsService& analytics, IRemoteConfigProvider& remoteConfig);

    Task<> Initialize(CancellationToken ct) override;

    bool IsEnabled() const { return _configuration.IsEnabled; }
    BackendTransport Transport() const;
    const std::string& PlayFabId() const;
    bool HasPending() const { return Queue().HasPending(); }
    /// The rewards still owed, over every pending redemption.
    int PendingRewardCount() const { return Queue().PendingRewardCount(); }
    int SwagUnlockCity() const;

    Task<PromoRedeemOutcome> RedeemAsync(std::string input, CancellationToken ct = {});
    /// Waits a few seconds for the popups to clear; failing that, the rewards stay for the next call.
    Task<> DeliverPendingWhenIdleAsync();
    /// One reward after the other; at once, empty, while a delivery runs.
    Task<PromoDeliveryReport> DeliverPendingAsync(CancellationToken ct = {});

    // For developers
    std::string DevDescribe(std::string_view titleId) const;
    /// Empties the lists of used codes, granted and pending redemptions; the account flag stays.
    void ClearLocalData();
    /// Logs in to the backend again at the next call.
    void ResetSession();
    /// False when the backend did not confirm it in time.
    Task<bool> TryDeletePlayFabAccountAsync(CancellationToken ct = {});

    Event<> OnRedeemSucceeded;

    bool IsKnownSkin(const std::string& skinId) const override;
    bool OwnsSkin(const std::string& skinId) const override;
    /// Props are named in any case.
    bool IsKnownProp(const std::string& propId) const override;
    bool OwnsProp(const std::string& propId) const override;

private:
    void LoadRemoteConfig() override;
    PromoPendingQueue Queue() const { return PromoPendingQueue(Data()); }
    void OnLoggedIn();
    Json BuildRequest(const std::string& code) const;
    void MarkAccountCreated();

    Task<> GrantAsync(RewardPtr reward, PromoPendingRedemption redemption, CancellationToken ct);
    void OnSkipped(const PromoPendingRedemption& redemption, const std::string& rewardJson,
                   PromoRewardDecision decision);

    PlayFabSession& _session;
    Lazy<RewardService> _rewards;
    Lazy<RewardResolver> _rewardResolver;
    Lazy<SwagBoxService> _swagBoxes;
    Lazy<SkinsService> _skins;
    Lazy<PropsService> _props;
    PopupService& _popups;
    AnalyticsService& _analytics;
    bool _initialized = false;
    bool _loggedInBeforeInitialize = false;
    bool _delivering = false;
};

} // namespace Vostrelin
