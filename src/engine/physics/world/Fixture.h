#pragma once

#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/world/Body.h"
#include "engine/physics/world/Narrowphase.h"

#include <cstdint>
#include <vector>

struct btDbvtNode;

namespace Engine {
class Collider;
}

namespace Engine::Simulation {

/// The simulated side of a Collider. Each is its own entry in the broad phase, even when several share a body, so
/// that layers, materials, ignored pairs, sweeps and events all work collider by collider.
struct Fixture {
    explicit Fixture(Collider* component) : owner(component) {}

    Collider* owner;
    Body* body = nullptr;
    Shape shape;
    btTransform local = btTransform::getIdentity(); ///< Relative to the body; the world pose when there is none.
    btTransform pose = btTransform::getIdentity();
    PhysicsMaterial material;
    int layer = 0;
    /// Fixtures of two different realms never meet; those of realm 0 meet every realm.
    int realm = 0;
    bool isTrigger = false;
    bool isCharacter = false;

    /// Given out in order of first use. Pairs are sorted by it, never by address, so that runs repeat exactly.
    std::uint32_t id = 0;
    std::vector<std::uint32_t> ignored;

    btDbvtNode* leaf = nullptr; ///< Null outside the world.
    Box bounds;                 ///< Covers the whole of `motion`.
    btVector3 motion = Zero;    ///< During a step.
    bool hasMoved = false;      ///< Since its pairs were last brought up to date.

    bool IsDynamic() const { return body && body->IsDynamic(); }
    /// Two fixtures meet only if one of them roams.
    bool Roams() const { return body || isCharacter; }
    bool IsDetectable() const { return !body || body->detectsCollisions; }
    PlacedShape Placed() const { return {shape, pose}; }
    /// Only for a convex shape.
    Solid AsSolid() const { return {*shape.Convex(), pose}; }
};

} // namespace Engine::Simulation
