/*
 * Tests one convex solid, or a ray, against a target that is a convex shape, a triangle mesh or
 * terrain. Convex targets go straight to Bullet's solvers, while surfaces are walked triangle by
 * triangle near the solid, with each triangle wrapped as a solid so that the same routines serve
 * it. Contacts come from FindContacts, and the sweeps share SweepAny, which moves the solid
 * forward through Advance and leaves the walk along a surface to FirstAlong. Nothing is kept
 * between calls.
 */
#include "engine/physics/world/Narrowphase.h"

#include "engine/scene/TerrainData.h"

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace Engine::Simulation {
namespace {

// Lengths and dot products below this count as zero, so that nothing is divided by them.
constexpr double Epsilon = 1e-9;
/// A sweep has arrived when this little distance is left.
constexpr double TouchDistance = 1e-4;
// Bounds the loop in Advance; a solid still closing in after this many steps counts as having
// arrived.
constexpr int MaxAdvances = 32;
/// Long sweeps over a surface go in stretches, so that each looks at few triangles and the first hit ends the search.
constexpr double StretchLength = 16;
/// The terrain pushes out whatever is at most this far below it.
constexpr double TerrainDepth = 4;
// A cosine: contact normals within about 0.8 degrees of the triangle's own count as lying on its
// face.
constexpr double FaceAlignment = 0.9999;
// An edge contact must stand this far above the plane of the deepest face contact to be reported
// beside it.
constexpr double SeamHeight = 0.01;

/// One triangle of a surface as a solid, relative to its first corner for precision.
class Triangle {
public:
    // The shape starts at the origin and the corner goes into the pose, so coordinates far from
    // the world's origin do not eat up the digits of the edges.
    Triangle(const btVector3& a, const btVector3& b, const btVector3& c) : _shape(Zero, b - a, c - a), _corner(a) {
        // Bullet gives shapes a margin by default; without one, distances are measured to the
        // triangle itself.
        _shape.setMargin(0);
        const btVector3 cross = (b - a).cross(c - a);
        // The normal follows the corner order: (0,0,0), (0,0,1), (1,0,0) gives +y. A triangle
        // without area gets a zero normal, which callers check for and skip, because the height
        // and face tests need a unit vector.
        _normal = cross.length2() > Epsilon * Epsilon ? cross.normalized() : Zero;
    }

    // The solid refers to this triangle's shape, so it must not outlive the triangle.
    Solid AsSolid() const { return {_shape, Translation(_corner)}; }
    const btVector3& Normal() const { return _normal; }
    // Signed: positive on the side the normal points to, negative behind it.
    double HeightOf(const btVector3& point) const { return (point - _corner).dot(_normal); }

private:
    btTriangleShape _shape;
    btVector3 _corner;
    btVector3 _normal;
};

// The farthest point of the solid in a world direction, which must have unit length because the
// margin is added along it.
btVector3 Support(const Solid& solid, const btVector3& direction) {
    // A vector times the basis applies the inverse rotation, which brings the direction into the
    // solid's own space.
    const btVector3 core = solid.convex.localGetSupportingVertexWithoutMargin(direction * solid.pose.getBasis());
    return solid.pose(core) + direction * solid.convex.getMargin();
}

/// Bullet's solids are a core with a rounded margin. Nothing when even the cores overlap.
std::optional<Separation> SeparateCores(const Solid& a, const Solid& b) {
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = b.pose.getOrigin() - a.pose.getOrigin();
    // Distance works on the cores alone and fails once they meet, so overlaps confined to the
    // margins are still measured here without the penetration solver.
    if (!btGjkEpaSolver2::Distance(&a.convex, a.pose, &b.convex, b.pose, guess, result)) return std::nullopt;
    const btVector3 gap = result.witnesses[0] - result.witnesses[1];
    const double distance = gap.length();
    // A gap this short is mostly rounding error and gives no dependable normal, so it counts as
    // overlapping cores.
    if (distance < TouchDistance / 10) return std::nullopt;
    const btVector3 normal = gap / distance;
    // The point moves from b's core out to its rounded surface, and both margins come off the
    // distance. With margins of 0.02 each, cores 0.05 apart are 0.01 apart, and cores 0.03 apart
    // overlap by 0.01.
    return Separation{result.witnesses[1] + normal * b.convex.getMargin(), normal,
                      distance - a.convex.getMargin() - b.convex.getMargin()};
}

Separation Separate(const Solid& a, const Solid& b) {
    // The penetration solver runs only when the cores overlap, or nearly so.
    if (const auto shallow = SeparateCores(a, b)) return *shallow;
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = b.pose.getOrigin() - a.pose.getOrigin();
    if (btGjkEpaSolver2::Penetration(&a.convex, a.pose, &b.convex, b.pose, guess, result)) {
        // Leads from a's deepest point to b's surface, the way a has to move to get out, so the
        // normal points towards a as it does for shallow contacts.
        const btVector3 push = result.witnesses[1] - result.witnesses[0];
        if (push.length() > Epsilon) return {result.witnesses[1], push.normalized(), -push.length()};
    }
    // With no usable direction from either solver, the answer is a touch with an upward normal, so
    // callers still receive a unit vector.
    return {a.pose.getOrigin(), {0, 1, 0}, 0};
}

/// A contact on a seam between two triangles takes the face's normal, or whatever slides over it would trip.
std::optional<Separation> SeparateFromGround(const Solid& solid, const Triangle& triangle, double maxDistance) {
    const btVector3& up = triangle.Normal();
    const btVector3 lowest = Support(solid, -up);
    // Measured against the triangle's endless plane, so it only rules triangles out cheaply;
    // whether the solid is near the triangle itself is settled below.
    const double height = triangle.HeightOf(lowest);
    if (height > maxDistance) return std::nullopt;
    const auto near = SeparateCores(solid, triangle.AsSolid());
    if (!near || near->normal.dot(up) < 0) {
        // The solid is on the underside, or past a rim, without touching.
        if (near && near->distance > 0) return std::nullopt;
        // The solid has sunk through, so it is measured against the plane and pushed up along the
        // face normal. With its lowest point 0.3 below, the contact lies 0.3 above that point and
        // has distance -0.3.
        return Separation{lowest - up * height, up, height};
    }
    if (near->distance > maxDistance) return std::nullopt;
    return Separation{near->point, up, near->distance};
}

/// For a solid wholly below the terrain, which no triangle touches.
std::optional<Separation> SeparateBuried(const Solid& solid, const TerrainData& terrain, const btVector3& origin) {
    // Only the origin is subtracted, because terrain is placed without rotation.
    const Vector3 center = FromBullet(solid.pose.getOrigin() - origin);
    if (!terrain.Area().Contains({center.x, center.z})) return std::nullopt;
    const double depth = terrain.HeightAt(center.x, center.z) - center.y;
    // A centre at or above the surface is left to the triangle tests.
    if (depth <= 0 || depth > TerrainDepth) return std::nullopt;
    const btVector3 up = ToBullet(terrain.NormalAt(center.x, center.z));
    const btVector3 lowest = Support(solid, -up);
    // Treats the ground over the centre as a plane, on which a vertical depth counts as depth
    // times up.y. A sphere of radius 0.5 with its centre 1 below flat ground gets -0.5 - 1 = -1.5,
    // and its contact lands on the surface.
    const double height = (lowest - solid.pose.getOrigin()).dot(up) - depth * up.y();
    return Separation{lowest - up * height, up, height};
}

/// Two boxes get a whole patch of contacts at once, so that stacks stand still. False when they do not overlap.
bool FindBoxContacts(const Solid& a, const Solid& b, FunctionRef<void(const Separation&)> visit) {
    // The casts to btBoxShape below depend on this check.
    if (a.convex.getShapeType() != BOX_SHAPE_PROXYTYPE || b.convex.getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    struct Result : btDiscreteCollisionDetectorInterface::Result {
        explicit Result(FunctionRef<void(const Separation&)> visit) : visitor(visit) {}
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3& normal, const btVector3& point, btScalar distance) override {
            found = true;
            // Bullet reports the point on the second box and the normal towards the first, which
            // is what Separation asks for.
            visitor({point, normal, distance});
        }
        FunctionRef<void(const Separation&)> visitor;
        bool found = false;
    };
    Result result(visit);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = a.pose;
    input.m_transformB = b.pose;
    btBoxBoxDetector(static_cast<const btBoxShape*>(&a.convex), static_cast<const btBoxShape*>(&b.convex))
        .getClosestPoints(input, result, nullptr);
    return result.found;
}

/// Conservative advancement: the distance between convex solids is convex along a line, so it never overshoots.
std::optional<SweepHit> Advance(const Solid& solid, const btVector3& motion, const Solid& target, bool needsNormal) {
    // If the cores overlap at the start and no normal is asked for, this is returned with the
    // solid's origin as its point and a zero normal, so callers must not rely on the normal then.
    SweepHit hit{solid.pose.getOrigin(), Zero, 0};
    for (int advance = 0; advance < MaxAdvances; ++advance) {
        const Solid moved{solid.convex, Moved(solid.pose, motion * hit.fraction)};
        auto gap = SeparateCores(moved, target);
        // The last step closed the gap entirely. The fraction is already up to date, and the point
        // and normal of the step before still describe the touch.
        if (!gap && advance > 0) return hit;
        // Reached only at the start of the motion; the normal then has to come from the
        // penetration solver.
        if (!gap && needsNormal) gap = Separate(moved, target);
        hit.startedInside = advance == 0 && (!gap || gap->distance < 0);
        if (!gap) return hit;
        hit.point = gap->point;
        hit.normal = gap->normal;
        if (gap->distance < TouchDistance) return hit;
        const double closing = -motion.dot(gap->normal);
        // The solid moves along the target or away from it. Since the distance is convex along the
        // path, it cannot shrink later, so this is a miss.
        if (closing < Epsilon) return std::nullopt;
        // The solid can safely cover the gap at its closing rate. With a gap of 4 to a flat face
        // and a motion of 10 straight at it, the fraction becomes 0.4 and the next round finds the
        // touch.
        hit.fraction += gap->distance / closing;
        if (hit.fraction > 1) return std::nullopt;
    }
    return hit;
}

/// Whether the solid stays more than `gap` to one side of the triangle's plane throughout.
bool ClearsPlane(const Solid& solid, const btVector3& motion, const Triangle& triangle, double gap) {
    // Height changes evenly along the motion, so its extremes are at the two ends. A lowest point
    // at 2 with a rise of -1.5 gets down to 0.5. A negative gap lets the solid dip that far
    // through the plane and still count as clear.
    const double rise = motion.dot(triangle.Normal());
    return triangle.HeightOf(Support(solid, -triangle.Normal())) + std::min(rise, 0.0) > gap ||
           triangle.HeightOf(Support(solid, triangle.Normal())) + std::max(rise, 0.0) < -gap;
}

/// What a sweep asks of a surface's triangles: the earliest hit, or only whether there is any.
enum class Seek { Earliest, Any };

/// The earliest hit that `test` finds among a surface's triangles along the path of `bounds`, or for `Seek::Any` the
/// first that it finds: there is one exactly when there is an earliest, and the triangles after it go untested.
template <class Test>
std::optional<SweepHit> FirstAlong(const Box& bounds, const btVector3& motion, const PlacedShape& surface, Test test,
                                   Seek seek = Seek::Earliest) {
    // Growing the surface's bounds by half the solid's size lets the solid be treated as a point,
    // its centre, when the path is clipped.
    const Box reach = surface.shape.BoundsAt(surface.pose).Grown(bounds.Size() / 2).Grown(TouchDistance);
    const auto span = ClipToBox(bounds.Center(), motion, reach);
    if (!span) return std::nullopt;
    const auto [enter, leave] = *span;
    // A motion of 40 that lies wholly within reach gives 1 + 2 = 3 stretches of about 13.3 each.
    const int stretches = 1 + static_cast<int>(motion.length() * (leave - enter) / StretchLength);
    const double share = (leave - enter) / stretches;
    std::optional<SweepHit> first;
    for (int stretch = 0; stretch < stretches; ++stretch) {
        const double start = enter + share * stretch;
        // A hit may lie beyond the stretch that found it, since a large triangle reaches into
        // later ones. The search ends only when the hit is no later than the start of the next
        // stretch.
        if (first && (seek == Seek::Any || first->fraction <= start)) break;
        // The extra margin keeps triangles right on the border between stretches from being lost
        // to rounding.
        const Box region = bounds.Shifted(motion * start).Swept(motion * share).Grown(TouchDistance * 10);
        surface.shape.ForEachTriangle(surface.pose, region,
                                      [&](const btVector3& a, const btVector3& b, const btVector3& c) {
                                          // The visitor cannot stop the walk, so the remaining
                                          // triangles are passed over here.
                                          if (first && seek == Seek::Any) return;
                                          const std::optional<SweepHit> hit = test(a, b, c);
                                          if (hit && (!first || hit->fraction < first->fraction)) first = hit;
                                      });
    }
    return first;
}

std::optional<SweepHit> SweepAny(const Solid& solid, const btVector3& motion, const PlacedShape& target,
                                 std::optional<double> tolerance, Seek seek = Seek::Earliest) {
    const auto counts = [&](const std::optional<SweepHit>& hit) {
        // What counts is how far the rest of the motion would go into the surface. A motion of 1
        // straight in that hits at 0.9 has 0.1 left, which blocks at a tolerance of 0.05 but not
        // at 0.2.
        return hit && (!tolerance || -motion.dot(hit->normal) * (1 - hit->fraction) > *tolerance);
    };
    if (const btConvexShape* convex = target.shape.Convex()) {
        // With a tolerance the normal decides whether the hit counts, so even a start deep inside
        // needs one.
        const auto hit = Advance(solid, motion, {*convex, target.pose}, tolerance.has_value());
        return counts(hit) ? hit : std::nullopt;
    }
    // Advance reports a touch from TouchDistance away, so the plane test must not discard anything
    // nearer. With a tolerance, planes that would be entered less deeply than that are dropped
    // before the costlier solver runs.
    const double gap = tolerance ? -*tolerance : TouchDistance;
    const bool takesFaceNormal = tolerance && target.shape.Terrain();
    const auto test = [&](const btVector3& a, const btVector3& b, const btVector3& c) -> std::optional<SweepHit> {
        const Triangle triangle(a, b, c);
        if (triangle.Normal().isZero() || ClearsPlane(solid, motion, triangle, gap)) return std::nullopt;
        // Even the whole motion would not go deep enough through this face. This also drops faces
        // that the solid slides along or leaves.
        if (takesFaceNormal && -motion.dot(triangle.Normal()) <= *tolerance) return std::nullopt;
        auto hit = Advance(solid, motion, triangle.AsSolid(), tolerance && !takesFaceNormal);
        // As with terrain contacts, the face's normal stands in for that of an edge, so seams do
        // not stop a sliding solid.
        if (hit && takesFaceNormal) hit->normal = triangle.Normal();
        return counts(hit) ? hit : std::nullopt;
    };
    return FirstAlong(BoundsOf(solid.convex, solid.pose), motion, target, test, seek);
}

/// Möller and Trumbore's test, with a little slack so that no ray slips through a seam.
std::optional<SweepHit> CastRayAtTriangle(const btVector3& from, const btVector3& motion, const btVector3& a,
                                          const btVector3& b, const btVector3& c, bool frontOnly) {
    const btVector3 ab = b - a, ac = c - a, toStart = from - a;
    const btVector3 cross = ab.cross(ac);
    const double facing = -motion.dot(cross);
    // Rays parallel to the plane have no single crossing. Facing is negative when the ray comes
    // from behind.
    if (std::abs(facing) < Epsilon || (frontOnly && facing < 0)) return std::nullopt;
    const btVector3 moment = toStart.cross(motion);
    // From a height of 5 with a motion of 10 straight down, this is 5 / 10 = 0.5.
    const double fraction = toStart.dot(cross) / facing;
    // u and v are the weights of corners b and c at the crossing; the point is inside when neither
    // is negative and their sum is at most 1.
    const double u = ac.dot(moment) / facing;
    const double v = -ab.dot(moment) / facing;
    constexpr double Slack = 1e-7;
    if (fraction < 0 || fraction > 1 || u < -Slack || v < -Slack || u + v > 1 + Slack) return std::nullopt;
    // The normal is turned towards the ray's start, so a mesh hit from behind also reports one
    // that opposes the motion.
    return SweepHit{from + motion * fraction, cross.normalized() * (facing > 0 ? 1 : -1), fraction};
}

} // namespace

void FindContacts(const Solid& solid, const PlacedShape& target, double maxDistance,
                  FunctionRef<void(const Separation&)> visit) {
    const auto report = [&](const std::optional<Separation>& separation) {
        if (separation && separation->distance <= maxDistance) visit(*separation);
    };
    if (const btConvexShape* convex = target.shape.Convex()) {
        const Solid other{*convex, target.pose};
        // The box test finds only overlaps, so boxes that are merely near fall back to the single
        // closest point.
        if (!FindBoxContacts(solid, other, visit)) report(Separate(solid, other));
        return;
    }
    const Box region = BoundsOf(solid.convex, solid.pose).Grown(maxDistance);
    const auto forEachTriangle = [&](FunctionRef<void(const Triangle&)> test) {
        target.shape.ForEachTriangle(target.pose, region,
                                     [&](const btVector3& a, const btVector3& b, const btVector3& c) {
                                         // Triangles without area are dropped here, so the tests
                                         // below can count on a unit normal.
                                         if (const Triangle triangle(a, b, c); !triangle.Normal().isZero())
                                             test(triangle);
                                     });
    };
    if (const TerrainData* terrain = target.shape.Terrain()) {
        forEachTriangle([&](const Triangle& triangle) { report(SeparateFromGround(solid, triangle, maxDistance)); });
        return report(SeparateBuried(solid, *terrain, target.pose.getOrigin()));
    }

    // An edge that does not rise above a face which the solid touches is only a seam.
    std::optional<Separation> face, edge;
    // Face contacts are reported at once, but edges wait until every triangle has been seen, since
    // the face that makes one a seam may come later.
    forEachTriangle([&](const Triangle& triangle) {
        const Separation contact = Separate(solid, triangle.AsSolid());
        if (contact.distance > maxDistance) return;
        // Either sign is accepted, because a mesh can be touched from both sides.
        const bool onFace = std::abs(contact.normal.dot(triangle.Normal())) > FaceAlignment;
        if (onFace) visit(contact);
        if (auto& deepest = onFace ? face : edge; !deepest || contact.distance < deepest->distance) deepest = contact;
    });
    // At most one edge contact is reported, the deepest. An edge level with the face contact is
    // dropped, while a ridge 0.05 above it is kept.
    if (edge && (!face || (edge->point - face->point).dot(face->normal) > SeamHeight)) visit(*edge);
}

std::optional<Separation> FindSeparation(const Solid& solid, const PlacedShape& target, double maxDistance) {
    std::optional<Separation> least;
    FindContacts(solid, target, maxDistance, [&](const Separation& separation) {
        if (!least || separation.distance < least->distance) least = separation;
    });
    return least;
}

bool Overlaps(const Solid& solid, const PlacedShape& target) {
    // With no motion, Advance accepts only a gap below TouchDistance at the start, so solids that
    // barely touch also count as overlapping.
    return Touches(solid, Zero, target);
}

bool Touches(const Solid& solid, const btVector3& motion, const PlacedShape& target) {
    return SweepAny(solid, motion, target, std::nullopt, Seek::Any).has_value();
}

std::optional<SweepHit> Sweep(const Solid& solid, const btVector3& motion, const PlacedShape& target) {
    return SweepAny(solid, motion, target, std::nullopt);
}

std::optional<SweepHit> SweepBlocking(const Solid& solid, const btVector3& motion, const PlacedShape& target,
                                      double tolerance) {
    return SweepAny(solid, motion, target, tolerance);
}

std::optional<SweepHit> CastRay(const btVector3& from, const btVector3& motion, const PlacedShape& target) {
    if (!target.shape.Convex()) {
        const bool frontOnly = target.shape.Terrain() != nullptr;
        // The ray is a box without size, so FirstAlong clips and splits it like any other sweep.
        return FirstAlong({from, from}, motion, target,
                          [&](const btVector3& a, const btVector3& b, const btVector3& c) {
                              return CastRayAtTriangle(from, motion, a, b, c, frontOnly);
                          });
    }
    // A sphere of radius zero turns the ray into a sweep, which stops within TouchDistance of the
    // surface.
    const btSphereShape point(0);
    const auto hit = Sweep({point, Translation(from)}, motion, target);
    // The last condition drops a ray that starts right at the surface and heads away from it.
    return hit && !hit->startedInside && motion.dot(hit->normal) < 0 ? hit : std::nullopt;
}

std::optional<std::pair<double, double>> ClipToBox(const btVector3& from, const btVector3& motion, const Box& box) {
    // Starting from 0 and 1 confines the result to the motion itself.
    double enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        // Without motion along this axis the point stays where it is: either it is between the two
        // sides throughout or it misses the box.
        if (std::abs(motion[axis]) < Epsilon) {
            if (from[axis] < box.min[axis] || from[axis] > box.max[axis]) return std::nullopt;
            continue;
        }
        const double toMin = (box.min[axis] - from[axis]) / motion[axis];
        const double toMax = (box.max[axis] - from[axis]) / motion[axis];
        // From 0 with a motion of 10, sides at 2 and 4 give 0.2 and 0.4. A negative motion meets
        // the max side first, hence the inner min and max.
        enter = std::max(enter, std::min(toMin, toMax));
        leave = std::min(leave, std::max(toMin, toMax));
    }
    // The axes have no common interval. Equal values, as when a corner is grazed, still count as
    // inside.
    if (enter > leave) return std::nullopt;
    return std::pair(enter, leave);
}

} // namespace Engine::Simulation
