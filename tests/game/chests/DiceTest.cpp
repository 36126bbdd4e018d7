#include "game/chests/dice/DiceRollService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {

namespace {

using DiceTest = GameTest;

TEST_F(DiceTest, ForcedRollsAreCountedAcrossRestartsAndThenTheWeightsDecide) {
    options.remoteConfig["dice"] = ParseJson(R"({"ForcedRolls": [9, -2], "Weights": [0, -1, 1, 0, 0, 0, 50]})");
    Boot();
    EXPECT_EQ(Get<DiceRollService>().NextFace(), 6);
    Game().KillAndRestart();
    Game().WaitForBoot();
    EXPECT_EQ(Get<DiceRollService>().NextFace(), 1);
    for (int roll = 0; roll < 20; ++roll)
        EXPECT_EQ(Get<DiceRollService>().NextFace(), 3);
    EXPECT_EQ(DiceRollService::FormatWeights(std::vector{1.0f, 2.0f}), "1:33.3%, 2:66.7%");
}

} // namespace

} // namespace Vostrelin
