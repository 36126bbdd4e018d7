#include "tests/support/GameTest.h"

namespace Vostrelin {

GameTest::~GameTest() {
    if (!_driver) return;
    Game().GetRuntime().Shutdown();
    for (const std::string& error : GameLog().UnclaimedErrors())
        ADD_FAILURE() << "Unexpected error in the log: " << error;
}

Tools::Driver& GameTest::Launch() {
    return _driver.emplace(options);
}

void GameTest::Boot() {
    Launch().WaitForBoot();
}

} // namespace Vostrelin
