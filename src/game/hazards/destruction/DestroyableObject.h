#pragma once

#include "engine/physics/Collision.h"
#include "game/common/Game.h"
#include "game/levels/food/FoodController.h"

namespace Vostrelin {

class HouseFoodIndicator;

/// A house with food in it. Smashed by the player's pig, it hides its floating food and offers the food to whoever
/// listens, who takes it with the action given.
class DestroyableObject final : public Component, public CollisionListener, public TriggerListener {
public:
    Vostrelin::FoodType FoodType() const { return _foodType; }
    Vostrelin::FoodSize FoodSize() const { return _foodSize; }
    /// Picks a size at random, empty included, and shows the food over the house.
    void Initialize(FoodController& controller);
    /// Credits the food, once.
    void Collect();

    void Describe(Fields& f) override;

    Event<DestroyableObject&, std::function<void()>> Destroyed;

private:
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void TouchedBy(Node& other);
    void SpawnIndicator();

    Vostrelin::FoodType _foodType = FoodType::CheeseBurger;
    Vostrelin::FoodSize _foodSize = FoodSize::One;
    Ref<Node> _holderFoodIndicator;
    Ref<HouseFoodIndicator> _houseFoodIndicator;
    bool _collected = false;
    FoodController* _controller = nullptr;
};

} // namespace Vostrelin
