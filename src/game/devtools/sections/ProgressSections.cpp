/*
 * Builds two debug pages, one for the save and the clock, the other for progress through the
 * cities. The helpers above the builders turn economy, level and helicopter data into text, with
 * placeholders while a service is not there. The per-city buttons are made once, from the database
 * as it stands during the build, whereas the info blocks are given functions that work out their
 * text when called. Jumps, skips and switches are started without waiting and hand the state
 * machine to the level controller.
 */
#include "engine/core/NumberFormat.h"
#include "engine/core/Strings.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "game/backend/cloud/CloudSaveService.h"
#include "game/device/time/TimeService.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/EconomyService.h"
#include "game/hazards/helicopter/HelicopterRoute.h"
#include "game/levels/LevelController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/progress/OldCircleTeleportService.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/ui/states/GameStateMachine.h"

#include <filesystem>

namespace Vostrelin {

// Declared outside the unnamed namespace so that it names the game's own state type; inside, it
// would be a different type. The declaration is enough because the type is used here only as a
// template argument.
class LobbyState;

namespace {

/// Each helicopter of the level: what it is doing, and what a whole run of it takes.
std::string HelicopterRoutes() {
    constexpr float LongestRun = 300;
    std::string lines;
    for (const HelicopterRoute* route : Scene::Current().FindAll<HelicopterRoute>()) {
        // The estimate comes first because the pose is then simulated at exactly that moment: the
        // missiles fired by the end of the run are the missiles of the whole run. LongestRun is
        // the bound handed to the estimate.
        const float seconds = route->EstimateDuration(LongestRun);
        HelicopterRoute::PreviewPose end;
        route->SimulatePose(seconds, end);
        lines += fmt::format("{}{}: {} | a run of {:.1f} s, {} missiles", lines.empty() ? "" : "\n",
                             route->GetNode().Name(), route->State(), seconds, end.missilesFired);
    }
    return lines;
}

constexpr int CostTableLines = 30;

// Price of upgrade 0 at the level, worked out from that level's own baseline income and not from
// the player's present state. Without an economy it is 0, so a 0 in a label can mean "not loaded
// yet".
double FirstUpgradeCost(CheatUtility* cheats, int level) {
    if (!cheats || !cheats->Economy()) return 0;
    return cheats->Economy()->GetUpgradeCost(level, 0, EconomyService::GetBaselineIncomeBaseForLevel(level));
}

std::string GetLevelName(CheatUtility* cheats, int index) {
    const LevelsDatabase* database = cheats ? cheats->LevelDatabase() : nullptr;
    // HasLevel has to pass before the index is used below, as the cast would turn a negative index
    // into a huge one.
    if (!database || !database->HasLevel(index)) return "-";
    const std::string& key = database->Levels()[static_cast<std::size_t>(index)];
    if (key.empty()) return fmt::format("Level {}", index);
    // Keeps only the file name without folder and extension: "levels/Farm.scene" becomes "Farm".
    return std::filesystem::path(key).stem().string();
}

std::string OldCircleStatus(CheatUtility* cheats) {
    if (!Ready(cheats) || !cheats->OldCircle()) return "Old circle: waiting for the game…";
    const RazUvorOziz& data = cheats->Save()->GameData();
    // An empty result means that no jump is due and the next city simply follows.
    const std::optional<int> target = cheats->OldCircle()->TargetAfter(data, data.currentLevel);
    return fmt::format(
        "Old circle: city {}, economy index {}, after this city: {}", data.currentLevel, data.economyLevelIndex,
        target ? fmt::format("jump to {}. {}", *target, GetLevelName(cheats, *target)) : "the next city");
}

std::string CostTable(CheatUtility* cheats) {
    if (!cheats || !cheats->Economy()) return "First Pig upgrade cost per level\n(waiting for economy config…)";
    const int cities = cheats->LevelDatabase() ? cheats->LevelDatabase()->LevelCount() : 0;
    std::string text = "First Pig upgrade cost per level\n(economy config repeats every circle; base resets each "
                       "world)\nlevelId | LevelName | costOfFirstPigUpgrade\n";
    for (int level = 0; level < CostTableLines; ++level) {
        // Past the last city the names start over: with 12 cities, level 14 shows the name of city
        // 2 and is marked "(loop)". The price is still asked for level 14, not for 2. With no
        // cities known the level is used as it is, which also avoids a division by zero.
        const int city = cities < 1 ? level : level % cities;
        text += fmt::format("{:>7} | {}{} | {}\n", level, GetLevelName(cheats, city),
                            cities >= 1 && level >= cities ? " (loop)" : "",
                            FormatNumber(FirstUpgradeCost(cheats, level), "0"));
    }
    // Added only when the table really runs past the last city; with 30 cities or more no line
    // repeats and the note is left out.
    if (cities >= 1 && cities < CostTableLines)
        text += fmt::format("note: {} cities exist; from level {} the config and city name cycle.\n", cities, cities);
    return text;
}

void JumpTo(CheatUtility* cheats, int levelId) {
    if (Ready(cheats)) cheats->Level()->JumpToCityCheatAsync(levelId, cheats->StateMachine(), {}).Forget();
}

} // namespace

DebugSection& SaveDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Save");
    section.AddButton("Delete Save", [cheats] {
        if (!Ready(cheats)) return;
        cheats->Save()->DeleteGameSave();
        Preferences::DeleteAll();
        // The clock goes back to real time as well, so a time cheat does not carry over from the
        // deleted save.
        if (cheats->Time()) cheats->Time()->ResetToRealTime();
    });
    section.AddButton("Reset Time Cheats", [cheats] {
        if (Ready(cheats) && cheats->Time()) cheats->Time()->ResetToRealTime();
    });
    section.AddButton("Has Save?", [cheats] {
        if (Ready(cheats)) Log::Info("[DEV] Has Save: {}", cheats->Save()->HasSaveData() ? "True" : "False");
    });
    return section;
}

