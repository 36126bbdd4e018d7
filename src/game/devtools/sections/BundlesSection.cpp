/*
 * Gives the debug menu a section for testing shop bundles: a status text, buttons that enable
 * bundles or make the showcase open after the next flight, a buy and a reset button per bundle,
 * and controls for the artists' boards. The status row is added first, and the others follow only
 * if the bundle service is there, because they keep pointers taken while the section is built.
 * Config changes go through BundlesConfig::Edit, and the force-show history through the service's
 * data, which is saved after each change. The boards live in a system of their own, shared by the
 * open, close and mount board buttons.
 */
#include "game/cameras/CameraSuspension.h"
#include "game/config/BundlesConfig.h"
#include "game/devtools/sections/Sections.h"
#include "game/devtools/showcase/SkinMountPointsBoard.h"
#include "game/levels/LevelController.h"
#include "game/shop/BundleService.h"
#include "game/states/BuyState.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

namespace {

/// The artists' boards, while they are open; one game has one.
struct ShowcaseBoards final : System {
    static constexpr char Path[] = "scenes/ShowcaseBoards";
    // Null means the boards are closed; Open, Close and Mounts all go by this.
    Ref<Node> stage;
    CameraSuspension otherCameras;

    void Open(Container& services) {
        // A second press must not create another stage, as the first would then be lost and never
        // destroyed by Close.
        if (stage) return;
        stage = services.Instantiate(Template(Path));
        // The suspension is given the new stage, so it has to come after the stage is created.
        otherCameras.Suspend(*stage);
    }
    void Close() {
        // The cameras are given back before the stage goes. The exchange below empties the member
        // before the node is destroyed, so anything that asks during the destruction already finds
        // the boards closed.
        otherCameras.Resume();
        if (const Ref<Node> open = std::exchange(stage, nullptr)) open->Destroy();
    }
    SkinMountPointsBoard* Mounts() const { return stage ? stage->Get<SkinMountPointsBoard>() : nullptr; }
};

// Taking the command as a member pointer lets the four mount board buttons share one check and one
// warning.
void OnMountBoard(void (SkinMountPointsBoard::*command)()) {
    if (SkinMountPointsBoard* board = GetSystem<ShowcaseBoards>().Mounts())
        (board->*command)();
    else
        Log::Warning("[DEV] The showcase boards are not open.");
}

/// As the status has always read.
const char* Said(bool value) {
    return value ? "True" : "False";
}

// Counts 3, 5 and 8 give "3,5,8"; no counts give an empty text, which the status shows as "[]".
std::string Join(const std::vector<int>& counts) {
    return fmt::format("{}", fmt::join(counts, ","));
}

std::string BundlesStatus(const CheatUtility* cheats) {
    if (!Ready(cheats) || !cheats->Bundles()) return "BundleService: not ready";
    const BundleService& bundles = *cheats->Bundles();
    std::string text;
    if (bundles.IsFeatureEnabled()) {
        // The level controller may be missing; the flight count is then left blank and the rest of
        // the line still stands.
        const LevelController* levels = cheats->Level();
        text = fmt::format("pending: {} | flights: {} lastForced: {} (offered: {})",
                           bundles.DeferredBundleId().value_or("-"),
                           levels ? std::to_string(levels->TotalFlights()) : std::string(), bundles.LastForcedFlights(),
                           Said(bundles.IsShowcaseOffered()));
    } else {
        text = "feature OFF — no enabled bundle in skins_offer_settings";
    }
    // The bundles are listed even when the feature is off, as their enabled values show why it is.
    for (const BundleEntry& bundle : BundlesConfig::Current().Bundles)
        text += fmt::format("\n{}: enabled={} owned={} regular[{}]={} discount[{}]={} label='{}' skin={} props={} "
                            "forceShowAt=[{}] discountAt=[{}]",
                            bundle.Id, Said(bundle.Enabled), Said(bundles.IsOwned(bundle.Id)), bundle.RegularPriceIndex,
                            bundles.GetActiveProductId(bundle.Id, false), bundle.DiscountPriceIndex,
                            bundles.GetActiveProductId(bundle.Id, true), bundles.GetActivePriceLabel(bundle.Id),
                            bundle.SkinId, bundle.PropIds.size(), Join(bundle.ForceShowAfterLobbyLoads),
                            Join(bundle.ForceShowWithDiscountAfterLobbyLoads));
    return text;
}

// Uses the cheats unchecked: its button is added only after the section has found them ready.
void ForceEnable(CheatUtility* cheats) {
    int count = 0;
    for (BundleEntry& bundle : BundlesConfig::Edit().Bundles)
        if (!std::exchange(bundle.Enabled, true)) ++count;
    // Announced once, after the whole list is changed, so that listeners do not meet a
    // half-enabled config.
    BundlesConfig::NotifyChanged();
    if (cheats->Level()) cheats->Level()->ApplySelectedSkin();
    Log::Info("[DEV] Force-enabled {} bundle(s) for this session.", count);
}

/// So that the lobby after the next flight opens the showcase: that count joins the first enabled bundle's list.
void ForceShowAfterNextFlight(BundleService& bundles, LevelController& levels, bool discount) {
    const BundleEntry* first = bundles.FirstActiveBundle();
    if (!first) return Log::Warning("[DEV] No enabled bundle - force-enable bundles first.");
    // The service hands out a read-only entry, so the one to change is looked up by its id in the
    // editable config.
    BundleEntry& bundle = *BundlesConfig::Edit().GetById(first->Id);
    const int flights = levels.TotalFlights();
    const int next = flights + 1;
    std::vector<int>& counts = discount ? bundle.ForceShowWithDiscountAfterLobbyLoads : bundle.ForceShowAfterLobbyLoads;
    // After 7 flights the count added is 8. Pressing again before the next flight finds 8 in the
    // list and adds nothing.
    if (std::ranges::find(counts, next) == counts.end()) counts.push_back(next);
    // The mark of the last forced show must lie below the count that is to fire. With 7 flights
    // and a mark of 9, it goes back to 7 and is saved; a mark of 7 or less is left alone.
    if (bundles.Data().lastForcedFlights >= next) {
        bundles.Data().lastForcedFlights = flights;
        bundles.Save();
    }
    Log::Info("[DEV] '{}' will force the {}showcase on the lobby after flight {}.", bundle.Id,
              discount ? "DISCOUNT " : "", next);
}

} // namespace

