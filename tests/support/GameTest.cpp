/*
 * Starts the game through a driver and brings it to the point where a test begins. The starting
 * helpers all go through `Launch`, which creates the driver; until then `Game()`, and whatever is
 * built on it, throws.
 */
#include "tests/support/GameTest.h"

#include "engine/core/Build.h"
#include "game/levels/LevelController.h"
#include "game/levels/map/ChapterMapPopupController.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/ui/popups/PopupService.h"
#include "tools/driver/Saves.h"
#include "tools/driver/Script.h"

namespace Vostrelin {

GameTest::~GameTest() {
    // A test that launched nothing has no driver, and `Game()` would throw out of this destructor.
    if (!_driver) return;
    Game().GetRuntime().Shutdown();
    for (const std::string& error : GameLog().UnclaimedErrors())
        ADD_FAILURE() << "Unexpected error in the log: " << error;
}

Tools::Driver& GameTest::Launch() {
    // `emplace` destroys an earlier driver first, so a second launch invalidates references taken
    // from the former game.
    return _driver.emplace(options);
}

void GameTest::LaunchAndRevisitTheFirstCity() {
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), 1, 3);
    Game().WaitFor("StartButton", 30);
    Get<PopupService>().ShowModal<ChapterMapPopupController>();
    Game().WaitFor("Page/City1");
    Game().Wait(1.5);
    Game().Tap("Page/City1");
    // Level indices count from zero and the map's names from one, so `City1` leads to index 0.
    Game().WaitUntil([&] { return Get<LevelController>().LoadedLevelIndex() == 0; }, "the first city");
    Game().WaitFor("StartButton");
    ASSERT_TRUE(Get<LevelController>().IsVisitingPassedCity());
}

void GameTest::Boot() {
    options.servicesOnly = true;
    Launch().WaitForBoot();
}

void GameTest::LaunchAsReturningPlayer() {
    Launch().WaitUntil([this] { return Game().Services().TryResolve<SaveController>() != nullptr; }, "the services");
    RazUvorOziz& data = Get<SaveController>().GameData();
    // Raises the count only where it is lower: 0 becomes 1, while 5 stays 5.
    data.totalFlights = std::max(data.totalFlights, 1);
    Get<SaveController>().SaveGame();
}

void GameTest::BootToLobby() {
    LaunchAsReturningPlayer();
    PlaySteps("lobby");
}

void GameTest::PlaySteps(const std::string& name) {
    // The name becomes a path in the source tree: "lobby" plays `tests/scenarios/steps/lobby.txt`.
    Tools::Script(Build::SourceDir() / "tests/scenarios/steps" / (name + ".txt")).Play(Game());
}

} // namespace Vostrelin
