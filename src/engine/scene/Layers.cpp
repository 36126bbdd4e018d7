/*
 * Turns layer names into numbers and back through the `config/layers` table, and reads and writes
 * layer sets as JSON. A missing name is only reported by `Find`, while `Index` throws and `Read`
 * fails through the reader.
 */
#include "engine/scene/Layers.h"

#include "engine/content/Content.h"

namespace Engine {
namespace {

const OrderedMap<std::string, int>& Names() {
    return *Content::Load<OrderedMap<std::string, int>>("config/layers");
}

} // namespace

std::optional<int> Layers::Find(std::string_view name) {
    const int* layer = Names().Find(name);
    return layer ? std::optional(*layer) : std::nullopt;
}

int Layers::Index(std::string_view name) {
    if (const auto layer = Find(name)) return *layer;
    throw JsonError("config/layers: there is no layer \"" + std::string(name) + '"');
}

std::string Layers::Name(int layer) {
    // If two names share a number, the first in the map's order is returned.
    for (const auto& [name, index] : Names())
        if (index == layer) return name;
    return {};
}

int Layers::Read(const Reader& reader) {
    if (!reader.IsString()) return static_cast<int>(reader.AsInteger(0, Count - 1));
    if (const auto layer = Find(reader.AsString())) return *layer;
    reader.Fail("there is no layer \"" + reader.AsString() + '"');
}

void LayerMask::Read(const Reader& reader) {
    if (reader.IsNumber()) {
        // The range takes in negative numbers, so -1 becomes 0xFFFFFFFF, every layer.
        bits = static_cast<uint32_t>(reader.AsInteger(INT32_MIN, UINT32_MAX));
    } else if (reader.IsString()) {
        *this = reader.AsString() == "all" ? All() : Of(Layers::Read(reader));
    } else {
        // Elements may be names or numbers: [2, 5] gives 4 | 32 = 36, and an empty list gives no
        // layers.
        bits = 0;
        for (size_t i = 0; i < reader.Size(); ++i)
            bits |= Of(Layers::Read(reader.Element(i))).bits;
    }
}

void LayerMask::Write(Writer& writer) const {
    writer.SetUnsigned(bits);
}

} // namespace Engine
