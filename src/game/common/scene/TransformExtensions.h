#pragma once

#include "engine/core/Geometry.h"
#include "game/common/Game.h"

namespace Vostrelin::TransformExtensions {

/// An empty child at the parent's origin. The default name counts the children before it: "Node: 3".
Ref<Node> CreateChild(Node& parent, std::string name);
Ref<Node> CreateChild(Node& parent);

/// The world position and rotation.
void Copy(Node& node, const Node& source);
/// To the world's origin, unturned; the scale stays.
void Reset(Node& node);
void LocalReset(Node& node, bool scaleReset = true);

/// In the node's space, the box around its active meshes and a unit cube at its origin.
Bounds GetRendererBounds(const Node& node);

} // namespace Vostrelin::TransformExtensions
