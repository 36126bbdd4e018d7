/*
 * Checks the dice from both sides: the service that picks a face from remote settings, and the
 * component that shows a face it is handed. The second test passes the face in itself, so it does
 * not depend on the weights of the first.
 */
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/chests/dice/DiceRoll.h"
#include "game/chests/dice/DiceRollService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {

namespace {

using DiceTest = GameTest;

TEST_F(DiceTest, ForcedRollsAreCountedAcrossRestartsAndThenTheWeightsDecide) {
    // Forced faces are held within 1 to 6, so 9 gives 6 and -2 gives 1. Among the weights, -1
    // counts as nothing and the seventh entry has no face, which leaves only face 3.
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

TEST_F(DiceTest, ARollShowsItsFaceAndLandsItsLabelOnceWithOrWithoutTheDicesParts) {
    Boot();
    const Template bare = Template::FromJson(ParseJson(R"({"DiceRoll": {}})"));
    for (const Template& source : {Template("levels/dice"), bare}) {
        const Ref<Node> dice = Instantiate(source);
        const Ref<Node> burst = dice->FindDescendant("Burst");
        const Color burstColor = burst ? burst->Get<Renderer>()->material.color : Color();
        int arrivals = 0;
        // The template without parts must still call back once and go inactive.
        Await(dice->Get<DiceRoll>()->RollAsync(4, nullptr, nullptr, [&] { ++arrivals; }, {}));
        EXPECT_EQ(arrivals, 1);
        EXPECT_FALSE(dice->IsActive()) << "gone after its roll";
        if (burst) {
            EXPECT_EQ(dice->FindDescendant("Multiplier")->Get<Text>()->GetText(), "x4");
            EXPECT_EQ(burst->Get<Renderer>()->material.color, burstColor) << "the burst faded and came back";
        }
        dice->Destroy();
    }
}

} // namespace

} // namespace Vostrelin