DebugSection& ProgressDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Progress");
    section.AddButton("Next Level", [cheats] {
        if (Ready(cheats)) cheats->Level()->SkipLevelCheatAsync(cheats->StateMachine(), {}).Forget();
    });
    // Without a database at build time there are no city buttons. The price in each label is also
    // taken now and does not follow later changes, unlike the cost table below.
    if (cheats && cheats->LevelDatabase()) {
        for (int city = 0; city < cheats->LevelDatabase()->LevelCount(); ++city) {
            section.AddButton(fmt::format("{}. {} | {}", city, GetLevelName(cheats, city),
                                          FormatNumber(FirstUpgradeCost(cheats, city), "0")),
                              [cheats, city] { JumpTo(cheats, city); });
        }
    }
    section.AddInput(
        "Go To Level (id)",
        [cheats] { return Ready(cheats) ? std::to_string(cheats->Level()->EconomyLevelIndex()) : "0"; },
        [cheats](const std::string& text) {
            // Text that is not a number is ignored. JumpTo then tests that the game is ready.
            if (const auto level = Strings::ParseInt(text)) JumpTo(cheats, *level);
        });
    section.AddInput(
        "Switch To City (index)", [] { return std::string("0"); },
        [cheats](const std::string& text) {
            const auto city = Strings::ParseInt(text);
            if (city && Ready(cheats)) cheats->Level()->SwitchToCityAsync(*city, *cheats->StateMachine(), {}).Forget();
        });
    section.AddButton("Old circle: this city on a 2nd circle of 700303.9", [cheats] {
        if (!Ready(cheats) || !cheats->OldCircle()) return;
        // The cheat edits the live save data and reports whether it did. On false nothing is saved
        // and the state stays as it is.
        if (!cheats->OldCircle()->MakeOldCircleSaveCheat(cheats->Save()->GameData())) return;
        // Saved before the lobby is entered again. If a transition is already running the change
        // of state is skipped, but the edited save is kept.
        cheats->Save()->SaveGame();
        if (!cheats->StateMachine()->IsTransitioning()) cheats->StateMachine()->ChangeStateAsync<LobbyState>().Forget();
    });
    section.AddDynamicInfo([cheats] { return OldCircleStatus(cheats); });
    section.AddDynamicInfo([cheats] { return CostTable(cheats); });
    section.AddDynamicInfo([] { return HelicopterRoutes(); });
    section.AddDynamicInfo([cheats] {
        if (!cheats || !cheats->Economy()) return std::string("Income multiplier: waiting for the economy…");
        const float multiplier = cheats->Economy()->CurrentIncomeMultiplier();
        return fmt::format("Income multiplier: {:.2f}, read as x{:.2f}", multiplier,
                           EconomyService::GetDisplayMultiplier(multiplier));
    });
    return section;
}

} // namespace Vostrelin
