#pragma once

#include "game/common/Game.h"
#include "game/levels/food/FoodController.h"

namespace Engine {
class Animator;
class Collider;
} // namespace Engine

namespace Vostrelin {

/// The food that floats over a house until the pig smashes it.
class HouseFoodIndicator final : public Component {
public:
    static constexpr std::string_view HideFoodIndicatorTrigger = "Hide";

    Vostrelin::FoodType FoodType() const { return _foodType; }
    void SetColliderEnable(bool enabled);
    void SetAnimatorEnable(bool enabled);
    void HideFood();

    void Describe(Fields& f) override;

private:
    Vostrelin::FoodType _foodType = FoodType::CheeseBurger;
    Ref<Animator> _animator;
    Ref<Collider> _collider;
};

} // namespace Vostrelin
