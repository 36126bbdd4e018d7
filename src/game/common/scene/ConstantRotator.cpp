/*
 * Adds a small turn to the node's rotation in each update, scaled by the frame time so that the
 * rate does not depend on the frame rate.
 */
#include "game/common/scene/ConstantRotator.h"

namespace Vostrelin {

REGISTER_COMPONENT(ConstantRotator);

void ConstantRotator::Describe(Fields& f) {
    f("_axis", _axis);
    f("_degreesPerSecond", _degreesPerSecond);
    f("_space", _space);
}

void ConstantRotator::Update() {
    Node& node = GetNode();
    const Quaternion turn = AngleAxis(_degreesPerSecond * Time::DeltaTime(), _axis);
    // Multiplied on the right, the turn is about the node's own axis; on the left, about the
    // world's. Normalising stops rounding errors from building up.
    if (_space == Space::Self)
        node.SetLocalRotation(Normalized(node.LocalRotation() * turn));
    else
        node.SetRotation(Normalized(turn * node.Rotation()));
}

} // namespace Vostrelin
