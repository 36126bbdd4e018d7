#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// A value is also the points that one piece is worth.
enum class FoodType { None, CheeseBurger, Broccoli, Sandwich, Cucumber, Lobster, CornCheese = 10, Pepperoni };

/// The pet's store of food.
// TODO(pet): the food itself.
class FoodController {
public:
    void CollectFoodFromChest(FoodType) {}
};

} // namespace Vostrelin
