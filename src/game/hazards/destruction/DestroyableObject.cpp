/*
 * Turns a touch by the player's pig into collected food. Initialize must come first, as it stores
 * the controller that both the indicator and the credit depend on. Collisions and triggers both
 * lead to TouchedBy, which filters out everyone else, hides the food and passes Collect to the
 * subscribers of Destroyed, so that they choose when the points are credited.
 */
#include "game/hazards/destruction/DestroyableObject.h"

#include "engine/core/DateTime.h"
#include "engine/core/Enum.h"
#include "engine/core/RandomGenerator.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "game/flight/PigController.h"
#include "game/levels/food/HouseFoodIndicator.h"

namespace Vostrelin {

REGISTER_COMPONENT(DestroyableObject);

namespace {

/// Sizes come from a stream of their own, so that how many houses a city has leaves every other random draw alone.
RandomGenerator& SizeDraws() {
    // Seeded from the clock once, at the first draw, and then shared by all houses.
    static RandomGenerator generator(static_cast<std::uint64_t>(DateTime::UtcNow().Ticks()));
    return generator;
}

} // namespace

void DestroyableObject::Describe(Fields& f) {
    f("_foodType", _foodType);
    f("_foodSize", _foodSize);
    f("_holderFoodIndicator", _holderFoodIndicator);
}

void DestroyableObject::Initialize(FoodController& controller) {
    _controller = &controller;
    const std::vector<Vostrelin::FoodSize> sizes = EnumValues<Vostrelin::FoodSize>();
    _foodSize = sizes[SizeDraws().Index(static_cast<int>(sizes.size()))];
    SpawnIndicator();
}

void DestroyableObject::SpawnIndicator() {
    // One indicator per house: a second Initialize draws a new size but keeps the food already
    // shown.
    if (_houseFoodIndicator || !_controller) return;
    const Template* indicator = _controller->Config().GetIndicatorByType(_foodType);
    if (!indicator) return;
    const Ref<Node> spawned = Services()->Instantiate(*indicator, _holderFoodIndicator);
    spawned->SetLocalScale(Vector3(1));
    spawned->SetLocalPosition(Vector3(0));
    spawned->SetLocalRotation(Quaternion{1, 0, 0, 0});
    _houseFoodIndicator = spawned->Get<HouseFoodIndicator>();
    // The floating food is for show, so its collider must not take hits meant for the house.
    if (_houseFoodIndicator) _houseFoodIndicator->SetColliderEnable(false);
}

void DestroyableObject::OnCollisionEnter(const Collision& collision) {
    TouchedBy(collision.collider->GetNode());
}

void DestroyableObject::OnTriggerEnter(Collider& other) {
    TouchedBy(other.GetNode());
}

void DestroyableObject::TouchedBy(Node& other) {
    // The pig's colliders sit below its tagged root.
    const PigController* pig = other.GetInParent<PigController>();
    if (!other.HasTag("Player") && !(pig && pig->GetNode().HasTag("Player"))) return;
    // A bot is turned away even if it carries the player's tag.
    if (pig && pig->IsRaceBot()) return;
    Haptics::Play(HapticPreset::LightImpact);
    if (_houseFoodIndicator) _houseFoodIndicator->HideFood();
    // Raised again at each further touch, so a subscriber may get the action several times; it
    // captures this house and must run while the house exists.
    if (Destroyed.HasSubscribers()) Destroyed.Raise(*this, [this] { Collect(); });
}

void DestroyableObject::Collect() {
    // Repeated actions stop here, so the points count once. Without a controller the flag stays
    // unset and the food can still be collected later.
    if (_collected || !_controller) return;
    _collected = true;
    const uint64_t points = _controller->CollectFood(_foodType, _foodSize);
    Log::Info("[FoodVisual] Collected {} ({}) → {} pts", EnumName(_foodType), EnumName(_foodSize), points);
}

} // namespace Vostrelin
