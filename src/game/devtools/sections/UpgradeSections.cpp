/*
 * Builds the Upgrades, Buffs and Units sections of the debug menu. Most upgrade and buff rows call
 * their service directly once Ready says it is there. The chest room shows are coroutines that
 * find their actors in the current scene and stop when those are destroyed. The level chest
 * buttons go through City, whose answer tells them both that the services are ready and that a
 * city is loaded. The units rows work without any services.
 */
#include "engine/core/Enum.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "game/chests/BuffConfig.h"
#include "game/chests/BuffService.h"
#include "game/chests/RecordChest.h"
#include "game/chests/SimpleChest.h"
#include "game/chests/reveal/BuffItemLauncher.h"
#include "game/chests/reveal/RevealItemOverlay.h"
#include "game/chests/room/BuffChestPig.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/devtools/popups/UpgradeCardVisualPopup.h"
#include "game/devtools/sections/Sections.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/flight/body/PigAnimator.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/markers/FlagRecord.h"
#include "game/pet/TamagochiController.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {
namespace {

/// Spawned for the one tap; each system goes away once its last particle is done.
PigAnimator::Particles SpawnParticles(const char* effect, int count) {
    // Makes fresh copies on each call, so quick taps overlap instead of restarting the same
    // systems.
    PigAnimator::Particles systems;
    for (int each = 0; each < count; ++each)
        systems.push_back(Instantiate(Template(effect))->Require<ParticleSystem>());
    return systems;
}

/// A part upgrade's sparkle on the pig that stands in the lobby: on its head, each of its four legs and its body.
void PlayPartUpgradeParticles(CheatUtility* cheats) {
    // Without the services this is an empty reference, so the one check below covers both that
    // case and a lobby without a pig.
    const Ref<PigController> pig = Ready(cheats) ? cheats->Level()->CurrentPig() : Ref<PigController>();
    if (!pig || !pig->SkinRefs() || !pig->SkinRefs()->PigAnimator()) {
        Log::Info("[DEV] The part upgrade plays on the lobby pig; none stands there.");
        return;
    }
    // Six systems are made per tap: one for the head, four for the legs and one for the body. They
    // are spawned only after the pig's animator is known to be there, so none is left without an
    // owner.
    pig->SkinRefs()->PigAnimator()->AttachAndPlayPartUpgradeParticles(SpawnParticles("effects/part_upgrade_head", 1),
                                                                      SpawnParticles("effects/part_upgrade_leg", 4),
                                                                      SpawnParticles("effects/part_upgrade_body", 1));
}

} // namespace

DebugSection& UpgradesDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Upgrades");
    section.AddButton("Reset All Upgrades (Level 0)", [cheats] {
        if (Ready(cheats)) cheats->Upgrades()->SetAllUpgradeLevels(0);
    });
    for (const auto& [label, level] :
         {std::pair{"Set All Upgrades to 5", 5}, std::pair{"Set All Upgrades to 10", 10},
          std::pair{"Set All Upgrades to 20", 20}, std::pair{"Set All Upgrades to 50", 50},
          std::pair{"Set All Upgrades to 100", 100}, std::pair{"Set All Upgrades to 200", 200}}) {
        // The label's level is copied into the callback, since the list it comes from is gone
        // after the loop.
        section.AddButton(label, [cheats, level] {
            if (Ready(cheats)) cheats->Upgrades()->SetAllUpgradeLevels(level);
        });
    }
    // Lists the effects that the upgrades have now, with their levels, such as "effects: A 3 | B
    // 5" for two of them. The separator goes in front of an entry unless it is the first, so none
    // trails at the end.
    section.AddDynamicInfo([cheats] {
        if (!Ready(cheats)) return std::string();
        const UpgradeController& upgrades = *cheats->Upgrades();
        std::string shown;
        for (const UpgradeEffectType effect : EnumValues<UpgradeEffectType>())
            if (upgrades.HasEffect(effect))
                shown += fmt::format("{}{} {}", shown.empty() ? "" : " | ", EnumName(effect),
                                     upgrades.GetEffectLevel(effect));
        return shown.empty() ? std::string("no effect shown yet") : "effects: " + shown;
    });
    section.AddButton("Log the Pig's Upgrade Tracks", [cheats] {
        // The current pig may have no config, in which case there are no tracks to log.
        if (!Ready(cheats) || !cheats->Upgrades()->CurrentPigConfig()) return;
        const UpgradeController& upgrades = *cheats->Upgrades();
        for (const auto& track : upgrades.CurrentPigConfig()->tracks) {
            // A track slot can be empty and is skipped.
            if (!track) continue;
            Log::Info("{}", track->GetTrackSummary());
            // The totals are taken at the level this pig has reached on that track, not at the
            // track's end.
            track->ShowEffectTotalsAtLevel(upgrades.GetPigLevel(*track));
        }
    });
    section.AddButton("Preview Upgrade Card Visual", [cheats] {
        if (PopupService* popups = Ready(cheats) ? cheats->Popups() : nullptr)
            popups->ShowModal<UpgradeCardVisualPopup>();
    });
    section.AddButton("Play Part Upgrade Particles on the Pig", [cheats] { PlayPartUpgradeParticles(cheats); });
    return section;
}

