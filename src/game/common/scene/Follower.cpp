/*
 * Moves the node to the subclass's desired position, calling `AdaptTo` first so that the position
 * can depend on what it changed.
 */
#include "game/common/scene/Follower.h"

namespace Vostrelin {

void Follower::SetTarget(Ref<Node> newTarget) {
    _target = newTarget;
    Follow(false);
}

void Follower::LateUpdate() {
    Follow(_smoothFollow);
}

void Follower::Follow(bool smoothly) {
    if (!_target) return;
    AdaptTo(*_target);
    const Vector3 desired = DesiredPosition(*_target);
    // At speed 15, a frame of 0.02 s covers 0.3 of the remaining gap.
    GetNode().SetPosition(smoothly ? Lerp(GetNode().Position(), desired, _smoothSpeed * Time::DeltaTime()) : desired);
}

} // namespace Vostrelin
