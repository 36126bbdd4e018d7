#pragma once

#include "engine/physics/world/Shape.h"

#include <optional>

// Exact tests between a convex solid and any shape.
namespace Engine::Simulation {

struct Solid {
    const btConvexShape& convex;
    btTransform pose;
};

struct PlacedShape {
    const Shape& shape;
    btTransform pose;
};

/// Where a solid is nearest to a shape, or deepest in it.
struct Separation {
    btVector3 point;  ///< On the shape.
    btVector3 normal; ///< Out of the shape, towards the solid.
    double distance;  ///< Negative when they overlap.
};

struct SweepHit {
    btVector3 point;
    btVector3 normal;
    double fraction; ///< Of the motion.
    bool startedInside = false;
};

/// Visits every place where the two are nearer than `maxDistance`.
void FindContacts(const Solid& solid, const PlacedShape& target, double maxDistance,
                  FunctionRef<void(const Separation&)> visit);
/// The nearest or deepest of those places.
std::optional<Separation> FindSeparation(const Solid& solid, const PlacedShape& target, double maxDistance);
bool Overlaps(const Solid& solid, const PlacedShape& target);

/// The first touch of a solid that moves without turning. An overlap at the start is a hit at fraction 0.
std::optional<SweepHit> Sweep(const Solid& solid, const btVector3& motion, const PlacedShape& target);
/// Whether `Sweep` would find a touch, which it tells sooner: it stops at the first that it finds.
bool Touches(const Solid& solid, const btVector3& motion, const PlacedShape& target);
/// The first touch that stops the motion: one that it would take the solid more than `tolerance` beyond.
/// So a solid can slide along, or leave, a surface that it already touches.
std::optional<SweepHit> SweepBlocking(const Solid& solid, const btVector3& motion, const PlacedShape& target,
                                      double tolerance);
/// A ray misses a solid that it starts in, and the terrain from below.
std::optional<SweepHit> CastRay(const btVector3& from, const btVector3& motion, const PlacedShape& target);

/// The fractions of `motion` between which a point that leaves `from` is inside the box.
std::optional<std::pair<double, double>> ClipToBox(const btVector3& from, const btVector3& motion, const Box& box);

} // namespace Engine::Simulation
