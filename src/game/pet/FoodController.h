#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The pet's store of food.
// TODO(pet): the food itself.
class FoodController {};

} // namespace Vostrelin
