#pragma once

#include "engine/physics/world/Fixture.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace Engine::Simulation {

/// Finds fixtures by their bounds, at a cost that grows with the logarithm of their number.
class FixtureTree {
public:
    using Visitor = FunctionRef<void(Fixture&)>;

    void Insert(Fixture& fixture);
    void Update(Fixture& fixture);
    void Remove(Fixture& fixture);
    /// Visits those whose bounds `box` meets as it moves along `motion`.
    void ForEachAlong(const Box& box, const btVector3& motion, Visitor visit) const;

private:
    btDbvt _tree;
    int _insertsSinceBalancing = 0;
};

} // namespace Engine::Simulation
