/*
 * Builds collision shapes and answers where they are and which triangles they have near a region.
 * A shape holds a Bullet convex, a shared triangle tree or terrain, and the queries go by
 * whichever is set; one with none of them has a single point as bounds and no triangles. Poses are
 * passed in by the caller, so a shape knows nothing of its place in the world.
 */
#include "engine/physics/world/Shape.h"

#include "engine/scene/TerrainData.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>

namespace Engine::Simulation {
namespace {

/// Nodes are scaled to zero by tweens; their shapes stay this large.
constexpr float MinExtent = 1e-3f;
/// Boxes and hulls have corners rounded by this much, which keeps shallow contacts on the fast path.
constexpr double MaxRounding = 0.02;
/// Heights can be edited at any time, so the terrain's bounds reach this far beyond them.
constexpr double TerrainHeadroom = 100;

// A negative scale swaps the two ends, and joining them as points restores the order: -1 to 3
// scaled by -2 becomes -6 to 2.
Box Scaled(const Box& box, const btVector3& scale) {
    return Box{box.min * scale, box.min * scale}.Joined({box.max * scale, box.max * scale});
}

} // namespace

TriangleTree::TriangleTree(std::span<const Vector3> positions, std::span<const std::uint32_t> indices) {
    const auto corner = [&](std::size_t index) { return ToBullet(positions[indices[index]]); };
    // One or two indices left over at the end are ignored.
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3)
        _triangles.addTriangle(corner(first), corner(first + 1), corner(first + 2));
    // Bullet's shape builds its tree from the triangles present now and keeps a pointer to them,
    // so they must all be added first and must live as long as the tree.
    _tree = std::make_unique<btBvhTriangleMeshShape>(&_triangles, true);
}

Shape::Shape(std::unique_ptr<btConvexShape> convex) : _convex(std::move(convex)) {
    const btVector3 size = BoundsAt(btTransform::getIdentity()).Size();
    // Half the smallest extent: a cuboid of 2 by 1 by 4 has a thickness of 0.5.
    _thickness = size[size.minAxis()] / 2;
}

Shape Shape::Cuboid(Vector3 size) {
    // Mirrored sizes are made positive, and flat ones get a little depth.
    const btVector3 half = ToBullet(glm::max(glm::abs(size) / 2.0f, MinExtent));
    auto box = std::make_unique<btBoxShape>(half);
    // A box's margin lies within its size, so a thin box needs a smaller one to keep a core: a
    // smallest half extent of 0.04 gives 0.01, and one of 0.5 gives the full 0.02.
    box->setMargin(std::min(MaxRounding, half[half.minAxis()] / 4));
    return Shape(std::move(box));
}

Shape Shape::Sphere(float radius) {
    return Shape(std::make_unique<btSphereShape>(std::max(radius, MinExtent)));
}

