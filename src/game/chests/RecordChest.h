#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class FoodController;

/// The chest of a record flight, from which the player picks a food.
// TODO(chests): its looks and contents. The scene has none yet.
class RecordChest final : public Component {
public:
    void SetFoodController(FoodController&) {}
    void Hide() {}

    Event<uint64_t> OnFoodSelected;
};

} // namespace Vostrelin
