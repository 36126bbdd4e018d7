#pragma once

#include "engine/render/model/Model.h"

namespace Engine {

/// Merges a model's shapes into one mesh, with a coarser one for the distance where that saves enough.
/// With `part`, only the shapes of that bone, in the bone's space; "" names the shapes that have no bone. Every
/// version is called `name`.
Mesh BuildMesh(const Model& model, const std::optional<std::string>& part = std::nullopt, const std::string& name = {});

} // namespace Engine
