/*
 * Builds the debug menu's Tutorials section, whose buttons start or reset single tutorials, reset
 * a whole group, and clear the level intro and starter coins flags. A start button goes through
 * ForceStart, which clears the tutorial's progress, opens whatever gate holds it back and then
 * asks the tutorial service to begin it. The nitro claim goes through the results screen instead.
 * The rows are added even before the services are there, so the callbacks that need them check
 * again on each tap.
 */
#include "game/cameras/intro/LevelIntroPlayer.h"
#include "game/devtools/sections/Sections.h"
#include "game/levels/LevelController.h"
#include "game/liveops/LiveOpsController.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/screens/results/FinishScreen.h"
#include "game/shop/FreeResourcesService.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"
#include "game/tutorial/steps/TutorialConfig.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {
namespace {

// The tutorial service is checked apart from Ready, since it can be missing while the other
// services are there. Ready comes first because it also rules out a null cheats pointer.
bool TutorialsReady(const CheatUtility* cheats) {
    return Ready(cheats) && cheats->Tutorial();
}

/// The tutorials that "Reset All Tutorials" resets, in this order: the first flight and the nitro lesson stay done.
constexpr const char* AllTutorialIds[] = {
    TutorialIds::Tamagochi,   TutorialIds::PiggyBank,     TutorialIds::NitroClaim,      TutorialIds::BuffChest,
    TutorialIds::Shop,        TutorialIds::ShopCoins,     TutorialIds::FirstMapPigCard, TutorialIds::BurgerFeed,
    TutorialIds::StallLaunch, TutorialIds::StallRecovery, TutorialIds::RaceReroll};
/// Waits for its feature to unlock, rather than for a number of flights.
constexpr int WaitsForFeature = -1;

/// The shop's free-coins lesson gives a claim, which is offered again with it.
void ResetTutorialGift(CheatUtility* cheats, std::string_view id) {
    // Does nothing for other ids, so the callers can pass whatever id they are resetting without
    // sorting them first.
    if (id == TutorialIds::ShopCoins && cheats->FreeResources())
        cheats->FreeResources()->ResetTutorialFreeClaim("ShopCoins");
}

// Makes the tutorial count as not done but does not start it or open its gate; ForceStart does
// that.
void ResetTutorial(CheatUtility* cheats, std::string_view id) {
    if (!TutorialsReady(cheats)) return;
    cheats->Tutorial()->ResetTutorial(id);
    ResetTutorialGift(cheats, id);
    Log::Info("[DEV] Tutorial reset: {}", id);
}

/// Lets the tutorial's gate pass: its feature unlocked, or its flights flown.
void OpenGate(CheatUtility* cheats, const TutorialConfig& config) {
    // A tutorial with requiredFlights of 0 meets neither condition, so nothing is changed for it.
    if (config.requiredFlights == WaitsForFeature && cheats->FeatureUnlock())
        cheats->FeatureUnlock()->ForceUnlock(config.TargetFeature);
    if (config.requiredFlights > 0 && cheats->Level()->TotalFlights() < config.requiredFlights) {
        // The flight count is raised to the requirement and not past it: with 3 flights flown and
        // 5 required it becomes 5, while a count of 8 is left alone. It is written to the save, so
        // the raised count outlasts this test.
        cheats->Save()->GameData().totalFlights = config.requiredFlights;
        cheats->Save()->SaveGame();
    }
}

// Starts a tutorial whatever its progress. The order matters: the reset comes first so that a
// finished tutorial can run again, then the event and the gate are opened, and TryStart comes last
// because it is the step that depends on them.
void ForceStart(CheatUtility* cheats, std::string_view id) {
    if (!TutorialsReady(cheats)) return;
    TutorialService& tutorials = *cheats->Tutorial();
    // Being disabled is only reported. The steps below still run, so the progress is reset and the
    // gate opened even when the tutorial does not begin.
    if (!tutorials.IsEnabled(id))
        Log::Info("[DEV] Tutorial '{}' is disabled in remote config — TryStart will no-op.", id);
    tutorials.ResetTutorial(id);
    ResetTutorialGift(cheats, id);
    // The piggy bank lesson belongs to a live event, which is made active before the start is
    // tried.
    if (id == TutorialIds::PiggyBank && cheats->LiveOps()) cheats->LiveOps()->ForceEventActive("piggy_bank");
    // An id without a config has no known gate, so it goes straight to TryStart.
    if (const TutorialConfig* config = tutorials.GetConfig(id)) OpenGate(cheats, *config);
    tutorials.TryStart(id);
    Log::Info("[DEV] Tutorial forced: {}", id);
}

/// The nitro claim's lesson runs on the flight's results, and only while they show.
void ForceStartNitroClaim(CheatUtility* cheats) {
    if (!TutorialsReady(cheats) || !cheats->Screen()) return;
    const Ref<FinishScreen> results = cheats->Screen()->TryGetCurrentScreen<FinishScreen>();
    // Leaves before the reset, so a tap on another screen changes nothing in the tutorial's
    // progress.
    if (!results) {
        Log::Info(
            "[DEV] Tutorial '{}' lives on FinishScreen, which isn't showing right now — land a flight to reach it, "
            "then press Start again.",
            TutorialIds::NitroClaim);
        return;
    }
    // Reset before the screen is asked to run the lesson, as a lesson already done would otherwise
    // still be marked so.
    cheats->Tutorial()->ResetTutorial(TutorialIds::NitroClaim);
    results->DevForceNitroClaimTutorial();
    Log::Info("[DEV] Tutorial forced: {}", TutorialIds::NitroClaim);
}

} // namespace

