#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Something that the pig can smash.
// TODO(pet): the food that a smashed house gives.
class DestroyableObject final : public Component {};

} // namespace Vostrelin
