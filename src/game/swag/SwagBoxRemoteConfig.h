#pragma once

#include "game/common/Game.h"
#include "game/economy/rewards/SwagTypes.h"

namespace Vostrelin {

/// The weights of one drop slot, in the document's order. They need not add up to 100.
using SwagDropSlot = OrderedMap<SwagRarity, float>;

/// What the boxes hold, what spare items sell for, and when the feature opens.
struct SwagBoxRemoteConfig {
    using enum SwagRarity;

    bool Enabled = true;
    /// Negative: progress never unlocks it.
    int UnlockLevel = 1;
    std::vector<SwagDropSlot> SwagDrops{{{Common, 70}, {Rare, 25}, {Legendary, 5}}};
    std::vector<SwagDropSlot> GigaMogDrops{{{Common, 70}, {Rare, 30}}, {{Common, 70}, {Rare, 30}}, {{Legendary, 100}}};
    std::vector<SwagDropSlot> SigmaDrops;
    float SigmaSetChance = 0;
    OrderedMap<SwagRarity, int> SellRubies{{Common, 1}, {Rare, 3}, {Legendary, 5}, {Modifier, 5}};

    const std::vector<SwagDropSlot>& GetDropSlots(SwagBoxType boxType) const;
    int GetSellRubies(SwagRarity rarity) const;
    /// Percentages, lowest rarity first.
    static std::map<SwagRarity, float> GetChances(const SwagDropSlot& slot);
    /// A negative weight counts as 0.
    static float TotalWeight(const SwagDropSlot& slot);

    void Describe(Fields& f);
};

} // namespace Vostrelin
