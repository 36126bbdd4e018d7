/*
 * Checks how a level number edited on the server becomes a jump of the player's progress.
 * TargetLevelId() compares the known pair of numbers with the server's and names the target level,
 * or none; ApplyServerEdit() then writes a jump into the saved data. Both are tested on plain
 * values, without a game.
 */
#include "game/levels/progress/LevelJump.h"

#include "game/saving/RazUvorOziz.h"

#include <gtest/gtest.h>

namespace Vostrelin {
namespace {

TEST(LevelJump, AnOperatorsEditOfOneNumberNamesTheLevel) {
    // A changed economy number is the target itself. A changed city number moves the economy level
    // by the same step: from 2 to 4 gives 12 + 2 = 14. Results below zero become 0, as 1 - 3 does.
    // If both numbers or neither changed, there is no target.
    const std::vector<std::tuple<LevelPair, LevelPair, std::optional<int>>> cases{{{12, 2}, {12, 2}, std::nullopt},
                                                                                  {{12, 2}, {25, 2}, 25},
                                                                                  {{12, 2}, {12, 4}, 14},
                                                                                  {{1, 3}, {1, 0}, 0},
                                                                                  {{12, 2}, {-4, 2}, 0},
                                                                                  {{12, 2}, {13, 3}, std::nullopt}};
    for (const auto& [base, server, target] : cases)
        EXPECT_EQ(LevelJump::TargetLevelId(base, server), target) << server.Economy << ", " << server.City;
}

TEST(LevelJump, AJumpUnlocksTheWayThereAndGivesBackOnlyTheRewardsAhead) {
    RazUvorOziz data;
    data.frontierLevel = 7;
    data.pendingCityChoice = true;
    data.grantedChapterRewards = {0, 1, 2};
    data.SetIncomeBase(3, 40);
    LevelJump::ApplyServerEdit(data, 13, 12, 10, 1, 1);
    EXPECT_EQ(data.currentLevel, 3);
    EXPECT_EQ(data.economyLevelIndex, 13);
    for (int city = 0; city <= 3; ++city)
        EXPECT_TRUE(data.GetLevelProgress(city).isUnlocked) << city;
    EXPECT_FALSE(data.GetLevelProgress(4).isUnlocked);
    EXPECT_TRUE(data.resetCardsOnNextEntry);
    EXPECT_EQ(data.frontierLevel, -1);
    EXPECT_FALSE(data.pendingCityChoice);
    EXPECT_EQ(data.grantedChapterRewards, (std::vector{0, 1, 2})) << "moving forward keeps every reward";
    EXPECT_EQ(data.GetIncomeBase(13, 0), 1);

    // Going back from 13 to 3 removes rewards 1 and 2, which lie ahead again, and keeps 0.
    LevelJump::ApplyServerEdit(data, 3, 13, 10, 1, 1);
    EXPECT_EQ(data.grantedChapterRewards, std::vector{0});
    EXPECT_EQ(data.GetIncomeBase(3, 0), 40) << "a stored base stays";
}

} // namespace
} // namespace Vostrelin
