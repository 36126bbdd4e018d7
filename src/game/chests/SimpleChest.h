#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// A chest that can stand where a flight ended.
// TODO(chests): its looks and contents. The scene has none yet.
class SimpleChest final : public Component {
public:
    void Hide() {}
};

} // namespace Vostrelin
