#pragma once

#include "game/common/Game.h"
#include "game/ui/icons/IconsConfig.h"

namespace Vostrelin {

class SwagBoxesConfig;

/// Where the interface gets the picture of a currency, a reward kind or a swag item. A missing tier gives the nearest
/// lower one, else the nearest higher; missing artwork gives an empty sprite. Both are warned of.
class IconService {
public:
    static constexpr std::string_view FallbackIconId = "default";

    IconService(IconsConfig& config, SwagBoxesConfig* swagBoxes) : _config(config), _swagBoxes(swagBoxes) {}

    Sprite Get(const IconData& data) const;
    /// A currency's name serves as an id, too.
    Sprite Get(std::string_view id, IconTier tier = IconTier::Single) const;
    Sprite Get(Currency currency, IconTier tier = IconTier::Single) const;
    /// The black-and-white variant, or the coloured one where there is none.
    Sprite GetBw(const IconData& data) const;
    Sprite GetBw(std::string_view id, IconTier tier = IconTier::Single) const;
    Sprite GetSwagItem(const std::string& itemId) const;

private:
    const TierIcon* FindTierIcon(std::string_view id, IconTier tier) const;

    IconsConfig& _config;
    SwagBoxesConfig* _swagBoxes;
};

} // namespace Vostrelin
