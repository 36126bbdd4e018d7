#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// A mount for a swag item, which moves with one of the body's blend shapes.
// TODO(swag): the poses, the blend between them and the items on the mount.
class SwagPigSkinItemHolder final : public Component {
public:
    const std::string& Shape() const { return _shape; }
    void ApplyBlend(float) {}

private:
    std::string _shape = "Key 1";
};

} // namespace Vostrelin
