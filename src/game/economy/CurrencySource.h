/*
 * Gives the origins of currency amounts one fixed spelling each, as text constants that callers
 * pass to `CurrencyService`, which copies them into its transactions. Earning and spending draw on
 * the same set, and the transaction's own flag tells the direction. Consumers see the text and not
 * the constant's name, so a constant can be renamed freely, while a changed text no longer matches
 * what was reported or configured before.
 */
#pragma once

/// Where an earned or spent amount comes from. Analytics reports these, and daily tasks match them.
namespace Vostrelin::CurrencySource {

// The default of `TrySpend` and `Add`, so a transaction with this text comes from a caller that
// named no source, or passed this one.
inline constexpr char Unknown[] = "unknown";
inline constexpr char Cheat[] = "cheat";
inline constexpr char Reward[] = "reward";
inline constexpr char Shop[] = "shop";
inline constexpr char FreeResource[] = "free_resource";
inline constexpr char LevelReward[] = "level_reward";
inline constexpr char RubyPickup[] = "ruby_pickup";
inline constexpr char PiggyBank[] = "piggy_bank";
// This text is the beginning of the next one, so the two stay apart only when compared whole; a
// prefix match would count both.
inline constexpr char BuffChest[] = "buff_chest";
inline constexpr char BuffChestRv[] = "buff_chest_rv";
inline constexpr char StarterCoins[] = "starter_coins";
inline constexpr char PromoCode[] = "promo_code";
inline constexpr char FoodCollected[] = "food_collected";
inline constexpr char SwagDuplicate[] = "swag_duplicate";
inline constexpr char SwagSell[] = "swag_sell";
inline constexpr char UpgradeCoinsRv[] = "upgrade_coins_rv";
inline constexpr char RvRestored[] = "rv_restored";
inline constexpr char CoffeeBreak[] = "coffee_break";
inline constexpr char CityStartGrant[] = "city_start_grant";
inline constexpr char FlightReward[] = "flight_reward";
inline constexpr char ChapterReward[] = "chapter_reward";
inline constexpr char DailyTask[] = "daily_task";
inline constexpr char DailyTasksBox[] = "daily_tasks_box";
inline constexpr char Leagues[] = "leagues";
inline constexpr char Multiplayer[] = "multiplayer";
inline constexpr char RaceTicketRefund[] = "race_ticket_refund";
inline constexpr char RacePrize[] = "race_prize";
inline constexpr char RaceDollarsCarry[] = "race_dollars_carry";
inline constexpr char Upgrade[] = "upgrade";
inline constexpr char UpgradePig[] = "upgrade_pig";
inline constexpr char UpgradeSlingshot[] = "upgrade_slingshot";
inline constexpr char UpgradeIncome[] = "upgrade_income";
inline constexpr char SkinPurchase[] = "skin_purchase";
inline constexpr char NitroPurchase[] = "nitro_purchase";
inline constexpr char TamagotchiFood[] = "tamagotchi_food";
inline constexpr char BuffSkip[] = "buff_skip";
inline constexpr char RvSkipit[] = "rv_skipit";
inline constexpr char FoodSpend[] = "food_spend";
inline constexpr char FoodReset[] = "food_reset";
inline constexpr char RaceTicket[] = "race_ticket";
inline constexpr char SeasonReward[] = "season_reward";
inline constexpr char QuickRace[] = "quick_race";
inline constexpr char RaceShop[] = "race_shop";
inline constexpr char DailyShop[] = "daily_shop";

} // namespace Vostrelin::CurrencySource
