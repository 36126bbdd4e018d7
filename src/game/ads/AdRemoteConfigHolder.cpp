/*
 * Ties the fields of the ad configuration to their external keys, chooses the banner rule for a
 * city, and answers questions about ad pacing. The pacing getters read the current configuration
 * on each call and pass its value to `Resolved` together with the matching `AdPressure` function,
 * so callers get the resolved number rather than the raw field. The answers about the no-ads offer
 * come straight from its list of rewards.
 */
#include "game/ads/AdRemoteConfigHolder.h"

namespace Vostrelin {

// The strings are the external keys and are independent of the member names, even in style:
// "fromLevel" stands beside keys with underscores. Renaming a member must leave its string alone.
void BannerFrequency::Describe(Fields& f) {
    f("fromLevel", FromLevel);
    f("show_banner_after_sec_in_session", AfterSecInSession);
    f("show_banner_after_attempts_in_session", AfterAttemptsInSession);
}

void BannerRemoteConfig::Describe(Fields& f) {
    f("isEnabled", IsEnabled);
    f("banner_ios_ad_unit_id", IosAdUnitId);
    f("banner_android_ad_unit_id", AndroidAdUnitId);
    // A list of rules, from which `RuleFor` picks one by city number.
    f("frequency", Frequency);
}

void NoAdsRewardEntry::Describe(Fields& f) {
    f("currency", Currency);
    f("amount", Amount);
    f("skin", Skin);
    f("play_offline", PlayOffline);
}

void AdRemoteConfig::Describe(Fields& f) {
    // These are the raw values. For the fields that have a getter below, reading the field
    // directly skips `Resolved`.
    f("interstitial_enabled", InterstitialEnabled);
    f("fs_first_delay_seconds", FsFirstDelaySeconds);
    f("fs_first_ever_delay_seconds", FsFirstEverDelaySeconds);
    f("interstitial_cooldown_seconds", InterstitialCooldownSeconds);
    f("interstitial_cooldown_from_close", InterstitialCooldownFromClose);
    f("fs_cooldown_after_last_rv_sec", FsCooldownAfterLastRvSec);
    f("fs_before_fail_screen_enabled", FsBeforeFailScreenEnabled);
    f("fs_tap_to_continue_enabled", FsTapToContinueEnabled);
    f("fs_race_results_enabled", FsRaceResultsEnabled);
    f("fs_race_results_matches_between", FsRaceResultsMatchesBetween);
    f("fs_race_results_first_match_ad", FsRaceResultsFirstMatchAd);
    f("mp_fs_min_sec_interval", MpFsMinSecInterval);
    f("fs_friends_room_exit_enabled", FsFriendsRoomExitEnabled);
    f("fs_tamagochi_exit_enabled", FsTamagochiExitEnabled);
    f("banner_config", BannerConfig);
    f("no_ads_popup_enabled", NoAdsPopupEnabled);
    f("no_ads_popup_after_interstitials_count", NoAdsPopupAfterInterstitialsCount);
    f("no_ads_popup_bundle", NoAdsPopupBundle);
    f("no_ads_popup_show_after_flights", NoAdsPopupShowAfterFlights);
    f("no_ads_rewards", NoAdsRewards);
    f("coffee_break_enabled", CoffeeBreakEnabled);
    f("coffee_break_interstitial_delay_sec", CoffeeBreakInterstitialDelaySec);
    f("fs_cooldown_attempt", FsCooldownAttempt);
    f("fs_from_attempt_in_session", FsFromAttemptInSession);
    f("fs_first_ever_from_attempt", FsFirstEverFromAttempt);
    f("coffee_break_reward", CoffeeBreakReward);
}

// The rule with the highest `FromLevel` not above the city applies, so the list needs no sorting.
// With rules from 1, 5 and 10, city 7 gets the one from 5. Of two equal levels the later wins,
// because of `>=`. Null when each rule starts above the city; otherwise the pointer leads into
// `Frequency` and is good only while that list is unchanged.
const BannerFrequency* BannerRemoteConfig::RuleFor(int cityNumber) const {
    const BannerFrequency* best = nullptr;
    for (const BannerFrequency& rule : Frequency)
        if (rule.FromLevel <= cityNumber && (!best || rule.FromLevel >= best->FromLevel)) best = &rule;
    return best;
}

bool BannerRemoteConfig::AllowsShow(int cityNumber, float secondsInSession, int flightsInSession) const {
    const BannerFrequency* rule = RuleFor(cityNumber);
    // No matching rule means no banner, even when banners are enabled. The test of `rule` has to
    // stand before the call through it.
    return IsEnabled && rule && rule->Passes(secondsInSession, flightsInSession);
}

// The first entry with a skin decides; later skins are ignored, and without one the result is
// empty.
std::string AdRemoteConfigHolder::NoAdsPopupSkin() const {
    for (const NoAdsRewardEntry& entry : GetRemoteConfig().NoAdsRewards)
        if (!entry.Skin.empty()) return entry.Skin;
    return {};
}

bool AdRemoteConfigHolder::NoAdsPlayOffline() const {
    // One entry with the flag is enough; an empty list gives false.
    return std::ranges::any_of(GetRemoteConfig().NoAdsRewards, &NoAdsRewardEntry::PlayOffline);
}

float AdRemoteConfigHolder::FsFirstDelaySeconds() const {
    // The field and the resolver must name the same setting: the getters below differ only in this
    // pair, and a mismatch of the same type would still compile.
    return Resolved(GetRemoteConfig().FsFirstDelaySeconds, &AdPressure::ResolveFsFirstDelaySeconds);
}

int AdRemoteConfigHolder::FsRaceResultsMatchesBetween() const {
    return Resolved(GetRemoteConfig().FsRaceResultsMatchesBetween, &AdPressure::ResolveFsRaceResultsMatchesBetween);
}

int AdRemoteConfigHolder::FsCooldownAttempt() const {
    return Resolved(GetRemoteConfig().FsCooldownAttempt, &AdPressure::ResolveFsCooldownAttempt);
}

int AdRemoteConfigHolder::FsFromAttemptInSession() const {
    return Resolved(GetRemoteConfig().FsFromAttemptInSession, &AdPressure::ResolveFsFromAttemptInSession);
}

// Separate from `FsFirstDelaySeconds`, with a field and a resolver of its own, so changing one
// leaves the other as it was.
float AdRemoteConfigHolder::FsFirstEverDelaySeconds() const {
    return Resolved(GetRemoteConfig().FsFirstEverDelaySeconds, &AdPressure::ResolveFsFirstEverDelaySeconds);
}

float AdRemoteConfigHolder::FsCooldownAfterLastRvSec() const {
    return Resolved(GetRemoteConfig().FsCooldownAfterLastRvSec, &AdPressure::ResolveFsCooldownAfterLastRvSec);
}

int AdRemoteConfigHolder::FsFirstEverFromAttempt() const {
    return Resolved(GetRemoteConfig().FsFirstEverFromAttempt, &AdPressure::ResolveFsFirstEverFromAttempt);
}

bool AdRemoteConfigHolder::IsFsTamagochiExitEnabled() const {
    // A switch goes through `Resolved` just as the numbers do, so the flag in the configuration is
    // not necessarily the final answer.
    return Resolved(GetRemoteConfig().FsTamagochiExitEnabled, &AdPressure::ResolveFsTamagochiExitEnabled);
}

float AdRemoteConfigHolder::InterstitialCooldownSeconds() const {
    return Resolved(GetRemoteConfig().InterstitialCooldownSeconds, &AdPressure::ResolveInterstitialCooldownSeconds);
}

} // namespace Vostrelin