namespace {

/// The chest room's item, shown the way a revealed item is: out of the chest to the camera and over the interface,
/// a hover there, a hop onto the grass and a throw back into the chest. Leaving the room ends the show.
Task<> RevealBuffItemAsync(Ref<BuffItemLauncher> item, Ref<RevealItemOverlay> overlay, Ref<Camera> camera) {
    constexpr float RevealDistance = 4;
    constexpr float FlightSeconds = 0.6f;
    // Linked to both the item and the overlay, so losing either one cancels whichever step is
    // being waited for.
    const CancellationSource gone = CancellationSource::Linked({item->DestroyToken(), overlay->DestroyToken()});
    const CancellationToken ct = gone.Token();
    // Read before the item moves, because it is also the place the last throw returns to.
    const Vector3 chest = item->GetNode().Position();
    // The offset is along the world's axes: a chest at (0, 2, 10) gives a landing point of (0,
    // 0.8, 11.8).
    const Vector3 grass = chest + Vector3(0, -1.2f, 1.8f);
    const Node& view = camera->GetNode();
    overlay->Show(*camera);
    // The point before the camera is worked out once, so the item does not follow a camera that
    // moves during the flight.
    co_await item->FlyToAsync(view.Position() + view.Forward() * RevealDistance, FlightSeconds, ct);
    // A source of its own lets the hover be ended without cancelling the rest, while leaving the
    // room still ends it through the link.
    CancellationSource hover = CancellationSource::Linked({ct});
    // Kept as a task and not awaited here, so the wait below can run beside the hover.
    const Task<> hovering = item->HoverAsync(hover.Token());
    co_await Delay(1.2, ct);
    hover.Cancel();
    // Waits for the hover to finish, or it could still be moving the item when the flight to the
    // grass begins.
    co_await hovering;
    overlay->Hide();
    co_await item->FlyToGroundAsync(grass, FlightSeconds, ct);
    co_await Delay(0.6, ct);
    // The show takes about 3.6 seconds: three flights of 0.6, a hover of 1.2 and a rest of 0.6 on
    // the grass.
    co_await item->LaunchAsync(chest, FlightSeconds, ct);
}

/// The chest room's pig fetches a piece of food from the grass before it, eats it and goes home.
Task<> FetchFoodAsync(Ref<BuffChestPig> pig) {
    constexpr float FoodDistance = 3.5f;
    const Node& body = pig->GetNode();
    const Ref<Node> food = Node::Create("DevFood", body.Parent());
    food->SetPosition(body.Position() + body.Forward() * FoodDistance);
    // Clears the food however the fetch ends, finished or cancelled. The check is for food that
    // has already gone with the room. Declared before the token source, this runs after it, as
    // locals are destroyed in reverse order.
    const ScopeExit eaten([food] {
        if (food) food->Destroy();
    });
    // Leaving the room takes the pig and its food away with it, and the fetch with them.
    const CancellationSource gone = CancellationSource::Linked({pig->DestroyToken(), food->DestroyToken()});
    co_await pig->WalkToFoodAndEatAsync(food, gone.Token());
    co_await pig->WalkHomeAsync(gone.Token());
}

/// The loaded city, when one is.
LevelHolder* City(CheatUtility* cheats) {
    // Ready is checked first because the level is reached through it. A caller that gets a city
    // can therefore use the services without checking Ready again.
    if (!Ready(cheats) || !cheats->Level()->CurrentLevel()) {
        Log::Info("[DEV] The level chests stand in a loaded city; none is loaded.");
        return nullptr;
    }
    return cheats->Level()->CurrentLevel().Get();
}

/// The level chests by the record flag: the record chest's own step after a flight, the simple chest as it shows,
/// and every food of the record chest thrown at once. The next reset of the flight puts them away.
void AddLevelChestButtons(DebugSection& section, CheatUtility* cheats) {
    section.AddButton("Record Chest Step (after a new best)", [cheats] {
        if (!City(cheats)) return;
        LevelController& levels = *cheats->Level();
        // Only a note in the log: the chest step is still called, and it decides for itself what
        // to play.
        if (!levels.LastWasNewRecord()) Log::Info("[DEV] The record chest waits for a flight that beats the best.");
        const bool petUnlocked = cheats->FeatureUnlock()->IsFeatureUnlocked(Feature::Tamagochi);
        levels.PlayPendingChestAsync(petUnlocked, cheats->Tamagotchi()->RecordChestChance()).Forget();
    });
    section.AddButton("Record Flag: New Record Sign", [cheats] {
        LevelHolder* city = City(cheats);
        if (!city || !city->GetFlagRecord()) return;
        // The flag is brought out first, so the sign has something to play on.
        city->GetFlagRecord()->Appear();
        city->GetFlagRecord()->PlayNewRecord().Forget();
    });
    section.AddButton("Show Simple Chest by the Flag", [cheats] {
        LevelHolder* city = City(cheats);
        if (!city || !city->GetSimpleChest()) return;
        // Moved to the flag before its show starts, so it is not seen at its former place.
        city->PlaceChestAtFlag(*city->GetSimpleChest());
        city->GetSimpleChest()->PlayShow();
    });
    section.AddButton("Record Chest: Throw All Its Food", [cheats] {
        LevelHolder* city = City(cheats);
        if (!city || !city->GetRecordChest()) return;
        RecordChest& chest = *city->GetRecordChest();
        city->PlaceChestAtFlag(chest);
        chest.PlayShowAnimation();
        // Tied to the chest's own token, so the throwing ends when the chest is destroyed with its
        // city.
        chest.LaunchSequence(chest.FoodBodies(), chest.DestroyToken()).Forget();
    });
}

} // namespace

