/*
 * Places the follower at the target's x and z plus the offset, and works out the height apart from
 * them, so that a subclass can scale it through `HeightFactor`.
 */
#include "game/common/scene/XZFollower.h"

namespace Vostrelin {

REGISTER_COMPONENT(XZFollower);

void XZFollower::Describe(Fields& f) {
    f("_offset", _offset);
    f.Optional("target", _target);
    f("smoothFollow", _smoothFollow);
    f("usePlusOffset", usePlusOffset);
    f("smoothSpeed", _smoothSpeed);
}

Vector3 XZFollower::DesiredPosition(const Node& target) const {
    // With the target at y 2 and an offset y of 5, the height is 7 with `usePlusOffset` and 5
    // without.
    const float base = usePlusOffset ? target.Position().y : 0;
    return WithY(target.Position() + _offset, base + HeightFactor(target) * _offset.y);
}

} // namespace Vostrelin
