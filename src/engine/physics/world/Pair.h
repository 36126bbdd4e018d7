#pragma once

#include "engine/physics/world/Fixture.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace Engine::Simulation {

/// Solids nearer than this are in contact.
inline constexpr double ContactDistance = 0.02;

/// Two fixtures whose bounds overlap. The shape of `a` is convex, and normals point towards it.
struct Pair {
    Fixture* a = nullptr;
    Fixture* b = nullptr;
    std::uint64_t key = 0;
    bool isTrigger = false;
    btPersistentManifold manifold;
    btVector3 relativeVelocity = Zero; ///< Of b as seen from a, before the solver.

    bool isTouching = false;
    bool isReported = false; ///< Its entry has been announced and its exit has not.
    bool isStale = true;
    bool isSolved = false;
    int checksApart = 2; ///< How many times in a row a trigger pair has been found apart, up to 2.

    void UpdateContacts();
    void UpdateOverlap();
    /// Notes the relative velocity and limits how fast the solver pushes the two apart.
    void PrepareForSolver(double correctionRate);
};

} // namespace Engine::Simulation
