#pragma once

#include "engine/core/DateTime.h"
#include "game/chests/BuffModel.h"
#include "game/saving/AbstractService.h"

namespace Vostrelin {

class AnalyticsService;
class CurrencyService;
class FeatureUnlocks;
class FragmentService;
struct PigFlightRuntimeConfig;
class RvConfigHolder;
class TimeService;

/// Instants are kept as text, so that one unreadable instant does not cost the whole record.
struct BuffSaveData {
    struct ActiveBuff {
        int Type = 0;
        std::string ExpiryUtc;

        void Describe(Fields& f);
    };

    std::vector<ActiveBuff> ActiveBuffs;
    std::string ChestLastOpenedUtc; ///< empty while the chest is ready
    bool HasChestPos = false;
    float ChestPosX = 0;
    float ChestPosZ = 0;

    void Describe(Fields& f);
};

/// The timed boosters and the chest's cooldown. Both run on the trusted clock, also while the game is closed.
class BuffService : public AbstractService<BuffSaveData> {
public:
    BuffService(BuffConfig& config, TimeService& time, CurrencyService& currency, FragmentService& fragments,
                Lazy<FeatureUnlocks> features, RvConfigHolder& rvConfig, AnalyticsService& analytics);

    /// Not `Initialize`, during which the clock may not be set yet.
    Task<> PostInitialize(CancellationToken ct) override;
    const BuffConfig& Config() const { return _config; }

    // Boosters

    /// Starts the booster, or adds its duration to what remains.
    void ActivateBuff(BuffType type);
    void ClearAllBuffs();
    bool IsBuffTypeActive(BuffType type) const;
    bool IsBuffActive() const;
    /// The running boosters, in the order of `BuffType`.
    std::vector<BuffModel*> ActiveBuffs() const;
    /// The booster's model, running or not; null for a value outside the enumeration.
    BuffModel* GetModel(BuffType type) const;
    /// Zero while the booster does not run.
    TimeSpan GetBuffTimeRemaining(BuffType type) const;
    float MoneyMultiplier() const;
    /// Multiplies the running boosters into the config, anew at every call.
    void ApplyToConfig(PigFlightRuntimeConfig& config) const;

    Event<BuffType> OnBuffActivated;
    Event<BuffType> OnBuffDeactivated;

    // The chest

    float ChestCooldownMinutes() const;
    TimeSpan ChestCooldownRemaining() const;
    bool CanOpenChest() const { return ChestCooldownRemaining() == TimeSpan::Zero(); }
    /// From 0 to 1.
    float CooldownProgress() const;
    int SkipCostAmount() const;
    bool IsSkipEnabled() const { return SkipCostAmount() > 0; }
    bool CanSkipCooldown() const;
    /// Pays to make the chest ready. True when it is ready afterwards.
    bool TrySkipCooldown();
    void ResetCooldown();
    void RecordChestOpened();
    void SaveChestPosition(Vector3 position);
    /// The saved ground position of the chest, when one was saved.
    bool TryGetChestPosition(float& x, float& z) const;

    Event<> OnChestOpened;

private:
    void RestoreBuffs();
    void TickSecond();
    void Expire(BuffType type);

    BuffConfig& _config;
    TimeService& _time;
    CurrencyService& _currency;
    FragmentService& _fragments;
    Lazy<FeatureUnlocks> _features;
    RvConfigHolder& _rvConfig;
    AnalyticsService& _analytics;
    std::vector<std::unique_ptr<BuffModel>> _models; ///< one of each type, in the order of `BuffType`
};

} // namespace Vostrelin
