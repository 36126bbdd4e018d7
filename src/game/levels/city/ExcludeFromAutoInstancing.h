#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The kind of component that keeps its object, and everything under it, out of a level's automatic instancing.
class IExcludedFromAutoInstancing {
public:
    virtual ~IExcludedFromAutoInstancing() = default;
};

/// Marks something that moves, or that wants to stay an ordinary object, so that the instancer leaves it be.
class ExcludeFromAutoInstancing final : public Component, public IExcludedFromAutoInstancing {
public:
    /// Marks the node unless it or a parent of it, active or not, already carries a mark of the kind.
    static void Mark(Node& node);
};

} // namespace Vostrelin
