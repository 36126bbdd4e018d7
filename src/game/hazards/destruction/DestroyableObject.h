#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Something that the pig can smash.
// TODO(hazards): the smashing.
class DestroyableObject final : public Component {};

} // namespace Vostrelin
