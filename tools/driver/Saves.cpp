/*
 * Builds an advanced save by editing a fresh game's data, saving it and restarting. Card levels
 * are set only afterwards, through the controller of the restarted game, once its level is ready.
 */
#include "tools/driver/Saves.h"

#include "game/economy/upgrades/UpgradeController.h"
#include "game/levels/LevelController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/saving/SaveController.h"

namespace Tools {

using namespace Vostrelin;

void JumpToCity(Driver& driver, int city, int cardLevel) {
    constexpr int FlightsFlown = 30;
    driver.WaitForState("LaunchState");
    if (!driver.Get<LevelsDatabase>().HasLevel(city)) throw DriverError(fmt::format("There is no city {}.", city));

    RazUvorOziz& save = driver.Get<SaveController>().GameData();
    save.currentLevel = save.economyLevelIndex = save.cityStartGrantIndex = city;
    save.totalFlights = FlightsFlown;
    // Inclusive, so for city 3 the entries 0 to 3 are unlocked.
    for (int reached = 0; reached <= city; ++reached)
        save.GetLevelProgress(reached).isUnlocked = true;
    // Written out before the restart, so that the next game can load these edits.
    driver.Get<SaveController>().SaveGame();
    driver.Restart();

    driver.WaitForState("LobbyState");
    // Fetched after the restart, since services belong to the game that was running when they were
    // resolved.
    auto& levels = driver.Get<LevelController>();
    driver.WaitUntil([&] { return levels.IsLevelReady(); }, "the city");
    levels.MarkLevelIntroShown();
    driver.Get<UpgradeController>().SetAllUpgradeLevels(cardLevel);
}

} // namespace Tools
