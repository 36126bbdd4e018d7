#pragma once

#include "engine/core/Geometry.h"
#include "game/common/Game.h"

namespace Vostrelin::TransformExtensions {

/// An empty child at the parent's origin. The default name counts the children before it: "Node: 3".
Ref<Node> CreateChild(Node& parent, std::string name);
Ref<Node> CreateChild(Node& parent);

/// The world position and rotation.
void Copy(Node& node, const Node& source);
/// The local position and rotation, and with `scaleCopy` the local scale.
void LocalCopy(Node& node, const Node& root, bool scaleCopy = true);
inline void CopyPosition(Node& node, const Node& root) {
    node.SetPosition(root.Position());
}
inline void CopyLocalPosition(Node& node, const Node& root) {
    node.SetLocalPosition(root.LocalPosition());
}
inline void CopyRotation(Node& node, const Node& root) {
    node.SetRotation(root.Rotation());
}
inline void CopyLocalRotation(Node& node, const Node& root) {
    node.SetLocalRotation(root.LocalRotation());
}
/// The direct children, in sibling order.
inline std::vector<Ref<Node>> GetChildren(const Node& node) {
    return node.Children();
}
/// At the end of the frame, or after `delay` seconds.
void DestroyChildren(Node& node);
void DestroyChildren(Node& node, float delay);
/// To the world's origin, unturned; the scale stays.
void Reset(Node& node);
void LocalReset(Node& node, bool scaleReset = true);

/// In the node's space, the box around its active meshes and a unit cube at its origin.
Bounds GetRendererBounds(const Node& node);

} // namespace Vostrelin::TransformExtensions
