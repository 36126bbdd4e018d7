#pragma once

#include "game/chests/ChestBase.h"
#include "game/levels/food/FoodController.h"

namespace Engine {
class ClipPlayer;
class RigidBody;
class Text;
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

    /// Throws the bodies out one after another, `_itemDelay` apart.
    Task<> LaunchSequence(std::vector<Ref<RigidBody>> items, CancellationToken ct);
    /// Every food body it holds.
    std::vector<Ref<RigidBody>> FoodBodies() const;

    void Describe(Fields& f) override;

    /// Once a content step, as the food it draws is credited.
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
    /// Credits one food drawn by weight before it is seen, and throws it out.
    Task<> LaunchFoodSequence();
    void LaunchFoodItem(RigidBody& item) const;
    /// The thrown food rises under a "+1" and shrinks away.
    Task<> AnimateFoodCollect(const FoodEntry& entry);

    std::vector<FoodEntry> _foodItems;
    float _foodSpread = 2;
    float _foodVelocityY = 8;
    float _foodVelocityZ = -5;
    float _foodRotationForce = 15;
    Ref<Node> _plusOneHolder;
    Ref<ClipPlayer> _plusOneAnimation;
    Ref<Text> _plusOneText;

    std::vector<RestPose> _foodStates;
    FoodController* _foodController = nullptr;
    Ref<Node> _plusOneParent; ///< where the label goes back to when the chest hides
};

} // namespace Vostrelin
