#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Collections.h"
#include "game/common/ads/RVPlacement.h"
#include "game/common/ads/RvRestoreInfo.h"
#include "game/economy/rewards/FreeResourcesConfig.h"
#include "game/saving/AbstractService.h"

namespace Vostrelin {

class AdService;
class EconomyService;
class LevelController;
class RewardGrant;
class RvCardsRewardCalculator;
class RvConfigHolder;
class TimeService;

/// A kind of free resource: which ids it has, and what happens when it opens or closes.
class IFreeResourceTypeHandler {
public:
    virtual ~IFreeResourceTypeHandler() = default;
    virtual FreeResourceType Type() const = 0;
    virtual std::vector<std::string> GetUniqueIds() const = 0;
    /// Whether one of its ids is enabled and has a band at the level.
    bool CheckIsActive(const OrderedMap<std::string, FreeResourceConfigEntry>& configMap, int currentLevel) const;
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
};

/// Rewards that may be taken a few times a cycle, some free and some for a video, and refill after a wait.
class FreeResourcesService final : public AbstractService<FreeResourcesData> {
public:
    enum class RewardMode { Regular, TutorialFree, FirstRvBonus };

    FreeResourcesService(AdService& ads, TimeService& time, RvConfigHolder& rvConfig, RewardGrant& grant,
                         Lazy<LevelController> levels, EconomyService& economy, RvCardsRewardCalculator& calculator,
                         std::vector<IFreeResourceTypeHandler*> typeHandlers);

    Task<> Initialize(CancellationToken ct) override;
    Task<> PostInitialize(CancellationToken ct) override;

    bool HasConfig(const std::string& id) const;
    bool IsUnlocked(const std::string& id) const;
    /// In the order of the configuration.
    std::vector<const FreeResourceConfigEntry*> GetShopEntries() const;
    const FreeResourceParams* GetActiveParams(const std::string& id) const;
    int GetMaxPurchases(const std::string& id) const;
    const RewardList* GetRewards(const std::string& id) const;
    int GetRemaining(const std::string& id);
    bool IsOnCooldown(const std::string& id);
    bool IsNextPurchaseFree(const std::string& id);
    TimeSpan GetTimeUntilReset(const std::string& id) const;
    double GetDisplayRewardAmount(const std::string& id);
    double GetCrossedOutDisplayAmount(const std::string& id) const;
    bool HasTutorialFreeClaim(const std::string& id) const;
    bool IsTutorialFreeClaimTaken(const std::string& id) const;
    bool IsFirstRvBonusPending(const std::string& id) const;
    bool WasEverPurchased(const std::string& id) const;
    bool IsEnabled(FreeResourceType type) const { return Contains(_activeTypes, type); }
    bool AreAllItemsOnCooldown(FreeResourceType type);

    /// True when a claim was taken; its rewards are then the player's, counted with it in one save, whatever
    /// becomes of `ct`, which only cuts the show short. Currency flies from `spawnOrigin`.
    Task<bool> TryPurchase(std::string id, RVPlacement placement, CancellationToken ct,
                           std::optional<Vector3> spawnOrigin = std::nullopt,
                           std::optional<RvRestoreInfo> restore = std::nullopt);
    bool OfferTutorialFreeClaim(const std::string& id);
    /// Completes a claim whose video a crash interrupted; its rewards, for the caller to grant. Empty when unknown.
    RewardList TakeRestoredRvPurchase(const std::string& id);
    void ResetCooldown(const std::string& id);
    void ResetTutorialFreeClaim(const std::string& id);
    void RefreshActiveTypes();

    /// With the entry's id.
    Event<const std::string&> OnEntryChanged;

private:
    const FreeResourceConfigEntry* ConfigOf(const std::string& id) const;
    int CurrentLevel() const;
    DateTime Now() const;
    FreeResourceEntry* TryGetEntry(const std::string& id);
    FreeResourceEntry* FindSaved(const std::string& id);
    const FreeResourceEntry* FindSaved(const std::string& id) const;
    bool TryRefill(FreeResourceEntry& entry, bool save = true);
    bool ApplyLevelChange(FreeResourceEntry& entry);
    void AlignAll(bool raiseEvents);
    void OnTick(int seconds);
    void CountClaim(FreeResourceEntry& entry, const FreeResourceParams& band);
    FreeResourceAttemptType NextAttemptType(const FreeResourceEntry& entry, const FreeResourceParams& band) const;
    double GetEffectiveRewardAmount(const IReward* reward, const FreeResourceConfigEntry& cfg, RewardMode mode) const;
    double CoinsFrom(const std::string& formula, const char* fallback, bool useBalance, double configured) const;
    /// Every currency with its amount for the mode.
    RewardList ResolveRewards(const FreeResourceParams& band, const FreeResourceConfigEntry& cfg,
                              RewardMode mode) const;

    AdService& _ads;
    TimeService& _time;
    RvConfigHolder& _rvConfig;
    RewardGrant& _grant;
    Lazy<LevelController> _levels;
    EconomyService& _economyService;
    RvCardsRewardCalculator& _rvCardsRewardCalculator;
    std::vector<IFreeResourceTypeHandler*> _typeHandlers;
    FreeResourcesRemoteConfig _configuration;
    OrderedMap<std::string, FreeResourceConfigEntry> _configMap;
    std::vector<FreeResourceType> _activeTypes;
    bool _tickSubscribed = false;
};

} // namespace Vostrelin
