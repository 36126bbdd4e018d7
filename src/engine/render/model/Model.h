#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/model/Surface.h"

#include <map>
#include <optional>
#include <string>

namespace Engine {

/// One placed copy of a form.
struct Shape {
    Form form;
    Matrix4 transform{1};
    /// The colour runs from the shape's lowest point to its highest.
    Color bottom, top;
    /// Empty for a shape that belongs to the model's own node.
    std::string bone;
    Finish finish;
    int sides = 6;
    bool smooth = false;
    /// How much the brightness of flat faces varies.
    float jitter = 0;
    /// Left out of the far version.
    bool nearOnly = false;
};

/// A joint or a mount. At rest its axes are the model's.
struct Bone {
    std::string name;
    std::string parent;
    /// In the model's space.
    Vector3 position{0};
};

/// A part of a blend shape: what happens to the shapes of one bone at full weight.
struct Deformation {
    std::string bone;
    Matrix4 transform{1};
};

/// A model with everything it extends, includes, repeats and mirrors worked in.
struct Model {
    using Palette = std::map<std::string, Color, std::less<>>;

    std::vector<Shape> shapes;
    /// Parents come before their children.
    std::vector<Bone> bones;
    std::vector<std::pair<std::string, std::vector<Deformation>>> blendShapes;
    /// One mesh bent by the bones, rather than a rigid mesh for each.
    bool skinned = false;

    const Bone* FindBone(std::string_view name) const;
};

} // namespace Engine
