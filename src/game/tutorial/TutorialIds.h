/*
 * Gives each tutorial id one shared constant, so that code such as
 * `TutorialRemoteConfig::SettingsOf` need not repeat the text.
 */
#pragma once

/// The names under which tutorials are saved, configured and reported.
namespace Vostrelin::TutorialIds {

// Entries in the configuration are matched by exact text, and the endings differ (`nitro_claim`,
// `nitro_use_tutorial`), so an id cannot be derived from its constant's name.
inline constexpr char FirstFlight[] = "first_flight_tutor";
inline constexpr char StallRecovery[] = "stall_recovery_tutor";
inline constexpr char StallLaunch[] = "stall_launch_tutor";
inline constexpr char FirstMapPigCard[] = "first_map_pig_card";
inline constexpr char NitroClaim[] = "nitro_claim";
inline constexpr char NitroUse[] = "nitro_use_tutorial";
inline constexpr char Tamagochi[] = "tamagochi_tutor";
inline constexpr char PiggyBank[] = "piggy_bank_tutor";
inline constexpr char BuffChest[] = "buff_chest_tutor";
inline constexpr char Shop[] = "shop_tutor";
inline constexpr char ShopCoins[] = "shop_coins_tutor";
inline constexpr char BurgerFeed[] = "burger_feed_tutor";
inline constexpr char RaceReroll[] = "race_reroll_tutor";

// The elements are plain pointers: compare them as `std::string_view`, since `==` between two
// pointers compares addresses.
inline constexpr const char* All[] = {FirstFlight, StallRecovery, StallLaunch, FirstMapPigCard,
                                      NitroClaim,  NitroUse,      Tamagochi,   PiggyBank,
                                      BuffChest,   Shop,          ShopCoins,   BurgerFeed};

} // namespace Vostrelin::TutorialIds
