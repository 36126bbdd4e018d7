/*
 * Switches a food indicator's animator and collider and starts its hiding animation, skipping a
 * part that is not set.
 */
#include "game/levels/food/HouseFoodIndicator.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"

namespace Vostrelin {

REGISTER_COMPONENT(HouseFoodIndicator);

void HouseFoodIndicator::Describe(Fields& f) {
    f("_foodType", _foodType);
    // Either part may be absent, hence the tests in the methods below.
    f.Optional("_animator", _animator);
    f.Optional("_collider", _collider);
}

void HouseFoodIndicator::SetColliderEnable(bool enabled) {
    if (_collider) _collider->SetEnabled(enabled);
}

void HouseFoodIndicator::SetAnimatorEnable(bool enabled) {
    if (_animator) _animator->SetEnabled(enabled);
}

void HouseFoodIndicator::HideFood() {
    // Only sets the trigger; the collider keeps its state.
    if (_animator) _animator->SetTrigger(std::string(HideFoodIndicatorTrigger));
}

} // namespace Vostrelin
