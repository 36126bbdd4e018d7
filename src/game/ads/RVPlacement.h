/*
 * Numbers the places from 0 upwards, with Cheats set far apart, and tells the engine's enum search
 * which values to look among.
 */
#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Where a rewarded video is offered. The names are sent with it.
enum class RVPlacement {
    Test,
    LevelFail,
    LevelComplete,
    DoubleReward,
    ExtraLife,
    NitroBoost,
    PiggyBank,
    Shop,
    ShopFreeResource,
    TamagochiFood,
    TamagochiSkipSleep,
    BuffChestOpenAgain,
    StartWithNitro,
    UpgradeRv,
    UpgradeCoins,
    OutOfTickets,
    FlightRewards,
    BuffChestCoinsMultiplier,
    LeaguesReward,
    RaceTicket,
    MogBattle,
    Cheats = 10000,
};

} // namespace Vostrelin

template <>
struct Engine::EnumSearch<Vostrelin::RVPlacement> {
    // Entries are values plus one, as with Cheats: 0 to 31 cover -1 to 30, which takes in Test (0)
    // to MogBattle (20).
    template <int... Shifted>
    static std::integer_sequence<int, Shifted..., static_cast<int>(Vostrelin::RVPlacement::Cheats) + 1>
        WithCheats(std::integer_sequence<int, Shifted...>);
    using Shifted = decltype(WithCheats(std::make_integer_sequence<int, 32>{}));
};
