/*
 * Maps free resources and their claim records to named fields, and picks the level band that
 * applies to a player. Reading an entry adds two steps around the plain record: a default card
 * type before it and the removal of null bands after it.
 */
#include "game/economy/rewards/FreeResourcesConfig.h"

namespace Vostrelin {

void FreeResourceParams::Describe(Fields& f) {
    f("unlock_level", UnlockLevel);
    f("reset_time_seconds", ResetTimeSeconds);
    f("attempt_types", AttemptTypes);
    f("rewards", Rewards);
}

const FreeResourceParams* FreeResourceConfigEntry::GetActiveParams(int currentLevel) const {
    const FreeResourceParams* active = nullptr;
    for (const FreeResourceParams& band : Params) {
        // With bands at 1, 5 and 10, level 7 stops at 10 and returns the band of 5; level 0
        // returns null. The early stop relies on ascending order.
        if (band.UnlockLevel > currentLevel) break;
        active = &band;
    }
    return active;
}

void FreeResourceConfigEntry::Read(const Reader& reader) {
    const Json& json = reader.Value();
    // Set before the record is read, so that a given value replaces it.
    if (json.is_object() && json.contains("item_variant")) ItemVariant = DefaultItemVariant;
    reader.ReadRecord(this, Detail::DescribeRecord<FreeResourceConfigEntry>);
    const auto params = json.is_object() ? json.find("params") : json.end();
    // Indexes in the JSON match those in `Params` only while both have the same length.
    if (params == json.end() || !params->is_array() || params->size() != Params.size()) return;
    // Going backwards keeps the lower indexes valid after an erase.
    for (size_t index = Params.size(); index-- > 0;)
        if ((*params)[index].is_null()) Params.erase(Params.begin() + static_cast<std::ptrdiff_t>(index));
}

void FreeResourceConfigEntry::Describe(Fields& f) {
    f("unique_id", UniqueId);
    f("is_enabled", IsEnabled);
    f("params", Params);
    // A plain entry is written without the fields of a shop card.
    if (!f.IsReading() && !IsShopEntry()) return;
    f("item_variant", ItemVariant);
    f("reward_formula", RewardFormula);
    f("use_balance", UseBalance);
    f("tutorial_reward_formula", TutorialRewardFormula);
    f("tutorial_use_balance", TutorialUseBalance);
    f("first_rv_multiplier", FirstRvMultiplier);
    f("crossed_out_formula", CrossedOutFormula);
}

// These keys are spelled like the fields, unlike the config's; renaming one would orphan data
// written under the old name.
void FreeResourceEntry::Describe(Fields& f) {
    f("Id", Id);
    f("RemainingPurchases", RemainingPurchases);
    f("ResetTimeTicks", ResetTimeTicks);
    f("LastMaxPurchases", LastMaxPurchases);
    f("LastResetSeconds", LastResetSeconds);
    f("TutorialFreeClaimState", TutorialFreeClaimState);
    f("FirstRvBonusPending", FirstRvBonusPending);
    f("EverPurchased", EverPurchased);
}

} // namespace Vostrelin
