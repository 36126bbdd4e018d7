#pragma once

#include "game/economy/rewards/IReward.h"

namespace Vostrelin {

enum class PromoRewardDecision { Grant, SkipOwned, SkipInvalid };

/// What the rules need to know of the player's skins and props.
class IPromoRewardGate {
public:
    virtual ~IPromoRewardGate() = default;

    virtual bool IsKnownSkin(const std::string& skinId) const = 0;
    virtual bool OwnsSkin(const std::string& skinId) const = 0;
    virtual bool IsKnownProp(const std::string& propId) const = 0;
    virtual bool OwnsProp(const std::string& propId) const = 0;
};

/// Whether a promo reward is paid out: a skin or a prop must exist and not be owned yet, an amount of currency must
/// not be negative; anything else is paid.
namespace PromoRewardRules {

/// `reward` is null for a text that did not parse.
PromoRewardDecision Decide(const RewardPtr& reward, const IPromoRewardGate& gate);
/// True when there are rewards and every one is a skin or a prop that the player owns.
bool GivesNothingNew(const std::vector<RewardPtr>& rewards, const IPromoRewardGate& gate);

} // namespace PromoRewardRules
} // namespace Vostrelin
