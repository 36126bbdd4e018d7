#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Reader;
class Writer;

/// The 32 layers that physics and cameras sort nodes by. Their names are listed in `config/layers`.
namespace Layers {

constexpr int Count = 32;
constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;
constexpr int UI = 5;

std::optional<int> Find(std::string_view name);
/// Throws when there is no such layer.
int Index(std::string_view name);
/// Empty for a layer without a name.
std::string Name(int layer);
/// A layer's name or number.
int Read(const Reader& reader);

} // namespace Layers

/// A set of layers. In JSON: a list of names, "all", or the bits as a number.
struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask Of(int layer) { return {1u << layer}; }
    static LayerMask Named(std::string_view name) { return Of(Layers::Index(name)); }

    constexpr bool Contains(int layer) const { return (bits >> layer & 1u) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {bits | other.bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return {bits & other.bits}; }
    constexpr LayerMask operator~() const { return {~bits}; }
    bool operator==(const LayerMask&) const = default;

    void Read(const Reader& reader);
    void Write(Writer& writer) const;
};

} // namespace Engine
