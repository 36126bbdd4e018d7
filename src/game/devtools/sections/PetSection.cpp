/*
 * Builds the debug page for the pet: growth, level, food, jumps in game time, and tools for the
 * pet room. The buttons reach their target through Pet, Room or Pile, which return null when it is
 * not there, and the press then does nothing. Controller actions need only a ready game, while the
 * pile and mouth buttons also need a pet room on screen. The targets are looked up again on each
 * press, because the room can open and close while the page stays.
 */
#include "game/device/time/TimeService.h"
#include "game/devtools/sections/Sections.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/room/TamagochiBurgerSpawner.h"
#include "game/pet/room/TamagochiRoom.h"
#include "game/pet/room/TamagochiRoomFactory.h"
#include "game/shop/FreeResourceTypeHandlers.h"
#include "game/shop/FreeResourcesService.h"

namespace Vostrelin {
namespace {

// Gives null until the game is ready, so callers need a single test for both the game and the
// controller.
TamagochiController* Pet(CheatUtility* cheats) {
    return Ready(cheats) ? cheats->Tamagotchi() : nullptr;
}

/// Feeds the pet its default food until it has eaten what its level costs; feeds that the food cannot pay are refused.
void FillFullness(TamagochiController& pet) {
    // The count is fixed before the first feed, so a cost that changes while the pet eats does not
    // lengthen or shorten the loop. The cast drops any fraction, and a cost of 0 feeds nothing.
    const auto feeds = static_cast<int>(pet.GetUpgradeCost());
    for (int i = 0; i < feeds; ++i)
        pet.AddProgress(FoodType::None);
}

/// The pet room on screen, if one is.
TamagochiRoom* Room(CheatUtility* cheats) {
    if (!Ready(cheats)) return nullptr;
    // The factory may not be registered and its current room may be empty; both cases end in null,
    // just like a game that is not ready.
    auto* rooms = cheats->Services().TryResolve<TamagochiRoomFactory>();
    return rooms ? rooms->CurrentRoom.Get() : nullptr;
}

// A room can exist without a spawner, so the result needs its own test even where Room has already
// been checked.
TamagochiBurgerSpawner* Pile(CheatUtility* cheats) {
    TamagochiRoom* room = Room(cheats);
    return room ? room->BurgerSpawner() : nullptr;
}

} // namespace

DebugSection& TamagotchiDevPanelBuilder::Build(DebugMenu& menu, CheatUtility* cheats) {
    DebugSection& section = menu.AddSection("Tamagotchi");
    section.AddButton("Skip Grow Timer", [cheats] {
        if (TamagochiController* pet = Pet(cheats)) pet->SkipGrow();
    });
    // Editing the number only stores it in the builder, with negatives raised to 0; the pet
    // changes when "Set Level" is pressed. Both controls capture this, so the builder has to
    // outlive the section.
    section.AddNumber("Level", 1, [this] { return _level; }, [this](int level) { _level = std::max(0, level); });
    section.AddButton("Set Level", [this, cheats] {
        if (TamagochiController* pet = Pet(cheats)) pet->CheatSetLevel(_level);
    });
    section.AddButton("Reset Free Food Timer", [cheats] {
        if (Ready(cheats) && cheats->FreeResources())
            cheats->FreeResources()->ResetCooldown(TamagochiFoodFreeResourceTypeHandler::UniqueId);
    });
    section.AddButton("Fill Fullness", [cheats] {
        if (TamagochiController* pet = Pet(cheats)) FillFullness(*pet);
    });
    const std::pair<const char*, TimeSpan> skips[] = {
        {"Time +10 min", TimeSpan::FromMinutes(10)}, {"Time +1 hour", TimeSpan::FromHours(1)},
        {"Time +8 hours", TimeSpan::FromHours(8)},   {"Time +10 hours", TimeSpan::FromHours(10)},
        {"Time +1 day", TimeSpan::FromDays(1)},      {"Time +10 days", TimeSpan::FromDays(10)},
    };
    for (const auto& [label, span] : skips)
        section.AddButton(label, [cheats, span] {
            if (Ready(cheats) && cheats->Time()) cheats->Time()->AddOffset(span);
        });
    // The pet room's own tools follow. A tidy pile laid out over the room's spawn points, and back to the pile of the
    // food balance.
    section.AddButton("Pile: Pyramid of the Debug Count", [cheats] {
        if (TamagochiRoom* room = Room(cheats)) room->RespawnWithDebugCount();
    });
    section.AddButton("Pile: Drop the Food Balance", [cheats] {
        if (TamagochiBurgerSpawner* pile = Pile(cheats)) pile->BuildAll();
    });
    section.AddButton("Pile: Spread Evenly", [cheats] {
        if (TamagochiRoom* room = Room(cheats)) {
            // The shares are set first and the pile is rebuilt after, since changing the
            // percentages alone would leave the burgers already lying there as they are.
            room->AutoDistributePercentages();
            room->RespawnWithDebugCount();
        }
    });
    section.AddButton("Pile: Spread 35/25/15/10/10/5", [cheats] {
        if (TamagochiRoom* room = Room(cheats)) {
            room->DistributePercentagesProgressive();
            room->RespawnWithDebugCount();
        }
    });
    section.AddButton("Pile: A Food a Point", [cheats] {
        if (TamagochiRoom* room = Room(cheats))
            room->RespawnWithFoods({{FoodType::CheeseBurger, 6}, {FoodType::Broccoli, 3}, {FoodType::Lobster, 1}});
    });
    section.AddButton("Pile: Knock Some Off", [cheats] {
        if (TamagochiBurgerSpawner* pile = Pile(cheats)) pile->MakeSomeBurgersFall(pile->Burgers());
    });
    // The pet's hooks for controls and clip events.
    section.AddButton("Pet: Try to Grow", [cheats] {
        if (TamagochiRoom* room = Room(cheats)) room->FeedStat();
    });
    section.AddButton("Pet: Open Mouth", [cheats] {
        if (TamagochiRoom* room = Room(cheats)) room->OpenMouth();
    });
    section.AddButton("Pet: Close Mouth", [cheats] {
        if (TamagochiRoom* room = Room(cheats)) room->CloseMouth();
    });
    section.AddButton("Pet: Top Burger Straight In", [cheats] {
        TamagochiRoom* room = Room(cheats);
        TamagochiBurgerSpawner* pile = Pile(cheats);
        // Both are tested because the burger comes from the pile and the mouth position from the
        // room. An empty ref from the pile, tested next, also ends the press without an animation.
        if (!room || !pile) return;
        if (const Ref<TamagochiBurger> top = pile->GetRandomBurger())
            room->AnimateFoodDirect(Ref<Node>(&top->GetNode()), room->MouthPosition());
    });
    return section;
}

} // namespace Vostrelin
