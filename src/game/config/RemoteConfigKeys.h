/*
 * Names the remote-config documents for the code that looks them up. The text is the contract: it
 * has to match the key in the server's settings, in the cache and among the shipped documents,
 * while the constant's own name is free to differ. A mistyped text still compiles and shows up at
 * run time, where `FallbackRemoteConfigProvider` ends its search with "{}".
 */
#pragma once

/// The document of a key is `content/config/remote/KEY.json`.
namespace Vostrelin::RemoteConfigKeys {

// `WaitBudgetSec` reads it from the cached settings before the fetch begins, so a new value from
// the server cannot change the wait of the launch that receives it.
inline constexpr char RemoteConfigBoot[] = "remote_config_boot";
inline constexpr char CloudSave[] = "cloud_save";
inline constexpr char ContentDelivery[] = "content_delivery";
inline constexpr char PromoCodes[] = "promo_codes";
inline constexpr char LevelBundleCache[] = "level_bundle_cache";
inline constexpr char ChapterRewards[] = "chapter_rewards";
inline constexpr char OldCircleTeleport[] = "old_circle_teleport";
inline constexpr char FeatureUnlock[] = "feature_unlock";
inline constexpr char Economy[] = "economy";
inline constexpr char EconomyTest[] = "economy_test";
inline constexpr char LegacyCity[] = "legacy_city";
inline constexpr char Dice[] = "dice";
inline constexpr char FlightPresets[] = "flight_presets";
// The text lacks the "flight_" of the constant's name, so a search for "flight_presets" misses it.
inline constexpr char FlightPresetsTest[] = "presets_test";
inline constexpr char LaunchArc[] = "launch_arc";
inline constexpr char LaunchTrim[] = "launch_trim";
inline constexpr char Nitro[] = "nitro";
inline constexpr char ProjectLinks[] = "project_links";
inline constexpr char QualityTuner[] = "quality_tuner";
inline constexpr char RateUs[] = "rate_us";
inline constexpr char SoftUpdate[] = "soft_update";
inline constexpr char SessionLogs[] = "session_logs";
inline constexpr char TermsConsent[] = "terms_consent";
inline constexpr char SwagBox[] = "swag_box";
inline constexpr char Tamagochi[] = "tamagochi";
inline constexpr char NewShop[] = "new_shop";
// The document that `BundlesConfig` holds, though its key does not mention bundles.
inline constexpr char SkinsOfferSettings[] = "skins_offer_settings";
inline constexpr char LiveOps[] = "live_ops";
inline constexpr char DailyTasks[] = "daily_tasks";
inline constexpr char FlightRewards[] = "flight_rewards";
inline constexpr char BonusPromo[] = "bonus_promo";
inline constexpr char PiggyBank[] = "piggy_bank";
inline constexpr char TutorialSettings[] = "tutorial_settings";
inline constexpr char MogBattles[] = "mog_battles";
inline constexpr char WeeklyLeagues[] = "weekly_leagues";
// Shorter than its constant, and also the start of the three keys below: match it whole, not as a
// prefix.
inline constexpr char ArenaSettings[] = "arena";
inline constexpr char ArenaLeagues[] = "arena_leagues";
inline constexpr char ArenaLeaguesRewards[] = "arena_leagues_rewards";
inline constexpr char ArenaLeaguesBots[] = "arena_leagues_bots";
inline constexpr char LevelLeaderboards[] = "level_leaderboards";
inline constexpr char Multiplayer[] = "multiplayer";
inline constexpr char RaceShop[] = "race_shop";
inline constexpr char AdSettings[] = "ad_settings";
inline constexpr char Rv[] = "rv";
inline constexpr char AdPersonalization[] = "ad_personalization";
inline constexpr char SkanConversion[] = "skan_conversion";
inline constexpr char TikTokSdk[] = "tiktok_sdk";
inline constexpr char MetaAppEvents[] = "meta_app_events";

} // namespace Vostrelin::RemoteConfigKeys
