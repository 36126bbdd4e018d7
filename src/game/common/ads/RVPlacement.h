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
    /// Videos asked for from the developer panel.
    Cheats = 10000,
};

} // namespace Vostrelin

/// The developer panel's placement stands apart from the others.
template <>
struct Engine::EnumSearch<Vostrelin::RVPlacement> {
    using Shifted =
        std::integer_sequence<int, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 10001>;
};