DebugSection& BuffsDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Buffs");
    // The buttons come from the enum itself, so a new buff type gets one without a change here.
    for (const BuffType type : EnumValues<BuffType>()) {
        section.AddButton(fmt::format("Activate {}", EnumName(type)), [cheats, type] {
            if (Ready(cheats)) cheats->Buffs()->ActivateBuff(type);
        });
    }
    section.AddButton("Clear All Buffs", [cheats] {
        if (Ready(cheats)) cheats->Buffs()->ClearAllBuffs();
    });
    section.AddButton("Reset Chest Timer", [cheats] {
        if (Ready(cheats)) cheats->Buffs()->ResetCooldown();
    });
    // One piece per running buff, then the chest's place. A buff with 12.4 seconds left reads "12s
    // | " after its name, and with none running only the chest text is shown.
    section.AddDynamicInfo([cheats] {
        if (!Ready(cheats)) return std::string();
        const BuffService& buffs = *cheats->Buffs();
        std::string info;
        for (const BuffType type : EnumValues<BuffType>())
            if (buffs.IsBuffTypeActive(type))
                info += fmt::format("{} {:.0f}s | ", EnumName(type), buffs.GetBuffTimeRemaining(type).TotalSeconds());
        float x = 0, z = 0;
        // The condition is evaluated before the text is formatted, so x and z are filled in by the
        // time they are read. When there is no position they are not used.
        return info + (buffs.TryGetChestPosition(x, z) ? fmt::format("chest at ({:.1f}, {:.1f})", x, z)
                                                       : std::string("chest not placed yet"));
    });
    section.AddButton("Reveal Buff Item", [] {
        const auto items = Scene::Current().FindAll<BuffItemLauncher>();
        const auto overlays = Scene::Current().FindAll<RevealItemOverlay>();
        // The room waits far off the city while its screen is not showing.
        constexpr float InView = 100;
        // The order of the checks matters: the first items and the main camera are used only once
        // the lists are known not to be empty and the camera to be there.
        if (items.empty() || overlays.empty() || !Camera::Main() ||
            Distance(Camera::Main()->GetNode().Position(), items.front()->GetNode().Position()) > InView) {
            Log::Info("[DEV] The buff item lives in the chest room, which isn't showing right now.");
            return;
        }
        // The coroutine takes references of its own, as the lists found here end with this
        // callback.
        RevealBuffItemAsync(Ref(*items.front()), Ref(*overlays.front()), Ref(*Camera::Main())).Forget();
    });
    section.AddButton("Pig Fetches Food", [] {
        // Asks only that the pig exists, not that the room is in view, so the fetch can run
        // unseen.
        const auto pigs = Scene::Current().FindAll<BuffChestPig>();
        if (pigs.empty()) return Log::Info("[DEV] The pig lives in the chest room, which isn't loaded right now.");
        FetchFoodAsync(Ref(*pigs.front())).Forget();
    });
    AddLevelChestButtons(section, cheats);
    return section;
}

// The cheats pointer is left unnamed because the units are read and set through static functions.
DebugSection& UnitsDevPanelBuilder::Build(DebugMenu& menu, CheatUtility*) {
    using MeasurementUnits::Mode;
    DebugSection& section = menu.AddSection("Units");
    // Shows the override next to the units that result from it, so the effect of Auto under the
    // current system language can be checked.
    section.AddDynamicInfo([] {
        return fmt::format("mode {} | system language {} | shown: {}, {}", EnumName(MeasurementUnits::Override()),
                           Application::Locale(), MeasurementUnits::DistanceShort(), MeasurementUnits::Speed());
    });
    section.AddButton("Auto (English system language = ft, mph)", [] { MeasurementUnits::SetOverride(Mode::Auto); });
    section.AddButton("Metric (m, km/h)", [] { MeasurementUnits::SetOverride(Mode::Metric); });
    section.AddButton("Imperial (ft, mph)", [] { MeasurementUnits::SetOverride(Mode::Imperial); });
    return section;
}

} // namespace Vostrelin
