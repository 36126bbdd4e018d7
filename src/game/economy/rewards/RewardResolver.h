#pragma once

#include "engine/ui/Sprite.h"
#include "game/economy/rewards/Rewards.h"
#include "game/ui/icons/IconData.h"

namespace Vostrelin {

class IconService;
class PropsService;
class RvCardsRewardCalculator;
class SkinsService;

/// The picture of a currency, a box, a swag item or no-ads; empty for skins and props.
namespace RewardIcons {
inline constexpr char SwagBoxIconId[] = "swag_box";
inline constexpr char GigaMogBoxIconId[] = "giga_mog_box";
inline constexpr char SigmaBoxIconId[] = "sigma_box";
inline constexpr char NoAdsIconId[] = "NoAds";

Sprite Get(const IReward& reward, IconTier tier, const IconService& icons);
} // namespace RewardIcons

/// What a reward comes to now, and what it looks like.
class RewardResolver {
public:
    RewardResolver(Lazy<RvCardsRewardCalculator> calculator, IconService& icons, Lazy<PropsService> props,
                   Lazy<SkinsService> skins)
        : _calculator(calculator), _icons(icons), _props(props), _skins(skins) {}

    /// With its formula worked out at today's prices.
    std::optional<double> AmountOf(const CurrencyReward& reward) const;
    /// For every kind; empty when it names something unknown.
    Sprite IconOf(const IReward& reward, IconTier tier = IconTier::Single) const;

private:
    Lazy<RvCardsRewardCalculator> _calculator;
    IconService& _icons;
    Lazy<PropsService> _props;
    Lazy<SkinsService> _skins;
};

} // namespace Vostrelin
