/*
 * Holds the string constants for analytics as two parallel trees, one for event names and one for
 * the parameters that go with them. Both are split by feature, and a feature often has a namespace
 * of the same name in each tree, so callers have to qualify which one they mean. The constants are
 * inline, so the header can be included in many sources and still define each array once. The C++
 * names are free to change, while a changed string is a different event or parameter to whoever
 * reads the data.
 */
#pragma once

/// The names under which events and their parameters reach the analytics SDK. They are sent exactly as written.
namespace Vostrelin::AnalyticsConstants {

namespace Events {

namespace Common {
// These are char arrays, not string objects: == between two of them compares addresses. Wrap one
// in std::string_view to compare the text.
inline constexpr char UserLogin[] = "user_login";
inline constexpr char LevelChanged[] = "level_changed";
inline constexpr char UpgradeMade[] = "upgrade_made";
inline constexpr char ApplicationError[] = "application_error";
} // namespace Common

namespace Quality {
// The event names in this header differ from one another across the groups. A new one should be
// checked against the whole Events tree, because the namespace is not part of what is sent.
inline constexpr char QualityChange[] = "quality_change";
inline constexpr char FpsBelowThreshold[] = "fps_below_threshold";
} // namespace Quality

namespace MogBattle {
// The feature prefix is written into each string by hand. Without it, a name like Started would
// reach the SDK as a bare "started" and say nothing of its feature.
inline constexpr char LobbyOpened[] = "mog_battle_lobby_opened";
inline constexpr char RulesOpened[] = "mog_battle_rules_opened";
inline constexpr char Started[] = "mog_battle_started";
inline constexpr char Finished[] = "mog_battle_finished";
} // namespace MogBattle

namespace Tamagochi {
// This name has no tamagochi prefix, unlike its neighbour, so a search of the data by that prefix
// misses it.
inline constexpr char FoodForRubiesBought[] = "food_for_rubies_bought";
// Spelled "levelup" as one word, whereas the constant suggests two. Copy the string, not the
// constant's name, when writing a query.
inline constexpr char LevelUp[] = "tamagochi_levelup";
} // namespace Tamagochi

namespace Bundles {
// Opening the showcase has separate events for the general case, for Tamagochi and for the forced
// display. Counting the openings from the first name alone leaves the other two out, unless a
// caller sends both.
inline constexpr char Granted[] = "bundle_granted";
inline constexpr char ShowcaseOpened[] = "bundle_showcase_opened";
inline constexpr char ShowcaseOpenedFromTamagochi[] = "bundle_showcase_opened_from_tamagochi";
inline constexpr char ShowcaseForceShown[] = "bundle_showcase_force_shown";
inline constexpr char BuyClicked[] = "bundle_buy_clicked";
inline constexpr char BuyFailed[] = "bundle_buy_failed";
// The one name in this group that starts with "skins" rather than "bundle", so a filter on the
// bundle prefix does not find it.
inline constexpr char OfferError[] = "skins_offer_error";
} // namespace Bundles

namespace Skins {
// The string is singular while the namespace is plural; the namespace has no part in the name that
// is sent.
inline constexpr char Changed[] = "skin_changed";
} // namespace Skins

namespace PromoCode {
// Redemption carries the prefix "promo_code", while the two reward events below carry
// "promo_reward". The common prefix of the group is therefore just "promo_".
inline constexpr char Redeemed[] = "promo_code_redeemed";
inline constexpr char RewardInvalid[] = "promo_reward_invalid";
inline constexpr char RewardGranted[] = "promo_reward_granted";
} // namespace PromoCode

namespace PiggyBank {
// The constants from IterationStarted to PopupOpened and PopupClosed have counterparts of the same
// C++ name elsewhere in this tree. The "piggy_bank_" prefix in the string is what keeps them apart
// in the data.
inline constexpr char IterationStarted[] = "piggy_bank_iteration_started";
inline constexpr char IterationFinished[] = "piggy_bank_iteration_finished";
inline constexpr char PopupOpened[] = "piggy_bank_popup_opened";
inline constexpr char PopupClosed[] = "piggy_bank_popup_closed";
inline constexpr char FragmentClicked[] = "piggy_bank_fragment_clicked";
// Break, BreakCancelled and BreakFailed share the beginning "piggy_bank_break". A prefix match on
// the first one also catches the other two, so compare the whole name.
inline constexpr char Break[] = "piggy_bank_break";
inline constexpr char BreakCancelled[] = "piggy_bank_break_cancelled";
inline constexpr char BreakFailed[] = "piggy_bank_break_failed";
} // namespace PiggyBank

namespace Tutorial {
// Two spellings live side by side here: the stall launch and nitro use names contain "tutor",
// while the recovery and first flight names do not. No single substring selects the whole group.
inline constexpr char StallLaunchShown[] = "stall_launch_tutor_shown";
inline constexpr char StallLaunchCompleted[] = "stall_launch_tutor_completed";
inline constexpr char StallRecoveryStarted[] = "stall_recovery_started";
inline constexpr char StallRecoveryCompleted[] = "stall_recovery_completed";
// A recovery that was passed automatically has its own name, apart from the completed one. A
// funnel from started to completed has to take both endings into account.
inline constexpr char StallRecoveryAutoPassed[] = "stall_recovery_auto_passed";
inline constexpr char NitroUseShown[] = "nitro_use_tutor_shown";
inline constexpr char NitroUseCompleted[] = "nitro_use_tutor_completed";
inline constexpr char FirstFlightStarted[] = "first_flight_started";
inline constexpr char FirstFlightCompleted[] = "first_flight_completed";
} // namespace Tutorial

namespace Swag {
// ItemGranted at the end of the group and BoxItemReceived here are different events, as are
// BoxItemReceived and BoxRewardLost; the strings share little more than the "swag_" prefix.
inline constexpr char BoxItemReceived[] = "swag_box_item_received";
inline constexpr char ItemEquipChange[] = "swag_item_equip_change";
inline constexpr char InventoryFilter[] = "swag_inventory_filter";
inline constexpr char ItemPreviewOpen[] = "swag_item_preview_open";
inline constexpr char ItemSold[] = "swag_item_sold";
inline constexpr char DailyShopPurchase[] = "swag_daily_shop_purchase";
inline constexpr char DailyShopShown[] = "swag_daily_shop_shown";
inline constexpr char BoxRewardLost[] = "swag_box_reward_lost";
inline constexpr char ItemGranted[] = "swag_item_granted";
} // namespace Swag

namespace Gameplay {
// This group has no common prefix, so its strings must be unique by their own wording. Look
// through the other groups as well before adding a short one.
inline constexpr char ShopOpened[] = "shop_opened";
inline constexpr char AppLoadingStarted[] = "app_loading_started";
inline constexpr char AppLoadingCompleted[] = "app_loading_completed";
inline constexpr char LoadingTimeDetailed[] = "loading_time_detailed";
// The two currency names differ in tense, "add" here and "spent" below. Building one from the
// other by swapping a word gives a name that does not exist.
inline constexpr char AddCurrency[] = "add_currency";
inline constexpr char SpentCurrency[] = "spent_currency";
inline constexpr char UpgradeCard[] = "upgrade_card";
inline constexpr char CardLocked[] = "card_locked";
inline constexpr char CardUnlocked[] = "card_unlocked";
// An attempt and a level are counted by separate pairs of names: play_attempt_started and
// play_attempt_finished here, level_started and level_finished below. An attempt has a cancelled
// ending too, which the level pair lacks.
inline constexpr char PlayAttemptStarted[] = "play_attempt_started";
inline constexpr char PlayAttemptFinished[] = "play_attempt_finished";
inline constexpr char PlayAttemptCancelled[] = "play_attempt_cancelled";
inline constexpr char LevelStarted[] = "level_started";
inline constexpr char LevelFinished[] = "level_finished";
// This begins like the attempt events above but names a popup, so a prefix match on
// "play_attempt_" counts it together with them.
inline constexpr char PlayAttemptCompletePopup[] = "play_attempt_complete_popup";
inline constexpr char EnterSpy[] = "enter_spy";
inline constexpr char BoosterUnlocked[] = "booster_unlocked";
inline constexpr char BoosterExpired[] = "booster_expired";
inline constexpr char CubeDropped[] = "cube_dropped";
// The constant is spelled out, but the string shortens it to "tl_rv". Searching the data for
// "time_limited" finds neither this event nor the claimed one.
inline constexpr char TimeLimitedRvShown[] = "tl_rv_shown";
inline constexpr char TimeLimitedRvClaimed[] = "tl_rv_claimed";
// The claim name below has no bonus variant, whereas showing the bonus round has a name of its
// own. The parameter IsBonus exists in Properties::Gameplay for telling the rounds apart.
inline constexpr char RvMinigameClaimed[] = "rv_minigame_claimed";
inline constexpr char RvMinigameBonusShown[] = "rv_minigame_bonus_shown";
inline constexpr char CoffeeBreakShown[] = "coffee_break_shown";
inline constexpr char CoffeeBreakClaimedReward[] = "coffee_break_claimed_reward";
inline constexpr char NitroUsed[] = "nitro_used";
inline constexpr char NitroFreeClaimShown[] = "nitro_free_claim_shown";
inline constexpr char NitroFreeClaimed[] = "nitro_free_claimed";
inline constexpr char CityTeleported[] = "city_teleported";
} // namespace Gameplay

namespace RateUs {
// Requested and Closed are separate names, so a request without a matching close can be seen in
// the data.
inline constexpr char Requested[] = "rate_us_requested";
inline constexpr char Closed[] = "rate_us_closed";
} // namespace RateUs

namespace Connectivity {
inline constexpr char NoInternetPopupShown[] = "no_internet_popup_shown";
} // namespace Connectivity

namespace ContentDelivery {
// The host events start with "content_host", but the load failure between them starts with
// "remote". Select the three by name rather than by prefix.
inline constexpr char HostSwitched[] = "content_host_switched";
inline constexpr char RemoteLoadFailed[] = "remote_load_failed";
inline constexpr char HostProbe[] = "content_host_probe";
} // namespace ContentDelivery

namespace WorldMap {
// Opened and Closed are also the C++ names in LevelLeaderboard, and RewardGranted is in PromoCode.
// The qualified name at the call decides which string goes out.
inline constexpr char Opened[] = "world_map_opened";
inline constexpr char Closed[] = "world_map_closed";
inline constexpr char RewardGranted[] = "world_map_reward_granted";
inline constexpr char ChapterChanged[] = "world_map_chapter_changed";
inline constexpr char CitySelected[] = "world_map_city_selected";
} // namespace WorldMap

namespace LevelLeaderboard {
inline constexpr char Opened[] = "level_leaderboard_opened";
inline constexpr char Closed[] = "level_leaderboard_closed";
// The time and replay events begin with "level_", not with "level_leaderboard_" like the opening
// and closing ones. The plain "level_" prefix also matches events in Common and Gameplay, such as
// level_changed and level_started.
inline constexpr char TimeRecord[] = "level_time_record";
inline constexpr char TimeRefused[] = "level_time_refused";
inline constexpr char ReplayFinished[] = "level_replay_finished";
} // namespace LevelLeaderboard

namespace CityVisit {
inline constexpr char LockedTap[] = "city_visit_locked_tap";
} // namespace CityVisit

namespace WeeklyLeagues {
// The strings use the singular "weekly_league_" although the namespace is plural. Keep to the
// singular for a new name, so that one prefix still selects the group.
inline constexpr char IterationStarted[] = "weekly_league_iteration_started";
inline constexpr char GroupJoined[] = "weekly_league_group_joined";
inline constexpr char IterationFinished[] = "weekly_league_iteration_finished";
inline constexpr char PopupOpened[] = "weekly_league_popup_opened";
inline constexpr char RewardClaimed[] = "weekly_league_reward_claimed";
inline constexpr char Unlocked[] = "weekly_league_unlocked";
inline constexpr char Intro[] = "weekly_league_intro";
inline constexpr char ToastShown[] = "weekly_league_toast_shown";
inline constexpr char PanelOpened[] = "weekly_league_panel_opened";
inline constexpr char ProfileSaved[] = "weekly_league_profile_saved";
} // namespace WeeklyLeagues

namespace AdPersonalization {
inline constexpr char TestAssigned[] = "ad_test_assigned";
} // namespace AdPersonalization

} // namespace Events

namespace Properties {

namespace MogBattle {
// Parameters may share a string between groups, unlike the events above: "items" is also in Swag,
// and "result" is in four groups. A parameter has to be read together with its event.
inline constexpr char Battles[] = "battles";
inline constexpr char Wins[] = "wins";
inline constexpr char Streak[] = "streak";
inline constexpr char LookScore[] = "look_score";
inline constexpr char LookRank[] = "look_rank";
inline constexpr char Rarity[] = "rarity";
inline constexpr char LevelBar[] = "level_bar";
inline constexpr char Combo[] = "combo";
inline constexpr char PigLevel[] = "pig_level";
// Written "skin_id" here and "skinId" in Skins, and these are two distinct keys. A query over both
// features has to ask for each spelling.
inline constexpr char SkinId[] = "skin_id";
inline constexpr char Items[] = "items";
inline constexpr char WinChance[] = "win_chance";
inline constexpr char RolledWin[] = "rolled_win";
inline constexpr char ViaRv[] = "via_rv";
inline constexpr char Won[] = "won";
inline constexpr char Draw[] = "draw";
// The bot's values repeat the player's keys with a "bot_" prefix: look_score has bot_score, and
// skin_id has bot_skin_id. LookScore drops its "look" in the bot's version.
inline constexpr char BotScore[] = "bot_score";
inline constexpr char BotRank[] = "bot_rank";
inline constexpr char BotLevel[] = "bot_level";
inline constexpr char BotSkinId[] = "bot_skin_id";
} // namespace MogBattle

namespace Common {
// Gameplay has a constant of the same name whose string is "levelIndex". The two cannot replace
// one another, so check which group the surrounding event uses.
inline constexpr char LevelIndex[] = "level_index";
inline constexpr char FrontierLevelIndex[] = "frontier_level_index";
inline constexpr char CityReplay[] = "city_replay";
inline constexpr char PigCardLevel[] = "pig_card_level";
inline constexpr char SlingshotCardLevel[] = "slingshot_card_level";
inline constexpr char IncomeCardLevel[] = "income_card_level";
inline constexpr char IncomeLevel[] = "income_level";
inline constexpr char UpgradeTrackName[] = "upgrade_track_name";
inline constexpr char UpgradeLevel[] = "upgrade_level";
// One word in the string, although the constant is written as two.
inline constexpr char StackTrace[] = "stacktrace";
inline constexpr char Exception[] = "exception";
inline constexpr char ErrorMessage[] = "error_message";
inline constexpr char TamagochiLevel[] = "tamagochi_level";
inline constexpr char Character[] = "character";
} // namespace Common

namespace Quality {
// Camel case here, snake case in the rest of this group. The spelling has to stay mixed for the
// stored values to remain under one key.
inline constexpr char RenderScale[] = "renderScale";
inline constexpr char Shadows[] = "shadows";
inline constexpr char TargetFps[] = "target_fps";
inline constexpr char SampleFps[] = "sample_fps";
inline constexpr char TimeFromSessionStart[] = "time_from_session_start";
} // namespace Quality

namespace PiggyBank {
// Bundles spells its product key "productId", so purchases from the two features do not share a
// key.
inline constexpr char ProductId[] = "product_id";
inline constexpr char RewardId[] = "reward_id";
inline constexpr char RewardAmount[] = "reward_amount";
inline constexpr char StoredBalance[] = "stored_balance";
inline constexpr char WasPurchased[] = "was_purchased";
} // namespace PiggyBank

namespace PromoCode {
inline constexpr char Code[] = "code";
inline constexpr char Result[] = "result";
inline constexpr char Kind[] = "kind";
inline constexpr char Campaign[] = "campaign";
// This "replay" belongs to a promo code and is separate from "city_replay" in Common.
inline constexpr char Replay[] = "replay";
// The unit is part of the string, so a value in seconds under this key would be read as a thousand
// times too small.
inline constexpr char LatencyMs[] = "latency_ms";
inline constexpr char Error[] = "error";
inline constexpr char Reward[] = "reward";
inline constexpr char RedemptionId[] = "redemption_id";
inline constexpr char RewardType[] = "reward_type";
inline constexpr char Item[] = "item";
inline constexpr char Amount[] = "amount";
inline constexpr char Status[] = "status";
} // namespace PromoCode

namespace Tamagochi {
// The keys here are camel case, while the Tamagochi level in Common is "tamagochi_level" in snake
// case.
inline constexpr char NewLevel[] = "newLevel";
inline constexpr char NewSkin[] = "newSkin";
inline constexpr char UnlockedSkins[] = "unlockedSkins";
} // namespace Tamagochi

namespace Bundles {
inline constexpr char BundleId[] = "bundleId";
inline constexpr char PriceIndex[] = "priceIndex";
inline constexpr char ProductId[] = "productId";
inline constexpr char TotalFlights[] = "totalFlights";
inline constexpr char FailReason[] = "failReason";
// The discounted and the regular offer have parallel keys for price and bundle. BundleId above is
// a third key beside the two, not a prefix form of them.
inline constexpr char DiscountPrice[] = "discountPrice";
inline constexpr char RegularPrice[] = "regularPrice";
inline constexpr char DiscountBundleId[] = "discountBundleId";
inline constexpr char RegularBundleId[] = "regularBundleId";
} // namespace Bundles

namespace Skins {
inline constexpr char SkinId[] = "skinId";
inline constexpr char PreviousSkinId[] = "previousSkinId";
inline constexpr char Character[] = "character";
inline constexpr char Source[] = "source";
} // namespace Skins

namespace Swag {
// "source" appears in five groups with the same spelling. What values it takes is up to the event
// that carries it, so do not merge them without filtering by event.
inline constexpr char Source[] = "source";
inline constexpr char Campaign[] = "campaign";
inline constexpr char Kind[] = "kind";
inline constexpr char BoxType[] = "boxType";
inline constexpr char IsNew[] = "isNew";
inline constexpr char ItemName[] = "itemName";
inline constexpr char ItemRarity[] = "itemRarity";
inline constexpr char ItemType[] = "itemType";
inline constexpr char PutIn[] = "putIn";
inline constexpr char AutoEquip[] = "autoEquip";
inline constexpr char Equipped[] = "equipped";
inline constexpr char Rubies[] = "rubies";
inline constexpr char RarityFilter[] = "rarityFilter";
inline constexpr char Reason[] = "reason";
inline constexpr char BoxIndex[] = "boxIndex";
inline constexpr char Slot[] = "slot";
inline constexpr char Items[] = "items";
inline constexpr char Rarities[] = "rarities";
inline constexpr char Count[] = "count";
inline constexpr char Lost[] = "lost";
} // namespace Swag

namespace RateUs {
// The string repeats the feature's name, "rateUsMoment", while the constant leaves that to its
// namespace.
inline constexpr char Moment[] = "rateUsMoment";
inline constexpr char CardLevel[] = "cardLevel";
inline constexpr char Result[] = "result";
inline constexpr char ErrorCode[] = "errorCode";
} // namespace RateUs

namespace Connectivity {
inline constexpr char Reason[] = "reason";
inline constexpr char Reachability[] = "reachability";
} // namespace Connectivity

namespace Gameplay {
// Most keys here are camel case, with upgrade_cost, next_upgrade_cost and fly_distance as the
// snake case exceptions. Take the constant instead of typing the key from memory.
inline constexpr char LoadingTimeSec[] = "loadingTimeSec";
inline constexpr char LoadingSteps[] = "loadingSteps";
inline constexpr char TotalSec[] = "totalSec";
inline constexpr char IsSlow[] = "isSlow";
inline constexpr char LevelName[] = "levelName";
inline constexpr char LevelIndex[] = "levelIndex";
inline constexpr char CityLevel[] = "cityLevel";
inline constexpr char CardLevel[] = "cardLevel";
inline constexpr char CardType[] = "cardType";
inline constexpr char UpgradeCost[] = "upgrade_cost";
inline constexpr char NextUpgradeCost[] = "next_upgrade_cost";
inline constexpr char TimeLeft[] = "timeLeft";
inline constexpr char BoosterType[] = "boosterType";
// Distance further down is a different key, "distance". Both can be found in this group, so choose
// by what the event already sends.
inline constexpr char FlyDistance[] = "fly_distance";
inline constexpr char JoystickUsageSeconds[] = "joystickUsageSeconds";
inline constexpr char Multiplier[] = "multiplier";
inline constexpr char BaseReward[] = "baseReward";
inline constexpr char MultipliedReward[] = "multipliedReward";
inline constexpr char IsBonus[] = "isBonus";
inline constexpr char Misses[] = "misses";
inline constexpr char Distance[] = "distance";
inline constexpr char Level[] = "level";
inline constexpr char IsNitroUsed[] = "isNitroUsed";
inline constexpr char Charges[] = "charges";
inline constexpr char ChargesGranted[] = "chargesGranted";
inline constexpr char ClaimNumber[] = "claimNumber";
inline constexpr char X2Available[] = "x2Available";
inline constexpr char IsDoubled[] = "isDoubled";
inline constexpr char IsTutorial[] = "isTutorial";
inline constexpr char BossHit[] = "bossHit";
inline constexpr char Attempts[] = "attempts";
inline constexpr char AttemptsWithNitroUse[] = "attemptsWithNitroUse";
// The string ends in a capital "RV", but the constant in "Rv"; keys that differ in case are
// different text.
inline constexpr char AttemptsWithDoubleRv[] = "attemptsWithDoubleRV";
inline constexpr char RcOrigin[] = "rcOrigin";
inline constexpr char RcFetchSec[] = "rcFetchSec";
inline constexpr char TimeSource[] = "timeSource";
inline constexpr char ContentHost[] = "contentHost";
inline constexpr char BootSceneSec[] = "bootSceneSec";
inline constexpr char MainSceneLoadSec[] = "mainSceneLoadSec";
// The move between levels is described by name and by index on both sides. WorldMap has from_level
// and to_level for its own events, in another spelling.
inline constexpr char FromLevelName[] = "fromLevelName";
inline constexpr char FromLevelIndex[] = "fromLevelIndex";
inline constexpr char ToLevelName[] = "toLevelName";
inline constexpr char ToLevelIndex[] = "toLevelIndex";
} // namespace Gameplay

namespace ContentDelivery {
inline constexpr char From[] = "from";
inline constexpr char To[] = "to";
inline constexpr char Host[] = "host";
inline constexpr char Resource[] = "resource";
inline constexpr char Error[] = "error";
inline constexpr char ResponseCode[] = "responseCode";
inline constexpr char What[] = "what";
inline constexpr char Attempt[] = "attempt";
inline constexpr char Active[] = "active";
inline constexpr char Ok[] = "ok";
// The string is just "ms", so the constant's name is the place that tells it is a duration.
inline constexpr char DurationMs[] = "ms";
inline constexpr char Bytes[] = "bytes";
} // namespace ContentDelivery

namespace WorldMap {
inline constexpr char Source[] = "source";
inline constexpr char Chapter[] = "chapter";
inline constexpr char FromChapter[] = "from_chapter";
inline constexpr char ToChapter[] = "to_chapter";
inline constexpr char RewardKey[] = "reward_key";
inline constexpr char RewardType[] = "reward_type";
inline constexpr char RewardItem[] = "reward_item";
inline constexpr char Amount[] = "amount";
// Seconds here and in LevelLeaderboard, which has the same string, but milliseconds in
// ContentDelivery's "ms". Convert before comparing them.
inline constexpr char DurationSec[] = "duration_sec";
inline constexpr char FromLevel[] = "from_level";
inline constexpr char ToLevel[] = "to_level";
inline constexpr char IsFrontier[] = "is_frontier";
} // namespace WorldMap

namespace LevelLeaderboard {
inline constexpr char Source[] = "source";
inline constexpr char Result[] = "result";
inline constexpr char Rank[] = "rank";
inline constexpr char TimeMs[] = "time_ms";
// Both times in this group are in milliseconds while its duration_sec is in seconds, so one event
// may need two conversions from a single clock.
inline constexpr char PrevBestMs[] = "prev_best_ms";
inline constexpr char IsFirstCompletion[] = "is_first_completion";
inline constexpr char IsNewBest[] = "is_new_best";
inline constexpr char DurationSec[] = "duration_sec";
inline constexpr char TopRankSeen[] = "top_rank_seen";
inline constexpr char BottomRankSeen[] = "bottom_rank_seen";
inline constexpr char Players[] = "players";
inline constexpr char MeClicks[] = "me_clicks";
inline constexpr char Reason[] = "reason";
} // namespace LevelLeaderboard

namespace CityVisit {
inline constexpr char Feature[] = "feature";
// Common has the longer "frontier_level_index". The two are separate keys, and the shorter one is
// not an abbreviation that the SDK would resolve.
inline constexpr char FrontierLevel[] = "frontier_level";
} // namespace CityVisit

namespace WeeklyLeagues {
inline constexpr char IterationId[] = "iteration_id";
// League and LeagueIndex are distinct keys, as are League and NewLeague, which allows one event to
// carry the league before and after a change.
inline constexpr char League[] = "league";
inline constexpr char LeagueIndex[] = "league_index";
inline constexpr char Position[] = "position";
inline constexpr char Meters[] = "meters";
inline constexpr char Result[] = "result";
inline constexpr char NewLeague[] = "new_league";
inline constexpr char Source[] = "source";
inline constexpr char Reward[] = "reward";
inline constexpr char Step[] = "step";
inline constexpr char Type[] = "type";
inline constexpr char Panel[] = "panel";
inline constexpr char NicknameChanged[] = "nickname_changed";
inline constexpr char AvatarChanged[] = "avatar_changed";
inline constexpr char Blocked[] = "blocked";
inline constexpr char FirstPlaceMeters[] = "first_place_meters";
inline constexpr char GroupId[] = "group_id";
inline constexpr char Week[] = "week";
inline constexpr char GroupSize[] = "group_size";
// Players and Humans are kept as separate counts next to GroupSize, so none of the three has to be
// derived from the others.
inline constexpr char Players[] = "players";
inline constexpr char Humans[] = "humans";
} // namespace WeeklyLeagues

namespace AdPersonalization {
inline constexpr char TestId[] = "test_id";
inline constexpr char Arm[] = "arm";
inline constexpr char Mode[] = "mode";
inline constexpr char Bucket[] = "bucket";
inline constexpr char Level[] = "level";
inline constexpr char Applied[] = "applied";
inline constexpr char Reasons[] = "reasons";
inline constexpr char Explore[] = "explore";
inline constexpr char CpmTier[] = "cpm_tier";
inline constexpr char FsQuits[] = "fs_quits";
inline constexpr char StayStreak[] = "stay_streak";
inline constexpr char Rv24h[] = "rv_24h";
inline constexpr char SessionsWithoutRv[] = "sessions_without_rv";
// Arm above is sent as "arm" and this one as "ad_arm". The longer string keeps the ad test
// recognisable where no event name stands beside it.
inline constexpr char UserCardArm[] = "ad_arm";
} // namespace AdPersonalization

} // namespace Properties
} // namespace Vostrelin::AnalyticsConstants
