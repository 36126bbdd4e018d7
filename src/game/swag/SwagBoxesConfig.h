#pragma once

#include "game/common/Game.h"
#include "engine/ui/Sprite.h"

namespace Vostrelin {

struct SwagBoxItemConfig {
    Sprite icon;
};

/// The catalogue of swag items.
// TODO(swag): the items; until then no id is known.
class SwagBoxesConfig {
public:
    const SwagBoxItemConfig* GetById(const std::string&) const { return nullptr; }
};

} // namespace Vostrelin
