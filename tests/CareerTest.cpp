#include "tools/career/Career.h"

#include "game/levels/LevelController.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

using Career = GameTest;

TEST_F(Career, ANewPlayerFinishesTheFirstCityAtTheEconomysPace) {
    const Tools::CityCareer career = Tools::PlayCity(Launch());

    ASSERT_TRUE(career.finished) << DumpJson(career.ToJson());
    EXPECT_GE(career.flights, career.attempts / 2);
    EXPECT_LE(career.flights, career.attempts * 2);
    EXPECT_LT(career.longestWait, 5);
    EXPECT_EQ(Get<LevelController>().CurrentLevelDisplayName(), "BONES ISLAND");
}

} // namespace
} // namespace Vostrelin
