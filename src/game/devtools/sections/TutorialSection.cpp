#include "game/devtools/sections/Sections.h"
#include "game/levels/LevelController.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"

namespace Vostrelin {
namespace {

bool TutorialsReady(const CheatUtility* cheats) {
    return Ready(cheats) && cheats->Tutorial();
}

void ResetTutorial(CheatUtility* cheats, std::string_view id) {
    if (!TutorialsReady(cheats)) return;
    cheats->Tutorial()->ResetTutorial(id);
    Log::Info("[DEV] Tutorial reset: {}", id);
}

void ForceStart(CheatUtility* cheats, std::string_view id) {
    if (!TutorialsReady(cheats)) return;
    TutorialService& tutorials = *cheats->Tutorial();
    if (!tutorials.IsEnabled(id))
        Log::Info("[DEV] Tutorial '{}' is disabled in remote config — TryStart will no-op.", id);
    tutorials.ResetTutorial(id);
    tutorials.TryStart(id);
    Log::Info("[DEV] Tutorial forced: {}", id);
}

} // namespace

DebugSection& TutorialDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    using namespace TutorialIds;
    DebugSection& section = menu.AddSection("Tutorials");
    section.AddDynamicInfo([cheats] {
        if (!TutorialsReady(cheats)) return std::string("Tutorials: not ready");
        return fmt::format("Completed: [{}]", fmt::join(cheats->Save()->GameData().completedTutorials, ", "));
    });
    section.AddToggle(
        "Force Alt Buttons (multi-target steps)",
        [cheats] { return cheats && cheats->Tutorial() && cheats->Tutorial()->ForceAlternativeButtons; },
        [cheats](bool on) {
            if (TutorialsReady(cheats)) cheats->Tutorial()->ForceAlternativeButtons = on;
        });
    section.AddButton("Start Tamagotchi", [cheats] { ForceStart(cheats, Tamagochi); });
    // TODO(liveops): "Start Piggy Bank" and "Reset Piggy Bank", with the piggy bank's lesson.
    // TODO(shop): "Start Shop", "Start Shop Free Coins" and their resets.
    section.AddButton("Start Buff Chest", [cheats] { ForceStart(cheats, BuffChest); });
    section.AddButton("Start First-Map Pig Card", [cheats] { ForceStart(cheats, FirstMapPigCard); });
    const std::pair<const char*, const char*> resets[] = {
        {"Reset Nitro Claim", NitroClaim},
        {"Reset Tamagotchi", Tamagochi},
        {"Reset Buff Chest", BuffChest},
        {"Reset First-Map Pig Card", FirstMapPigCard},
        {"Reset Stall Launch", StallLaunch},
        {"Reset Stall Recovery", StallRecovery},
    };
    for (const auto& [label, id] : resets)
        section.AddButton(label, [cheats, id] { ResetTutorial(cheats, id); });
    section.AddButton("Reset All Tutorials", [cheats] {
        if (!TutorialsReady(cheats)) return;
        for (const char* id : All)
            cheats->Tutorial()->ResetTutorial(id);
        Log::Info("[DEV] All tutorials reset.");
    });
    section.AddButton("Reset Level Intro Flag", [cheats] {
        if (!Ready(cheats)) return;
        cheats->Level()->ResetLevelIntro();
        Log::Info("[DEV] Level intro flag cleared — intro plays once on the next launch of this level.");
    });
    section.AddButton("Reset Starter Coins Grant", [cheats] {
        if (!Ready(cheats)) return;
        RazUvorOziz& data = cheats->Save()->GameData();
        data.starterCoinsGranted = false;
        data.firstMapLevelUpHintShown = false;
        cheats->Save()->SaveGame();
        Log::Info("[DEV] Starter coins + first-map level-up hint flags cleared.");
    });
    return section;
}

} // namespace Vostrelin
