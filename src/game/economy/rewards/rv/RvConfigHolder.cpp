/*
 * Binds the settings of the video offers to the keys they are read by. `RvConfig` is the root, and
 * each group under it has a key of its own, with the group's own `Describe` naming the keys
 * inside. The strings are the contract with the stored data: a member can be renamed freely, a key
 * can't.
 */
#include "game/economy/rewards/rv/RvConfigHolder.h"

namespace Vostrelin {

void LevelFinishRvConfig::Describe(Fields& f) {
    f("currency_rv_enabled", CurrencyRvEnabled);
    f("nitro_rv_enabled", NitroRvEnabled);
    f("multiplier_zones", MultiplierZones);
    f("multiplier_from_level", MultiplierFromLevel);
    f("multiplier_after_attempts", MultiplierAfterAttempts);
    f("multiplier_pointer_speed", MultiplierPointerSpeed);
    f("multiplier_bar_enabled", MultiplierBarEnabled);
    f("rv_multiplier_value", RvMultiplierValue);
    f("bonus_multiplier_after_misses", BonusMultiplierAfterMisses);
    f("bonus_multiplier_values", BonusMultiplierValues);
    f("appropriate_boost_dice_values", AppropriateBoostDiceValues);
}

void StartWithNitroRvConfig::Describe(Fields& f) {
    f("enabled", Enabled);
    f("from_level", FromLevel);
    f("charges_granted", ChargesGranted);
    f("show_below_charges", ShowBelowCharges);
}

void UpgradeCoinsRvConfig::Describe(Fields& f) {
    f("enabled", Enabled);
    f("reward_formula", RewardFormula);
    f("use_balance", UseBalance);
    f("from_level", FromLevel);
    f("from_attempt", FromAttempt);
    f("first_show_after_sec", FirstShowAfterSec);
    f("cooldown_sec", CooldownSec);
    f("cooldown_attempts", CooldownAttempts);
    f("widget_live_time_sec", WidgetLiveTimeSec);
}

// The cooldown key here is in minutes, while the one of `UpgradeCoinsRvConfig` is in seconds, so 5
// here matches 300 there.
void BuffChestRvConfig::Describe(Fields& f) {
    f("reward_formula", RewardFormula);
    f("use_balance", UseBalance);
    f("rv_multiplier", RvMultiplier);
    f("cooldown_minutes", CooldownMinutes);
    f("skip_cost", SkipCost);
}

// A new group needs a line here as well as its own `Describe`, or its keys are not reached from
// the root.
void RvConfig::Describe(Fields& f) {
    f("level_finish", LevelFinish);
    f("free_resources", FreeResources);
    f("start_with_nitro", StartWithNitro);
    f("upgrade_coins", UpgradeCoins);
    f("tamagochi", Tamagochi);
    f("buff_chest", BuffChest);
}

} // namespace Vostrelin