DebugSection& BundlesDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Bundles");
    section.AddDynamicInfo([cheats] { return BundlesStatus(cheats); });
    // Without the service the section keeps only its status row until it is built again.
    if (!Ready(cheats) || !cheats->Bundles()) return section;
    BundleService* bundles = cheats->Bundles();
    LevelController* levels = cheats->Level();

    section.AddButton("Force-enable bundles (session)", [cheats] { ForceEnable(cheats); });
    section.AddButton("Force-show after the next flight (session)",
                      [bundles, levels] { ForceShowAfterNextFlight(*bundles, *levels, false); });
    section.AddButton("Force-show DISCOUNT after the next flight (session)",
                      [bundles, levels] { ForceShowAfterNextFlight(*bundles, *levels, true); });
    section.AddButton("Reset force-show history", [bundles] {
        // Below any flight count, as those start from zero.
        bundles->Data().lastForcedFlights = -1;
        bundles->Save();
        Log::Info("[DEV] lastForcedFlights reset - every number in the config can fire again.");
    });
    section.AddButton("Open showcase (BuyState)", [cheats] {
        if (GameStateMachine* machine = cheats->StateMachine()) machine->ChangeStateAsync<BuyState>().Forget();
    });
    for (const BundleEntry& bundle : BundlesConfig::Current().Bundles) {
        // The rows are made from the bundles known at this moment. Each keeps a copy of the id,
        // since the config entry may change or go while the button remains.
        const std::string id = bundle.Id;
        section.AddButton(fmt::format("Buy '{}'", id), [bundles, id] {
            bundles->BuyAsync(id, false).Forget();
            Log::Info("[DEV] Buy requested for bundle '{}'", id);
        });
        section.AddButton(fmt::format("Reset purchase '{}'", id), [bundles, levels, id] {
            bundles->ResetPurchase(id);
            // Applied after the reset and not before it, so that the skin is chosen from the state
            // the reset leaves behind.
            levels->ApplySelectedSkin();
            Log::Info("[DEV] Bundle purchase reset: {}", id);
        });
    }
    // The artists' boards of the showcase's models, after the bundles' own rows.
    section.AddButton("Showcase boards: open", [cheats] { GetSystem<ShowcaseBoards>().Open(cheats->Services()); });
    section.AddButton("Showcase boards: close", [] { GetSystem<ShowcaseBoards>().Close(); });
    section.AddButton("Mount board: fill", [] { OnMountBoard(&SkinMountPointsBoard::Fill); });
    section.AddButton("Mount board: clear", [] { OnMountBoard(&SkinMountPointsBoard::Clear); });
    section.AddButton("Mount board: grow up", [] { OnMountBoard(&SkinMountPointsBoard::GrowUp); });
    section.AddButton("Mount board: grow down", [] { OnMountBoard(&SkinMountPointsBoard::GrowDown); });
    return section;
}

} // namespace Vostrelin
