#pragma once

#include "game/chests/ChestBase.h"
#include "game/levels/food/FoodController.h"

namespace Engine {
class ClipPlayer;
class RigidBody;
} // namespace Engine

namespace Vostrelin {

struct FoodEntry {
    Ref<RigidBody> Rigidbody;
    Vostrelin::FoodType FoodType{};
    float Chance = 0; ///< a relative weight

    void Describe(Fields& f);
};

/// The chest of a record flight. It credits one piece of food, drawn by weight, and then throws it out.
class RecordChest final : public ChestBase {
public:
    void Initialize(FoodController& foodController) { _foodController = &foodController; }

    void Describe(Fields& f) override;

    Event<FoodType> OnFoodSelected;

private:
    struct RestPose {
        Ref<Node> parent;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    void OnCreate() override;
    Task<> Show(CancellationToken ct) override;
    void ResetExtraItems() override;
    const FoodEntry& PickRandomFood() const;
    void LaunchFoodItem(RigidBody& item) const;
    Task<> AnimateFoodCollect(Ref<RigidBody> item);

    std::vector<FoodEntry> _foodItems;
    float _foodSpread = 2;
    float _foodVelocityY = 8;
    float _foodVelocityZ = -5;
    float _foodRotationForce = 15;
    Ref<ClipPlayer> _plusOneAnimation;

    std::vector<RestPose> _foodStates;
    FoodController* _foodController = nullptr;
};

} // namespace Vostrelin
