/*
 * Lets the autopilot play a fresh game through its first city and holds the outcome to bounds on
 * flights, attempts and waiting.
 */
#include "tools/career/Career.h"

#include "game/common/ads/IAdService.h"
#include "game/levels/LevelController.h"
#include "game/saving/RazUvorOziz.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

using Career = GameTest;

TEST_F(Career, ANewPlayerFinishesTheFirstCityAtTheEconomysPace) {
    options = Tools::CareerOptions();
    const Tools::CityCareer career = Tools::PlayCity(Launch(), [this](const auto&, const auto&) {
        EXPECT_EQ(Get<LevelController>().GameData().attemptsWithDoubleRv, 0) << "The autopilot watched a video.";
    });

    // An assertion, so that an unfinished career stops here with its figures printed and the
    // bounds below are not judged.
    ASSERT_TRUE(career.finished) << DumpJson(career.ToJson());
    // For 40 attempts, 20 to 80 flights pass.
    EXPECT_GE(career.flights, career.attempts / 2);
    EXPECT_LE(career.flights, career.attempts * 2);
    EXPECT_LT(career.longestWait, 5);
    EXPECT_TRUE(Get<IAdService>().HasEverShownInterstitial());
    EXPECT_EQ(Get<LevelController>().CurrentLevelDisplayName(), "BONES ISLAND");
}

} // namespace
} // namespace Vostrelin
