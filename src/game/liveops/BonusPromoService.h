#pragma once

#include "engine/core/DateTime.h"
#include "game/config/RemoteConfigHolderBase.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/config/RemoteConfigService.h"
#include "game/economy/rewards/IReward.h"
#include "game/ui/popups/PopupHandle.h"

#include <optional>
#include <string>

namespace Vostrelin {

class PopupService;
class RewardService;
class TimeService;
class UserActivityTrackService;
class UserService;

/// The "bonus_promo" document: when the promo may switch on, for how long, and what each marked purchase adds.
struct BonusPromoConfig {
    int SessionsWithoutPurchase = 10;
    int HoursBetweenActivations = 24;
    int SessionsBetweenActivations = 10;
    int ActiveDurationMinutes = 60;
    int MaxPurchases = 1;
    RewardList PromoRewards;
    /// For one who was a spender when the promo switched on; empty means `PromoRewards`.
    RewardList SpenderPromoRewards;

    void Describe(Fields& f);
    /// Indented, as the document reads: enums by name, rewards in their shared form, null members left out.
    std::string ToJson() const;
};

/// The same document as an asset of its own, for the developer panel.
class BonusPromoConfigHolder : public RemoteConfigHolderBase<BonusPromoConfig> {
public:
    std::string_view RemoteKey() const override { return RemoteConfigKeys::BonusPromo; }
};

struct BonusPromoData {
    int RemainingPurchases = 0;
    /// Round-trip text ("o"); null before the first activation, then never cleared: it spaces the activations.
    std::optional<std::string> LastActivationTimeUtc;
    /// Null when no activation is pending.
    std::optional<std::string> ExpirationTimeUtc;
    /// -1 when the promo never switched on.
    int SessionIndexAtLastActivation = -1;
    bool PopupShownInCurrentCycle = false;
    bool WasSpenderAtActivation = false;

    void Describe(Fields& f);
};

/// A promo that, for a while, pays extra for marked purchases. Whether it switches on is decided at start-up only.
class BonusPromoService final : public RemoteConfigService<std::optional<BonusPromoConfig>, BonusPromoData> {
public:
    BonusPromoService(RewardService& rewards, TimeService& time, UserActivityTrackService& activity, UserService& user,
                      PopupService& popups, IRemoteConfigProvider& remoteConfigProvider);

    Task<> PostInitialize(CancellationToken ct) override;

    bool IsActive() const { return _isActive; }
    /// The minimum instant when none is pending or the saved text does not read.
    DateTime ExpirationTimeUtc() const;
    /// Zero while inactive.
    TimeSpan RemainingTime() const;
    /// Empty without a configuration.
    RewardList ResolvePromoRewards() const;
    /// Counts one promo purchase and grants the promo's own rewards.
    Task<> RecordPurchaseAndGrantReward(CancellationToken ct);
    /// Schedules the promo's popup once an activation, in the lobby; empty otherwise.
    std::optional<PopupHandle> OpenPopupIfNeeded();

    /// With whether it now runs.
    Event<bool> OnActiveStateChanged;

private:
    bool TryResume();
    void TryActivate();
    void Activate(const BonusPromoConfig& config, DateTime now);
    void HandleSecondsPassed(int secondsPassed);
    void Deactivate();
    void ClearActivation();
    void SetActive();

    RewardService& _rewards;
    TimeService& _time;
    UserActivityTrackService& _activity;
    UserService& _user;
    PopupService& _popups;
    bool _isActive = false;
};

} // namespace Vostrelin
