#pragma once

#include <memory>
#include <string_view>

namespace Engine {

class Mesh;

namespace Models {

/// The mesh of a model under `content/models/`, built once per game. A reference is a path, optionally followed by
/// colours to replace and the one bone to take: "farm/windmill roof=#36c part=Sails". Throws a `JsonError`.
std::shared_ptr<const Mesh> Load(std::string_view reference);

} // namespace Models
} // namespace Engine
