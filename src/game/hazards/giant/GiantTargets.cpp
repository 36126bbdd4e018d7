#include "game/flight/PigController.h"
#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

Vector3 Giant::TargetPosition() const {
    return _pig->GetNode().Position();
}

Vector3 Giant::TargetVelocity() const {
    return _pig->VelocityVector();
}

bool Giant::TargetGone() const {
    return HasTarget() && IsPastHitLine(TargetPosition());
}

void Giant::TryHitPig(PigController& pig) const {
    if (!IsPastHitLine(pig.GetNode().Position())) pig.OnProjectileHit(true, false);
}

void Giant::OnTriggerEnter(Collider& other) {
    if (!_isMeleeActive || other.IsTrigger()) return;
    if (auto* pig = other.GetNode().GetInParent<PigController>()) TryHitPig(*pig);
}

} // namespace Vostrelin
