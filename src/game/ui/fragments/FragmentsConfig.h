#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

enum class FragmentId {
    Test1,
    Test2,
    PiggyBank,
    Nitro,
    Tamagochi,
    ShopFreeResources,
    TamagochiFood,
    BuffChest,
    TamagochiRubiesFood,
    TamagochiNextPig,
    SwagInventory,
    NoAds,
    Bundles,
    FlightRewards,
    DailyTasks,
    Leagues,
    LeaguesBoard,
    Multiplayer,
    WeeklyLeagues,
    MogBattle,
};

struct FragmentEntry {
    Template Prefab;
    /// Higher stands first in its root.
    int Order = 0;

    void Describe(Fields& f) {
        f("Prefab", Prefab);
        f("Order", Order);
    }
};

/// The template of each fragment.
struct FragmentsConfig : OrderedMap<FragmentId, FragmentEntry> {
    /// 0 for a fragment without an entry.
    int GetOrder(FragmentId id) const {
        const FragmentEntry* entry = Find(id);
        return entry ? entry->Order : 0;
    }
};

} // namespace Vostrelin
