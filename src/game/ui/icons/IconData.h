#pragma once

#include <string>

namespace Vostrelin {

/// One unit, a heap, a large pack.
enum class IconTier { Single, Pile, Bundle };

struct IconData {
    std::string Id;
    IconTier Tier = IconTier::Single;

    static IconData None() { return {}; }
    bool IsValid() const { return !Id.empty(); }
    bool operator==(const IconData&) const = default;
};

} // namespace Vostrelin
