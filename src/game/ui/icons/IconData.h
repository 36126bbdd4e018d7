#pragma once

#include <string>

namespace Engine {
class Fields;
}

namespace Vostrelin {

/// One unit, a heap, a large pack.
enum class IconTier { Single, Pile, Bundle };

struct IconData {
    std::string Id;
    IconTier Tier = IconTier::Single;

    static IconData None() { return {}; }
    bool IsValid() const { return !Id.empty(); }
    bool operator==(const IconData&) const = default;
    /// `{"Id": "coins", "Tier": "Pile"}`.
    void Describe(Engine::Fields& f);
};

} // namespace Vostrelin
