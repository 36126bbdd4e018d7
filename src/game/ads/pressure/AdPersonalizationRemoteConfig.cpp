/*
 * Binds the ad-pressure settings to their JSON keys and supplies the built-in arms and levels. The
 * nested records are described by their own methods, reached from the top-level one through
 * `arms`, `levels` and `rules`. The default arms and levels initialise the configuration's fields,
 * so a configuration starts complete before anything is read into it.
 */
#include "game/ads/pressure/AdPersonalizationRemoteConfig.h"

namespace Vostrelin {

void AdPersonalizationArm::Describe(Fields& f) {
    f("name", Name);
    f("percent", Percent);
    f("mode", Mode);
    f("level", Level);
}

void AdPressureLevelSettings::Describe(Fields& f) {
    f("level_id", LevelId);
    f("fs_first_ever_from_attempt", FsFirstEverFromAttempt);
    f("fs_first_ever_delay_seconds", FsFirstEverDelaySeconds);
    f("fs_first_delay_seconds", FsFirstDelaySeconds);
    f("fs_from_attempt_in_session", FsFromAttemptInSession);
    f("fs_cooldown_attempt", FsCooldownAttempt);
    f("interstitial_cooldown_seconds", InterstitialCooldownSeconds);
    f("fs_cooldown_after_last_rv_sec", FsCooldownAfterLastRvSec);
    f("fs_tamagochi_exit_enabled", FsTamagochiExitEnabled);
    f("fs_race_results_matches_between", FsRaceResultsMatchesBetween);
    f("daily_fs_cap", DailyFsCap);
}

void AdPersonalizationRulesConfig::Describe(Fields& f) {
    f("quit_after_fs_minutes", QuitAfterFsMinutes);
    f("quit_window", QuitWindow);
    f("quit_threshold", QuitThreshold);
    f("quit_penalty_sessions", QuitPenaltySessions);
    f("tolerant_streak", TolerantStreak);
    f("tolerant_max_level", TolerantMaxLevel);
    f("rv_taker_count", RvTakerCount);
    f("rv_taker_hours", RvTakerHours);
    f("rv_taker_fs_after_rv_sec", RvTakerFsAfterRvSec);
    f("rv_taker_skip_fs_on_double_reward", RvTakerSkipFsOnDoubleReward);
    f("no_rv_sessions", NoRvSessions);
    f("no_rv_min_flights", NoRvMinFlights);
    f("daily_soft_cap", DailySoftCap);
    f("daily_soft_cap_cooldown_multiplier", DailySoftCapCooldownMultiplier);
    f("purchase_no_fs_minutes", PurchaseNoFsMinutes);
    f("purchase_minus_level_hours", PurchaseMinusLevelHours);
    f("purchase_no_ads_offer_when_quitting", PurchaseNoAdsOfferWhenQuitting);
    f("random_level_percent", RandomLevelPercent);
}

void AdPersonalizationRemoteConfig::Describe(Fields& f) {
    f("enabled", Enabled);
    f("apply", Apply);
    f("test_id", TestId);
    f("base_level", BaseLevel);
    f("arms", Arms);
    f("levels", Levels);
    f("rules", Rules);
    f("min_cooldown_seconds", MinCooldownSeconds);
    f("min_first_ever_from_attempt", MinFirstEverFromAttempt);
    f("min_first_ever_delay_seconds", MinFirstEverDelaySeconds);
    f("cpm_impressions", CpmImpressions);
    f("cpm_high_ecpm", CpmHighEcpm);
    f("cpm_low_ecpm", CpmLowEcpm);
    f("max_segment_key", AudienceSegmentKey);
}

std::vector<AdPersonalizationArm> AdPersonalizationRemoteConfig::DefaultArms() {
    // The percents are used up in list order: buckets 0 to 24 get control, 25 to 49 l1, 50 to 74
    // l3 and 75 to 99 rules. The last arm has no level, so its rules start from `BaseLevel`.
    return {{"control", 25, "fixed", 2}, {"l1", 25, "fixed", 1}, {"l3", 25, "fixed", 3}, {"rules", 25, "rules"}};
}

// The position in the list is the level, and the values follow the field order of
// `AdPressureLevelSettings`, so inserting a field there shifts them. Level 0, for example, waits
// for attempt 22 and 480 s before the first ever, then keeps 180 s between interstitials, with at
// most 6 a day.
std::vector<AdPressureLevelSettings> AdPersonalizationRemoteConfig::DefaultLevels() {
    constexpr float First = FirstDelaySeconds;
    return {{"l0", 22, 480, First, 8, 8, 180, 120, false, 5, 6},
            {"l1", 18, 390, First, 6, 6, 120, 90, false, 4, 10},
            {"l2", 15, 300, First, 5, 4, 60, 60, false, 3, 0},
            {"l3", 12, 210, First, 4, 2, 45, 45, true, 2, 0},
            {"l4", 9, 150, First, 3, 1, 30, 30, true, 2, 0}};
}

} // namespace Vostrelin
