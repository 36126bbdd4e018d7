/*
 * Blends, applies and serialises a node's local position, rotation and scale, and uses such a pose
 * to place a freshly instantiated attachment under its holder.
 */
#include "game/swag/NodePose.h"

namespace Vostrelin {

// At t = 0 the result is this pose, at t = 1 the other.
NodePose NodePose::Towards(const NodePose& other, float t) const {
    return {Lerp(position, other.position, t), Slerp(rotation, other.rotation, t), Lerp(scale, other.scale, t)};
}

void NodePose::ApplyTo(Node& node) const {
    node.SetLocalPosition(position);
    node.SetLocalRotation(rotation);
    node.SetLocalScale(scale);
}

void NodePose::Describe(Fields& f) {
    f("position", position);
    f("rotation", rotation);
    f("scale", scale);
}

Ref<Node> PigAttachmentSpawner::Spawn(Node& holder, const Template& model, const NodePose& pose) {
    const Ref<Node> attachment = Instantiate(model, holder);
    pose.ApplyTo(*attachment);
    attachment->SetLayerRecursively(holder.Layer());
    return attachment;
}

} // namespace Vostrelin
