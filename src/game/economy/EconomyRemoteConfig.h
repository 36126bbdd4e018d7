#pragma once

#include "game/config/RemoteConfigHolderBase.h"

namespace Vostrelin {

/// One city's prices: a curve that lets `Upgrades` steps be bought over `Attempts` flights of growing distance.
struct EconomyLevelConfig {
    float Distance = 200; ///< metres
    int Upgrades = 10;
    int Attempts = 10;
    float AttemptsWing1 = 0; ///< flights before the wing break; 0: derived
    float StartDistance = 50;
    float BreakDistance = 0;         ///< 0: derived
    float NitroTargetMultiplier = 0; ///< 0: the city's own
    std::vector<double> HardParams;  ///< fixed prices of the first steps

    void Describe(Engine::Fields& f);
};

struct RubyUpgradePrices {
    int FromCity = 0;
    std::vector<int> Prices;

    void Describe(Engine::Fields& f);
};

struct EconomyRemoteConfig {
    float CoinsPerMeter = 1;
    float MultiplierStep = 0.1f; ///< income gained by a step inside a tier
    int IncomeUpgradeTiers = 5;  ///< steps in a tier
    float TierBase = 2;          ///< only carried
    int ParallelUpgrades = 3;    ///< cards that share one price step
    float AttemptsPeak = 0.5f;   ///< height of the price hump inside each phase
    int WingBreakUpgrades = 10;  ///< the step at which the first phase ends
    int UpgradeRubyCostStep = 1;
    std::vector<RubyUpgradePrices> UpgradeRubyPricesByCity;
    int UpgradeRvLimit = 10; ///< negative: unlimited
    int UpgradeRvRestoreAmount = 1;
    int UpgradeRvRestoreSeconds = 900;
    std::vector<EconomyLevelConfig> Levels = BuiltInLevels(); ///< used cyclically
    int CardDeltaLimit = 10;
    uint64_t StarterCoins = 150;
    int CityStartUpgradeGrants = 3;

    void Describe(Engine::Fields& f);

private:
    static std::vector<EconomyLevelConfig> BuiltInLevels();
};

class EconomyRemoteConfigHolder : public RemoteConfigHolderBase<EconomyRemoteConfig> {
public:
    std::string_view RemoteKey() const override { return TestRemoteConfigKey::Economy.ActiveKey(); }
};

} // namespace Vostrelin
