#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Game.h"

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
