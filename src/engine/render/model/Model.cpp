/*
 * Searches the bones in order; the result points into `bones`, or is null.
 */
#include "engine/render/model/Model.h"

#include <algorithm>

namespace Engine {

const Bone* Model::FindBone(std::string_view name) const {
    const auto found = std::ranges::find(bones, name, &Bone::name);
    return found == bones.end() ? nullptr : &*found;
}

} // namespace Engine
