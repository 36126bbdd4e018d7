#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// A node's place under its parent.
struct NodePose {
    Vector3 position{0};
    Quaternion rotation = NoRotation;
    Vector3 scale{1};

    static NodePose Of(const Node& node) { return {node.LocalPosition(), node.LocalRotation(), node.LocalScale()}; }
    NodePose Towards(const NodePose& other, float t) const;
    void ApplyTo(Node& node) const;
    void Describe(Fields& f);
};

namespace PigAttachmentSpawner {
/// Places a prop or a swag item under a mount of a skin, on that mount's layer.
Ref<Node> Spawn(Node& holder, const Template& model, const NodePose& pose);
} // namespace PigAttachmentSpawner

} // namespace Vostrelin
