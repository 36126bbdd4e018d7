#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Game.h"
#include "game/swag/SwagItemType.h"

namespace Vostrelin {

enum class SwagRarity { Common };

struct SwagBoxItemConfig {
    SwagItemType type{};
    SwagRarity rarity{};
    Sprite icon;
};

/// The catalogue of swag items.
// TODO(swag): the items; until then no id is known.
class SwagBoxesConfig {
public:
    const SwagBoxItemConfig* GetById(const std::string&) const { return nullptr; }
};

} // namespace Vostrelin
