#pragma once

#include "engine/content/RecipeLine.h"
#include "engine/render/model/Model.h"

namespace Engine {

/// Reads the model that a line names: a path, then any colours to replace (`farm/tree leaf=#f80`). Other words stay
/// in the line. Throws a `JsonError` for a faulty document, and `std::invalid_argument` for a faulty line.
Model ReadModel(RecipeLine& line);

/// "pig" and "models/pig" both give "models/pig".
std::string ModelPath(std::string_view name);

} // namespace Engine
