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
};

} // namespace Vostrelin
