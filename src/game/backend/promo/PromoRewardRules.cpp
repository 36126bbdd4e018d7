/*
 * Judges parsed rewards against what the gate says the player owns, changing nothing. The same
 * decision serves the delivery, which acts on it, and the message shown after redeeming.
 */
#include "game/backend/promo/PromoRewardRules.h"

#include "game/economy/rewards/Rewards.h"

namespace Vostrelin::PromoRewardRules {

PromoRewardDecision Decide(const RewardPtr& reward, const IPromoRewardGate& gate) {
    using enum PromoRewardDecision;
    if (!reward) return SkipInvalid;
    if (const auto* skin = reward->As<SkinReward>()) {
        // Known is asked before owned, so an id the game lacks is invalid whatever the ownership
        // check would say.
        if (skin->SkinId.empty() || !gate.IsKnownSkin(skin->SkinId)) return SkipInvalid;
        return gate.OwnsSkin(skin->SkinId) ? SkipOwned : Grant;
    }
    if (const auto* prop = reward->As<PropReward>()) {
        if (prop->PropId.empty() || !gate.IsKnownProp(prop->PropId)) return SkipInvalid;
        return gate.OwnsProp(prop->PropId) ? SkipOwned : Grant;
    }
    // A code only pays: an amount below nothing, from a damaged or hostile answer, would take from the wallet.
    if (const auto* money = reward->As<CurrencyReward>(); money && !(money->Amount >= 0)) return SkipInvalid;
    // A zero amount also ends here and is granted.
    return Grant;
}

bool GivesNothingNew(const std::vector<RewardPtr>& rewards, const IPromoRewardGate& gate) {
    // all_of is true for an empty list, hence the first test. One owned skin beside an invalid
    // reward gives false.
    return !rewards.empty() && std::ranges::all_of(rewards, [&gate](const RewardPtr& reward) {
        return Decide(reward, gate) == PromoRewardDecision::SkipOwned;
    });
}

} // namespace Vostrelin::PromoRewardRules
