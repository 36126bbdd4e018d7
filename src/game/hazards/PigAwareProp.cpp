/*
 * Finds the pig that a prop deals with, from a collider or from the level, and keeps the prop
 * subscribed to that pig's placing on the slingshot, which calls ResetState. All hooking goes
 * through HookPig, which drops the previous pig's subscription before it takes the new one.
 */
#include "game/hazards/PigAwareProp.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelHolder.h"

namespace Vostrelin {

PigController* PigAwareProp::PigOf(const Collider& collider) {
    return collider.IsTrigger() ? nullptr : collider.GetNode().GetInParent<PigController>();
}

PigController* PigAwareProp::PigOfPart(const Collider& collider) {
    if (PigController* pig = PigOf(collider)) return pig;
    const RigidBody* body = collider.IsTrigger() ? nullptr : collider.AttachedBody();
    return body ? body->GetNode().GetInParent<PigController>() : nullptr;
}

PigController* PigAwareProp::Pig() {
    // The level is asked only while no pig is hooked.
    if (const auto* level = _pig ? nullptr : GetNode().GetInParent<LevelHolder>())
        if (const Ref<PigController> pig = level->TryGetPig()) HookPig(*pig);
    return _pig ? &*_pig : nullptr;
}

void PigAwareProp::HookPig(PigController& pig) {
    PigController* previous = _pig ? &*_pig : nullptr;
    // Hooking the same pig again must not subscribe twice.
    if (previous == &pig) return;
    if (previous) previous->OnPlacedOnSlingshot.Unsubscribe(this);
    _pig = pig;
    pig.OnPlacedOnSlingshot.Subscribe(this, &PigAwareProp::ResetState);
    OnPigChanged(previous, pig);
}

bool PigAwareProp::TryHookPlayer(const Collider& collider) {
    PigController* pig = PigOf(collider);
    // Race bots are turned away, so the prop keeps the pig it had.
    if (!pig || pig->IsRaceBot()) return false;
    HookPig(*pig);
    return true;
}

} // namespace Vostrelin
