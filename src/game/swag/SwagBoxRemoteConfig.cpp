/*
 * Describes the box settings as fields, and answers which slots a box has, what a rarity sells for
 * and how likely it is to drop.
 */
#include "game/swag/SwagBoxRemoteConfig.h"

#include <optional>

namespace Vostrelin {

void SwagBoxRemoteConfig::Describe(Fields& f) {
    f("enabled", Enabled);
    f("unlock_level", UnlockLevel);
    f("swag_drops", SwagDrops);
    f("gigamog_drops", GigaMogDrops);
    f("sigma_drops", SigmaDrops);
    f("sigma_set_chance", SigmaSetChance);

    // Unlike the lists, the prices are merged into the built-in ones; a price given as null keeps the built-in one.
    OrderedMap<SwagRarity, std::optional<int>> prices;
    for (const auto& [rarity, price] : SellRubies)
        prices[rarity] = price;
    f("sell_rubies", prices);
    // If Rare is read as 10 and Legendary as null, Rare becomes 10 and Legendary keeps its 5.
    for (const auto& [rarity, price] : prices)
        if (price) SellRubies[rarity] = *price;
}

// Box types other than Sigma and GigaMog share `SwagDrops`.
const std::vector<SwagDropSlot>& SwagBoxRemoteConfig::GetDropSlots(SwagBoxType boxType) const {
    if (boxType == SwagBoxType::Sigma) return SigmaDrops;
    return boxType == SwagBoxType::GigaMog ? GigaMogDrops : SwagDrops;
}

// A rarity without a price, or with a negative one, sells for 0.
int SwagBoxRemoteConfig::GetSellRubies(SwagRarity rarity) const {
    const int* price = SellRubies.Find(rarity);
    return price ? std::max(*price, 0) : 0;
}

float SwagBoxRemoteConfig::TotalWeight(const SwagDropSlot& slot) {
    float total = 0;
    for (const auto& [rarity, weight] : slot)
        total += std::max(weight, 0.0f);
    return total;
}

// Weights 3, 1 and -2 total 4 and give 75 and 25, with no entry for the third. A slot without a
// positive weight counts as all Common, which also keeps the division away from 0.
std::map<SwagRarity, float> SwagBoxRemoteConfig::GetChances(const SwagDropSlot& slot) {
    const float total = TotalWeight(slot);
    if (total <= 0) return {{Common, 100}};
    std::map<SwagRarity, float> chances;
    for (const auto& [rarity, weight] : slot)
        if (weight > 0) chances[rarity] = weight / total * 100;
    return chances;
}

} // namespace Vostrelin
