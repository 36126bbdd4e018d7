#pragma once

#include "game/common/Game.h"
#include "game/economy/EconomyRemoteConfig.h"
#include "game/economy/UpgradeCategory.h"

namespace Vostrelin {
class LegacyEconomy;

/// The economy's arithmetic: prices, income and limits. Nothing here is saved; the upgrade and level controllers set
/// its state again with every city. A `gameLevel` is an economy index.
class EconomyService final : public IDisposable {
public:
    EconomyService(EconomyRemoteConfigHolder& holder, LegacyEconomy* legacyCity);
    /// Stops dropping the cache at each configuration fetch.
    void Dispose() override;

    /// The legacy city's record while that is active. Valid until the next fetch or switch.
    const EconomyRemoteConfig& Config() const;
    void ReloadConfig();

    /// The coin price of one step. All cards share one curve.
    double GetUpgradeCost(int gameLevel, int stepInLevel) const;
    double GetUpgradeCost(int gameLevel, int stepInLevel, float incomeBase) const;
    double GetPigUpgradeCost(int gameLevel, int upgradeLevel) const { return GetUpgradeCost(gameLevel, upgradeLevel); }
    double GetSlingshotUpgradeCost(int gameLevel, int upgradeLevel) const {
        return GetUpgradeCost(gameLevel, upgradeLevel);
    }
    double GetIncomeUpgradeCost(int gameLevel, int incomeStepInLevel) const {
        return GetUpgradeCost(gameLevel, incomeStepInLevel);
    }
    /// The coins that buy this many upgrades, spread evenly over the cards.
    double GetSequentialUpgradesCost(int gameLevel, int upgrades) const;
    /// A negative city has no price list.
    uint64_t GetRubyUpgradeCost(int cityIndex, int upgradeIndex) const;

    float IncomeMultiplierWithBase(float incomeBase, int incomeStepInLevel) const;
    float GetIncomeMultiplier(int incomeStepInLevel) const;
    /// The next city's income starts where this one's ends.
    float ComputeNextLevelBase(int currentIncomeStep) const { return GetIncomeMultiplier(currentIncomeStep); }
    float CurrentIncomeMultiplier() const { return _currentIncomeMultiplier; }
    void UpdateIncomeMultiplier(int incomeStepInLevel);
    /// The base that gives `multiplier` at that step.
    float IncomeBaseFor(float multiplier, int incomeStep) const;
    void SetIncomeBase(float incomeBase) { _incomeBase = incomeBase > 0 ? incomeBase : 1; }
    static float GetBaselineIncomeBaseForLevel(int /*gameLevel*/) { return 1; }
    static double ApplyIncome(float incomeMultiplier, double amount);
    /// A flight's coins before bonuses.
    static double CalculateDistanceReward(float incomeMultiplier, double metres);
    /// The income multiplier as a player reads it.
    static float GetDisplayMultiplier(float incomeMultiplier) { return 2 * incomeMultiplier + 1; }

    int RvUpgradeLimit() const { return Config().UpgradeRvLimit; }
    int RvRestoreSeconds() const { return Config().UpgradeRvRestoreSeconds; }
    int RvRestoreAmount() const { return Config().UpgradeRvRestoreAmount; }
    uint64_t StarterCoins() const { return Config().StarterCoins; }
    int CityStartUpgradeGrants() const { return std::max(0, Config().CityStartUpgradeGrants); }
    int CardDeltaLimit() const { return Config().CardDeltaLimit; }
    float GetNitroTargetMultiplier(int levelIndex, float levelConfigValue) const;

    /// A global level counts a category's purchases over all cities.
    int GetGlobalLevel(UpgradeCategory category) const;
    void SetGlobalLevel(UpgradeCategory category, int level) { _globalLevels[category] = level; }

    /// Whether fixed prices are scaled by the income base.
    bool FixedPricesFollowBase = true;
    Event<float> OnIncomeMultiplierChanged;

private:
    const EconomyLevelConfig* GetLevel(int gameLevel) const;

    EconomyRemoteConfigHolder& _holder;
    LegacyEconomy* _legacyCity;
    mutable std::optional<EconomyRemoteConfig> _config;
    mutable bool _configIsLegacy = false;
    float _incomeBase = 1;
    float _currentIncomeMultiplier = 1;
    OrderedMap<UpgradeCategory, int> _globalLevels;
};

} // namespace Vostrelin
