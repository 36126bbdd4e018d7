/*
 * Checks when the city leaderboards open, given a level and a number of flights.
 */
#include "game/config/FeaturesUnlockRemoteConfig.h"

#include <gtest/gtest.h>

namespace Vostrelin {
namespace {

using namespace Engine;

TEST(FeaturesUnlockRemoteConfig, TheCityBoardsOpenOnlyWithTheRevisitOfPassedCities) {
    // The boards need level 2 and the revisit level 4 or 30 flights, and both must be met: (1, 30)
    // fails on the boards. A config without entries opens nothing.
    const auto config =
        FromJsonText<FeaturesUnlockRemoteConfig>(R"({"features":[{"feature":"levelleaderboards","unlock_level":2},)"
                                                 R"({"feature":11,"unlock_level":4,"unlock_after_flights":30}]})");
    EXPECT_FALSE(config.LevelLeaderboardsOpen(3, 0)); // Boards open, revisit not yet.
    EXPECT_TRUE(config.LevelLeaderboardsOpen(4, 0));
    EXPECT_TRUE(config.LevelLeaderboardsOpen(2, 30)); // The revisit opens by flights.
    EXPECT_FALSE(config.LevelLeaderboardsOpen(1, 30));
    EXPECT_FALSE(FeaturesUnlockRemoteConfig{}.LevelLeaderboardsOpen(20, 100));
}

} // namespace
} // namespace Vostrelin
