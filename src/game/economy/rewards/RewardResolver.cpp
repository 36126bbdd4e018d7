/*
 * Gives a reward its current amount and its picture. Skins and props take their sprite from their
 * own configs; the other kinds fall through to `RewardIcons::Get`, which needs only the icon
 * service and so works without a resolver. The amount is decided by `CurrencyReward::Resolve`,
 * which gets the calculator as a callback.
 */
#include "game/economy/rewards/RewardResolver.h"

#include "game/ads/RvCardsRewardCalculator.h"
#include "game/swag/PropsService.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/icons/IconService.h"

namespace Vostrelin {

namespace {

std::string_view BoxIconId(SwagBoxType type) {
    switch (type) {
    case SwagBoxType::GigaMog: return RewardIcons::GigaMogBoxIconId;
    case SwagBoxType::Sigma: return RewardIcons::SigmaBoxIconId;
    // Swag, and whatever has no case above, shares the plain box icon.
    default: return RewardIcons::SwagBoxIconId;
    }
}

} // namespace

Sprite RewardIcons::Get(const IReward& reward, IconTier tier, const IconService& icons) {
    if (const auto* money = reward.As<CurrencyReward>()) return icons.Get(money->Currency, tier);
    if (const auto* box = reward.As<SwagBoxReward>()) return icons.Get(BoxIconId(box->BoxType), tier);
    if (const auto* item = reward.As<SwagItemReward>()) return icons.GetSwagItem(item->ItemId);
    return reward.As<NoAdsReward>() ? icons.Get(RewardIcons::NoAdsIconId, tier) : Sprite();
}

std::optional<double> RewardResolver::AmountOf(const CurrencyReward& reward) const {
    return reward.Resolve([this](const std::string& formula, bool useBalance) {
        return _calculator->TryCalculate(formula, {}, useBalance);
    });
}

Sprite RewardResolver::IconOf(const IReward& reward, IconTier tier) const {
    if (const auto* prop = reward.As<PropReward>()) {
        const PropConfig* config = _props->GetPropConfig(prop->PropId);
        // An unknown prop ends here with an empty sprite instead of going on to the shared icons.
        return config ? config->Icon : Sprite();
    }
    if (const auto* skin = reward.As<SkinReward>()) {
        const SkinConfig* config = _skins->FindSkin(skin->SkinId);
        return config ? config->preview : Sprite();
    }
    return RewardIcons::Get(reward, tier, _icons);
}

} // namespace Vostrelin
