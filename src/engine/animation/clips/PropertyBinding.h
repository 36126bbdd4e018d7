#pragma once

#include "engine/animation/clips/ClipTrack.h"

#include <functional>

namespace Engine {

class Node;

/// A property of a node or of its components, seen as four numbers.
struct PropertyBinding {
    Vector4 current;                  ///< At the time of binding.
    std::function<void(Vector4)> set; ///< Does nothing once its object is destroyed.
};

/// Empty when the node lacks the component or the blend shape that the property needs.
std::optional<PropertyBinding> BindProperty(Node& node, ClipProperty property, const std::string& shape);

inline Vector4 Pack(Quaternion rotation) {
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}
inline Quaternion UnpackRotation(Vector4 value) {
    return Normalized(Quaternion{value.w, value.x, value.y, value.z});
}

} // namespace Engine
