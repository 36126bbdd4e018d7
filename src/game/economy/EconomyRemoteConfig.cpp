/*
 * Maps the economy's settings to their keys in the configuration data and supplies the city rows
 * that apply when no others are given. The nested records describe themselves in the same way, so
 * one pass over the outer record covers the levels and ruby price lists too.
 */
#include "game/economy/EconomyRemoteConfig.h"

namespace Vostrelin {

// The quoted keys are the contract with the configuration data: members may be renamed, but a
// changed key no longer finds its value.
void EconomyLevelConfig::Describe(Engine::Fields& f) {
    f("distance", Distance);
    f("upgrades", Upgrades);
    f("attempts", Attempts);
    f("attempts_wing1", AttemptsWing1);
    f("start_distance", StartDistance);
    f("break_distance", BreakDistance);
    f("nitro_target_multiplier", NitroTargetMultiplier);
    f("hardparams", HardParams);
}

// The lists may come in any order, since the lookup compares their `from_city` values.
void RubyUpgradePrices::Describe(Engine::Fields& f) {
    f("from_city", FromCity);
    f("prices", Prices);
}

void EconomyRemoteConfig::Describe(Engine::Fields& f) {
    f("coins_per_meter", CoinsPerMeter);
    f("multiplier_step", MultiplierStep);
    f("income_upgrade_tiers", IncomeUpgradeTiers);
    f("tier_base", TierBase);
    f("parallel_upgrades", ParallelUpgrades);
    f("attempts_peak", AttemptsPeak);
    f("wing_break_upgrades", WingBreakUpgrades);
    f("upgrade_ruby_cost_step", UpgradeRubyCostStep);
    f("upgrade_ruby_prices_by_city", UpgradeRubyPricesByCity);
    f("upgrade_rv_limit", UpgradeRvLimit);
    f("upgrade_rv_restore_amount", UpgradeRvRestoreAmount);
    f("upgrade_rv_restore_seconds", UpgradeRvRestoreSeconds);
    f("levels", Levels);
    f("card_delta_limit", CardDeltaLimit);
    f("starter_coins", StarterCoins);
    f("city_start_upgrade_grants", CityStartUpgradeGrants);
}

std::vector<EconomyLevelConfig> EconomyRemoteConfig::BuiltInLevels() {
    // The wing attempts, break distance and nitro multiplier stay 0 here, which leaves the first
    // two to be derived and the third to the caller's value.
    const auto row = [](float distance, int upgrades, int attempts, float start, std::vector<double> prices = {}) {
        return EconomyLevelConfig{.Distance = distance,
                                  .Upgrades = upgrades,
                                  .Attempts = attempts,
                                  .StartDistance = start,
                                  .HardParams = std::move(prices)};
    };
    // Order matters, as a row's position is its economy index; after these 11 rows, index 11
    // starts again at the first. The first row fixes 40 prices, for steps 0 to 39, though its
    // curve spans 15 steps, so the curve sets its prices from step 40 on. The other rows have no
    // fixed prices and follow the curve from step 0.
    return {
        row(5800, 15, 20, 300,
            {59,    99,    149,   199,   289,   439,   519,   589,   639,   729,   1269,   2399,  4099,  5799,
             7199,  8699,  10999, 14965, 17163, 19446, 24239, 26907, 29662, 32502, 35427,  41933, 45244, 48640,
             52123, 55691, 63909, 67862, 71901, 76026, 80236, 90167, 94763, 99444, 104211, 109064}),
        row(10425, 30, 30, 500),
        row(4425, 30, 40, 250),
        row(3481.2f, 20, 25, 250),
        row(8877, 30, 35, 450),
        row(8979, 12, 50, 50),
        row(8451, 13, 30, 50),
        row(3000, 13, 40, 50),
        row(4722, 14, 60, 50),
        row(3000, 14, 50, 50),
        row(3000, 14, 70, 50),
    };
}

} // namespace Vostrelin
