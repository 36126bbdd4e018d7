/*
 * Reads insets from a short or a full JSON form and writes them back with all four sides.
 */
#include "engine/ui/Alignment.h"

#include "engine/json/Fields.h"

namespace Engine {

void Insets::Read(const Reader& reader) {
    if (reader.IsArray() && reader.Size() == 4) {
        const auto sides = reader.As<Vector4>();
        *this = {sides.x, sides.y, sides.z, sides.w};
    } else {
        // [10, 20] becomes left 10, top 20, right 10, bottom 20.
        const auto sides = reader.As<Vector2>();
        *this = {sides.x, sides.y, sides.x, sides.y};
    }
}

void Insets::Write(Writer& writer) const {
    writer.Write(Vector4(left, top, right, bottom));
}

} // namespace Engine