bool Shape::ResizeSphere(float radius) {
    // False tells the caller that nothing was changed because this is not a sphere.
    if (!_convex || _convex->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
    radius = std::max(radius, MinExtent);
    static_cast<btSphereShape&>(*_convex).setUnscaledRadius(radius);
    // Only the constructor measures the thickness, so resizing in place has to set it as well.
    _thickness = radius;
    return true;
}

Shape Shape::Capsule(float radius, float length, int axis) {
    radius = std::max(radius, MinExtent);
    // Bullet's length is the straight part between the caps; when next to nothing of it is left, a
    // sphere is the same solid.
    if (length < MinExtent) return Sphere(radius);
    if (axis == 0) return Shape(std::make_unique<btCapsuleShapeX>(radius, length));
    if (axis == 1) return Shape(std::make_unique<btCapsuleShape>(radius, length));
    return Shape(std::make_unique<btCapsuleShapeZ>(radius, length));
}

Shape Shape::Hull(std::span<const Vector3> points, Vector3 scale) {
    if (points.empty()) return {};
    auto hull = std::make_unique<btConvexHullShape>();
    // The false puts off working out the bounds at each point; recalcLocalAabb does it once at the
    // end.
    for (const Vector3& point : points)
        hull->addPoint(ToBullet(point * scale), false);
    hull->optimizeConvexHull();
    // Unlike a box's, a hull's margin lies outside its points, so the solid is 0.01 larger all
    // round.
    hull->setMargin(MaxRounding / 2);
    hull->recalcLocalAabb();
    return Shape(std::move(hull));
}

Shape Shape::Surface(std::shared_ptr<const TriangleTree> triangles, Vector3 scale) {
    Shape shape;
    shape._triangles = std::move(triangles);
    // The sign survives, so mirrored meshes stay mirrored, while small sizes are raised because
    // ForEachMeshTriangle divides by the scale: -0.0002 becomes -0.001.
    for (int axis = 0; axis < 3; ++axis)
        shape._scale[axis] = Sign(scale[axis]) * std::max(std::abs(scale[axis]), MinExtent);
    return shape;
}

Shape Shape::Ground(std::shared_ptr<const TerrainData> terrain) {
    Shape shape;
    shape._terrain = std::move(terrain);
    return shape;
}

Box Shape::BoundsAt(const btTransform& pose) const {
    if (_convex) return BoundsOf(*_convex, pose);
    if (_triangles) {
        const Box local{_triangles->Tree().getLocalAabbMin(), _triangles->Tree().getLocalAabbMax()};
        return Scaled(local, _scale).Transformed(pose);
    }
    if (_terrain) {
        const Bounds local = _terrain->LocalBounds();
        // Terrain takes only the origin of its pose and ignores any rotation, as
        // ForEachTerrainTriangle does.
        return Box{ToBullet(local.Min()), ToBullet(local.Max())}
            .Grown({0, TerrainHeadroom, 0})
            .Shifted(pose.getOrigin());
    }
    return {pose.getOrigin(), pose.getOrigin()};
}

void Shape::ForEachTriangle(const btTransform& pose, const Box& region, TriangleVisitor visit) const {
    if (_triangles) ForEachMeshTriangle(pose, region, visit);
    if (_terrain) ForEachTerrainTriangle(pose.getOrigin(), region, visit);
}

void Shape::ForEachMeshTriangle(const btTransform& pose, const Box& region, TriangleVisitor visit) const {
    struct Callback : btTriangleCallback {
        Callback(const btTransform& pose, TriangleVisitor visit) : toWorld(pose), visitor(visit) {}
        void processTriangle(btVector3* corners, int, int) override {
            visitor(toWorld(corners[0]), toWorld(corners[1]), toWorld(corners[2]));
        }
        btTransform toWorld;
        TriangleVisitor visitor;
    };
    // Scale and rotation go into one basis, so each corner is taken from mesh units to the world
    // in a single step.
    Callback callback(btTransform(pose.getBasis().scaled(_scale), pose.getOrigin()), visit);
    // The tree is in unscaled mesh units, so the region is taken back through the pose and then
    // divided by the scale: at scale 2, 0 to 4 becomes 0 to 2. Shapes of different scale can thus
    // share one tree.
    const Box local = Scaled(region.Transformed(pose.inverse()), btVector3(1, 1, 1) / _scale);
    _triangles->Tree().processAllTriangles(&callback, local.min, local.max);
}

void Shape::ForEachTerrainTriangle(const btVector3& origin, const Box& region, TriangleVisitor visit) const {
    const Vector3 min = FromBullet(region.min - origin);
    const Vector3 max = FromBullet(region.max - origin);
    // The first and last cells are both included, so a region within one cell still visits it.
    const Vector2Int first = _terrain->CellAt(min.x, min.z);
    const Vector2Int last = _terrain->CellAt(max.x, max.z);
    for (int row = first.y; row <= last.y; ++row) {
        for (int column = first.x; column <= last.x; ++column) {
            for (const auto& [a, b, c] : _terrain->CellTriangles(column, row)) {
                // The cells were chosen by x and z alone; this drops triangles wholly above or
                // below the region.
                if (std::max({a.y, b.y, c.y}) < min.y || std::min({a.y, b.y, c.y}) > max.y) continue;
                visit(origin + ToBullet(a), origin + ToBullet(b), origin + ToBullet(c));
            }
        }
    }
}

Box BoundsOf(const btConvexShape& convex, const btTransform& pose) {
    Box bounds;
    // The box includes the convex's margin, so it encloses the rounded solid and not just its
    // core.
    convex.getAabb(pose, bounds.min, bounds.max);
    return bounds;
}

} // namespace Engine::Simulation
