/*
 * Draws one food by weight, credits it, throws its body out and plays its collection. `OnCreate`
 * records each body's resting pose before anything moves, and `ResetExtraItems` uses these records
 * to put everything back when the chest hides. Poses and foods are matched by index, so the two
 * lists must keep the same order and length. The "+1" label is also lent out of the chest during
 * the animation and returned by the same reset.
 */
#include "game/chests/RecordChest.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Tweens.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text.h"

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
    f.Optional("_plusOneHolder", _plusOneHolder);
    f.Optional("_plusOneAnimation", _plusOneAnimation);
    f.Optional("_plusOneText", _plusOneText);
    // `PickRandomFood` ends on the last entry, which an empty list would not have.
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
    const float draw = Random::Range(0.0f, total);
    float reached = 0;
    for (const FoodEntry& entry : _foodItems) {
        reached += entry.Chance;
        // Weights 1 and 3 make a total of 4: a draw of 2.5 passes the first, which reaches 1, and
        // stops at the second, which reaches 4.
        if (reached >= draw) return entry;
    }
    // Reached only if rounding keeps the sum just short of the draw.
    return _foodItems.back();
}

// Ignores the caller's token: once started, only the end of the chest stops the hand-out.
Task<> RecordChest::Show(CancellationToken) {
    co_await Delay(0.1, DestroyToken());
    co_await LaunchFoodSequence();
}

Task<> RecordChest::LaunchFoodSequence() {
    const FoodEntry& entry = PickRandomFood();
    // Credited before the first wait of the animation, so an interrupted animation does not cost
    // the food.
    if (_foodController) _foodController->CollectFoodFromChest(entry.FoodType);
    OnFoodSelected.Raise(entry.FoodType);
    LaunchFoodItem(*entry.Rigidbody);
    co_await AnimateFoodCollect(entry);
}

void RecordChest::LaunchFoodItem(RigidBody& item) const {
    item.GetNode().SetActive(true);
    item.GetNode().SetParent(nullptr);
    item.SetKinematic(false);
    // Unlike `LaunchItem`, the path is fixed, and only the spin is random.
    item.SetVelocity(ViewTurn() * Vector3(-_foodSpread, _foodVelocityY, _foodVelocityZ));
    item.SetAngularVelocity(Random::InsideUnitSphere() * _foodRotationForce);
}

Task<> RecordChest::AnimateFoodCollect(const FoodEntry& entry) {
    const CancellationToken ct = DestroyToken();
    co_await Delay(1, ct);
    const Ref<RigidBody> item = entry.Rigidbody;
    // The chest may have hidden during the second of flight, which puts the food back inactive;
    // animating it then would disturb its resting pose.
    if (!item || !item->GetNode().IsActive()) co_return;
    Node& food = item->GetNode();
    // Physics must let go of the body before the tweens move it.
    item->SetKinematic(true);
    Tweens::Kill(food);
    const Vector3 start = food.Position();
    Tweens::MoveY(food, start.y + RiseHeight, 0.5f).SetEase(Ease::OutQuad);
    // Lasts 0.45 seconds, so it is over before the shrink, which starts after 0.5 and also drives
    // the scale.
    Tweens::PunchScale(food, Vector3(0.25f), 0.45f, 4, 0.5f);
    if (_plusOneHolder) {
        if (_plusOneText) _plusOneText->SetText("+1");
        // Remembered before detaching, as `ResetExtraItems` needs it to put the label back.
        _plusOneParent = _plusOneHolder->Parent();
        _plusOneHolder->SetParent(nullptr);
        _plusOneHolder->SetPosition(start + Axis::Up * LabelHeight);
    }

    co_await Delay(0.25, ct);
    if (_plusOneAnimation) _plusOneAnimation->Play();
    co_await Delay(0.25, ct);
    co_await Tweens::Scale(food, 0.0f, 0.3f).SetEase(Ease::InBack).Await(ct, TweenCancel::KillAndThrow);
    food.SetActive(false);
    co_await Delay(0.4, ct);
}

Task<> RecordChest::LaunchSequence(std::vector<Ref<RigidBody>> items, CancellationToken ct) {
    // Whole milliseconds, as the frame loop counts them.
    const double delay = RoundHalfEven(static_cast<double>(_itemDelay) * 1000) / 1000;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) co_await Delay(delay, ct);
        LaunchItem(*items[i]);
    }
}

std::vector<Ref<RigidBody>> RecordChest::FoodBodies() const {
    std::vector<Ref<RigidBody>> bodies;
    for (const FoodEntry& entry : _foodItems)
        bodies.push_back(entry.Rigidbody);
    return bodies;
}

void RecordChest::ResetExtraItems() {
    // The exchange clears the remembered parent, so a second reset leaves the label alone.
    if (_plusOneHolder && _plusOneParent) _plusOneHolder->SetParent(std::exchange(_plusOneParent, nullptr));
    for (size_t i = 0; i < _foodStates.size(); ++i) {
        const RestPose& rest = _foodStates[i];
        Node& food = _foodItems[i].Rigidbody->GetNode();
        Tweens::Kill(food);
        // `ResetItem` sets only position and rotation, so the scale shrunk to zero is restored
        // here.
        food.SetLocalScale(rest.scale);
        ResetItem(*_foodItems[i].Rigidbody, rest.parent, rest.position, rest.rotation);
    }
}

} // namespace Vostrelin
