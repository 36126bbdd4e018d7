#pragma once

#include "engine/physics/world/BulletMath.h"
#include "engine/physics/world/FunctionRef.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <cstdint>
#include <memory>
#include <span>

namespace Engine {
class TerrainData;
}

namespace Engine::Simulation {

/// A mesh's triangles in a search tree, shared by all the colliders that use the mesh.
class TriangleTree {
public:
    TriangleTree(std::span<const Vector3> positions, std::span<const std::uint32_t> indices);

    const btBvhTriangleMeshShape& Tree() const { return *_tree; }

private:
    btTriangleMesh _triangles;
    std::unique_ptr<btBvhTriangleMeshShape> _tree;
};

/// A collider's geometry at its present scale: one convex solid, or a surface of triangles.
class Shape {
public:
    using TriangleVisitor = FunctionRef<void(const btVector3&, const btVector3&, const btVector3&)>;

    /// No geometry: touches nothing.
    Shape() = default;
    static Shape Cuboid(Vector3 size);
    static Shape Sphere(float radius);
    /// `length` is the distance between the centres of its two ends; `axis` is 0, 1 or 2.
    static Shape Capsule(float radius, float length, int axis);
    static Shape Hull(std::span<const Vector3> points, Vector3 scale);
    static Shape Surface(std::shared_ptr<const TriangleTree> triangles, Vector3 scale);
    static Shape Ground(std::shared_ptr<const TerrainData> terrain);

    /// Gives a ball another radius in place; false, and no change, for any other shape.
    bool ResizeSphere(float radius);

    bool IsEmpty() const { return !_convex && !_triangles && !_terrain; }
    /// Null for a surface.
    const btConvexShape* Convex() const { return _convex.get(); }
    const TerrainData* Terrain() const { return _terrain.get(); }
    Box BoundsAt(const btTransform& pose) const;
    /// Half of the least extent: how far the shape can move in one go without missing anything.
    double Thickness() const { return _thickness; }
    /// Visits, in world space, a surface's triangles that may reach into `region`.
    void ForEachTriangle(const btTransform& pose, const Box& region, TriangleVisitor visit) const;

private:
    explicit Shape(std::unique_ptr<btConvexShape> convex);
    void ForEachMeshTriangle(const btTransform& pose, const Box& region, TriangleVisitor visit) const;
    void ForEachTerrainTriangle(const btVector3& origin, const Box& region, TriangleVisitor visit) const;

    std::unique_ptr<btConvexShape> _convex;
    std::shared_ptr<const TriangleTree> _triangles;
    std::shared_ptr<const TerrainData> _terrain;
    btVector3 _scale{1, 1, 1};
    double _thickness = 0;
};

Box BoundsOf(const btConvexShape& convex, const btTransform& pose);

} // namespace Engine::Simulation
