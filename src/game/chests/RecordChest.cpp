#include "game/chests/RecordChest.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Tweens.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"

namespace Vostrelin {

REGISTER_COMPONENT(RecordChest);

constexpr float RiseHeight = 3;
constexpr float LabelHeight = 4;

void FoodEntry::Describe(Fields& f) {
    f("Rigidbody", Rigidbody);
    f("FoodType", FoodType);
    f("Chance", Chance);
}

void RecordChest::Describe(Fields& f) {
    ChestBase::Describe(f);
    f("_foodItems", _foodItems);
    f("_foodSpread", _foodSpread);
    f("_foodVelocityY", _foodVelocityY);
    f("_foodVelocityZ", _foodVelocityZ);
    f("_foodRotationForce", _foodRotationForce);
    f("_plusOneAnimation", _plusOneAnimation);
    f.Require(!_foodItems.empty(), "a record chest needs some food");
}

void RecordChest::OnCreate() {
    for (const FoodEntry& entry : _foodItems) {
        const Node& food = entry.Rigidbody->GetNode();
        _foodStates.push_back({food.Parent(), food.LocalPosition(), food.LocalRotation(), food.LocalScale()});
    }
    ResetExtraItems();
}

const FoodEntry& RecordChest::PickRandomFood() const {
    float total = 0;
    for (const FoodEntry& entry : _foodItems)
        total += entry.Chance;
    float draw = Random::Range(0.0f, total);
    for (const FoodEntry& entry : _foodItems) {
        draw -= entry.Chance;
        if (draw <= 0) return entry;
    }
    return _foodItems.back();
}

Task<> RecordChest::Show(CancellationToken) {
    co_await Delay(0.1, DestroyToken());
    const FoodEntry& entry = PickRandomFood();
    if (_foodController) _foodController->CollectFoodFromChest(entry.FoodType);
    OnFoodSelected.Raise(entry.FoodType);
    LaunchFoodItem(*entry.Rigidbody);
    co_await AnimateFoodCollect(entry.Rigidbody);
}

void RecordChest::LaunchFoodItem(RigidBody& item) const {
    item.GetNode().SetActive(true);
    item.GetNode().SetParent(nullptr);
    item.SetKinematic(false);
    item.SetVelocity({-_foodSpread, _foodVelocityY, _foodVelocityZ});
    item.SetAngularVelocity(Random::InsideUnitSphere() * _foodRotationForce);
}

Task<> RecordChest::AnimateFoodCollect(Ref<RigidBody> item) {
    const CancellationToken ct = DestroyToken();
    co_await Delay(1, ct);
    Node& food = item->GetNode();
    if (!food.IsActive()) co_return;
    item->SetKinematic(true);
    Tweens::MoveY(food, food.Position().y + RiseHeight, 0.5f);
    Tweens::PunchScale(food, Vector3(0.25f), 0.45f, 4, 0.5f);
    _plusOneAnimation->GetNode().SetPosition(food.Position() + Axis::Up * LabelHeight);

    co_await Delay(0.25, ct);
    _plusOneAnimation->Play();
    co_await Delay(0.25, ct);
    co_await Tweens::Scale(food, 0.0f, 0.3f).SetEase(Ease::InBack).Await(ct, TweenCancel::KillAndThrow);
    food.SetActive(false);
    co_await Delay(0.4, ct);
}

void RecordChest::ResetExtraItems() {
    for (size_t i = 0; i < _foodStates.size(); ++i) {
        const RestPose& rest = _foodStates[i];
        Node& food = _foodItems[i].Rigidbody->GetNode();
        Tweens::Kill(food);
        food.SetLocalScale(rest.scale);
        ResetItem(*_foodItems[i].Rigidbody, rest.parent, rest.position, rest.rotation);
    }
}

} // namespace Vostrelin
