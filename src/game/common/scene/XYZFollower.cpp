/*
 * Works out where the follower belongs: on each axis that is switched on, at the target's position
 * plus the offset, and on the others at its own present position, which leaves that coordinate as
 * it is.
 */
#include "game/common/scene/XYZFollower.h"

namespace Vostrelin {

REGISTER_COMPONENT(XYZFollower);

void XYZFollower::Describe(Fields& f) {
    f.Optional("_target", _target);
    f("_offset", _offset);
    f("_followX", _followX);
    f("_followY", _followY);
    f("_followZ", _followZ);
    f("_smoothFollow", _smoothFollow);
    f("_smoothSpeed", _smoothSpeed);
}

Vector3 XYZFollower::DesiredPosition(const Node& target) const {
    const Vector3 own = GetNode().Position();
    const Vector3 followed = target.Position() + _offset;
    return {_followX ? followed.x : own.x, _followY ? followed.y : own.y, _followZ ? followed.z : own.z};
}

} // namespace Vostrelin
