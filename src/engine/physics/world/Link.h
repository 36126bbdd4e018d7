#pragma once

#include "engine/physics/world/Body.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <optional>

namespace Engine::Simulation {

/// The simulated side of a Joint. The frames are relative to the bodies' nodes and twist about their x axes.
struct Link {
    Body* a = nullptr;
    Body* b = nullptr;
    btTransform frameInA = btTransform::getIdentity();
    btTransform frameInB = btTransform::getIdentity();
    btVector3 limits = Zero;                                  ///< Radians either way about x, y and z.
    std::optional<btGeneric6DofSpring2Constraint> constraint; ///< Present while the link is in the world.
};

} // namespace Engine::Simulation
