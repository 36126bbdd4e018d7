/*
 * Keeps the strings in one place so that code which reports on races shares one spelling;
 * MultiplayerService sends Connected after each connection. The strings go out as they stand, so
 * changing one separates new reports from those already collected.
 */
#pragma once

/// The names of the online races' analytics events and of the currencies that only races move.
namespace Vostrelin::MultiplayerAnalytics {

// Being inline, each array is a single object shared by all the sources that include it.
inline constexpr char CurrencyTicket[] = "mpticket";
inline constexpr char CurrencyTrophy[] = "mptrophy";
inline constexpr char Connected[] = "mp_connected";
inline constexpr char ScreenOpened[] = "mp_screen_opened";
inline constexpr char RoomJoin[] = "mp_room_join";
inline constexpr char RaceStarted[] = "mp_started";
inline constexpr char RaceFinished[] = "mp_finished";
inline constexpr char RaceFlight[] = "mp_flight";
inline constexpr char RaceLeft[] = "mp_left";
inline constexpr char TicketOffer[] = "mp_ticket_offer";
inline constexpr char Prize[] = "mp_prize";
inline constexpr char ServerError[] = "mp_server_error";
inline constexpr char ProfileImport[] = "mp_profile_import";
inline constexpr char ShopOpened[] = "mp_shop_opened";
inline constexpr char ShopPurchase[] = "mp_shop_purchase";
inline constexpr char ShopRefused[] = "mp_shop_refused";

} // namespace Vostrelin::MultiplayerAnalytics
