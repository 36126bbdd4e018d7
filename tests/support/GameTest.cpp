#include "tests/support/GameTest.h"

#include "engine/core/Build.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "tools/driver/Script.h"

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
    options.servicesOnly = true;
    Launch().WaitForBoot();
}

void GameTest::LaunchAsReturningPlayer() {
    Launch().WaitUntil([this] { return Game().Services().TryResolve<SaveController>() != nullptr; }, "the services");
    RazUvorOziz& data = Get<SaveController>().GameData();
    data.totalFlights = std::max(data.totalFlights, 1);
    Get<SaveController>().SaveGame();
}

void GameTest::BootToLobby() {
    LaunchAsReturningPlayer();
    PlaySteps("lobby");
}

void GameTest::PlaySteps(const std::string& name) {
    Tools::Script(Build::SourceDir() / "tests/scenarios/steps" / (name + ".txt")).Play(Game());
}

} // namespace Vostrelin