DebugSection& TutorialDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    using namespace TutorialIds;
    DebugSection& section = menu.AddSection("Tutorials");
    // Reads the completed ids from the save data when the text is asked for, so it follows the
    // resets made with the buttons below.
    section.AddDynamicInfo([cheats] {
        if (!TutorialsReady(cheats)) return std::string("Tutorials: not ready");
        return fmt::format("Completed: [{}]", fmt::join(cheats->Save()->GameData().completedTutorials, ", "));
    });
    // Shows as off while the tutorial service is missing, and switching it then has no effect.
    section.AddToggle(
        "Force Alt Buttons (multi-target steps)",
        [cheats] { return cheats && cheats->Tutorial() && cheats->Tutorial()->ForceAlternativeButtons; },
        [cheats](bool on) {
            if (TutorialsReady(cheats)) cheats->Tutorial()->ForceAlternativeButtons = on;
        });
    section.AddButton("Start Tamagotchi", [cheats] { ForceStart(cheats, Tamagochi); });
    section.AddButton("Start Piggy Bank", [cheats] { ForceStart(cheats, PiggyBank); });
    // The one start button here that does not use ForceStart, as this lesson needs the results
    // screen.
    section.AddButton("Start Nitro Claim", [cheats] { ForceStartNitroClaim(cheats); });
    section.AddButton("Start Buff Chest", [cheats] { ForceStart(cheats, BuffChest); });
    section.AddButton("Start Shop", [cheats] { ForceStart(cheats, Shop); });
    section.AddButton("Start Shop Free Coins", [cheats] { ForceStart(cheats, ShopCoins); });
    section.AddButton("Start First-Map Pig Card", [cheats] { ForceStart(cheats, FirstMapPigCard); });
    const std::pair<const char*, const char*> resets[] = {
        {"Reset Tamagotchi", Tamagochi},
        {"Reset Piggy Bank", PiggyBank},
        {"Reset Nitro Claim", NitroClaim},
        {"Reset Buff Chest", BuffChest},
        {"Reset Shop", Shop},
        {"Reset Shop Free Coins (claim + x2)", ShopCoins},
        {"Reset First-Map Pig Card", FirstMapPigCard},
        {"Reset Stall Launch", StallLaunch},
        {"Reset Stall Recovery", StallRecovery},
        {"Reset Race Reroll", RaceReroll},
    };
    // The callback copies the id pointer, so it does not depend on the local table, which is gone
    // once Build returns.
    for (const auto& [label, id] : resets)
        section.AddButton(label, [cheats, id] { ResetTutorial(cheats, id); });
    section.AddButton("Reset All Tutorials", [cheats] {
        if (!TutorialsReady(cheats)) return;
        // Repeats the two steps of ResetTutorial rather than calling it, so readiness is checked
        // once and one log line covers the whole group.
        for (const char* id : AllTutorialIds) {
            cheats->Tutorial()->ResetTutorial(id);
            ResetTutorialGift(cheats, id);
        }
        Log::Info("[DEV] All tutorials reset.");
    });
    section.AddButton("Reset Level Intro Flag", [cheats] {
        // Ready is enough here and for the starter coins, because neither touches the tutorial
        // service.
        if (!Ready(cheats)) return;
        cheats->Level()->ResetLevelIntro();
        Log::Info("[DEV] Level intro flag cleared — intro plays once on the next launch of this level.");
    });
    section.AddButton("Reset Starter Coins Grant", [cheats] {
        if (!Ready(cheats)) return;
        RazUvorOziz& data = cheats->Save()->GameData();
        // Clears the two flags and saves them together. Coins already granted stay with the
        // player, as the balance is not touched.
        data.starterCoinsGranted = false;
        data.firstMapLevelUpHintShown = false;
        cheats->Save()->SaveGame();
        Log::Info("[DEV] Starter coins + first-map level-up hint flags cleared.");
    });
    // The level intro played on every launch of a level, not only the first, for looking at it again and again.
    section.AddToggle(
        "Always Replay Level Intro", [] { return LevelIntroPlayer::AlwaysReplayInEditor(); },
        [](bool on) { LevelIntroPlayer::SetAlwaysReplay(on); });
    return section;
}

} // namespace Vostrelin
