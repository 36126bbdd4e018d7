#pragma once

#include "engine/core/Math.h"

#include <array>
#include <optional>

namespace Engine {

/// An upright rectangle; (x, y) is its corner with the least coordinates.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {XMax(), YMax()}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return PointAt({0.5f, 0.5f}); }
    /// (0, 0) is Min and (1, 1) is Max.
    Vector2 PointAt(Vector2 normalized) const { return Min() + Size() * normalized; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    /// Includes the least edges and excludes the greatest.
    bool Contains(Vector2 point) const;
    bool Overlaps(const Rect& other) const;
    /// Empty when the two do not overlap.
    Rect Intersection(const Rect& other) const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

/// A half-line whose direction has length 1.
struct Ray {
    Vector3 origin = VectorZero;
    Vector3 direction = Axis::Forward;

    Ray() = default;
    Ray(Vector3 from, Vector3 towards) : origin(from), direction(Normalized(towards)) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// An axis-aligned box.
struct Bounds {
    Vector3 center = VectorZero;
    Vector3 extents = VectorZero; ///< Half the size.

    static Bounds FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    static Bounds FromSize(Vector3 center, Vector3 size) { return {center, size * 0.5f}; }

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    std::array<Vector3, 8> Corners() const;
    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& other) const;
    Vector3 ClosestPoint(Vector3 point) const;
    float SqrDistance(Vector3 point) const;
    /// The distance at which the ray enters; 0 when it starts inside.
    std::optional<float> Raycast(const Ray& ray) const;
    /// The smallest axis-aligned box around this one after the transformation.
    Bounds Transformed(const Matrix4& matrix) const;

    void Encapsulate(Vector3 point);
    void Encapsulate(const Bounds& other);
    /// Adds `amount` to the size, half of it on each side.
    void Expand(float amount) { extents += amount * 0.5f; }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

/// The points p with Dot(normal, p) + distance = 0.
struct Plane {
    Vector3 normal = Axis::Up;
    float distance = 0;

    static Plane Through(Vector3 point, Vector3 normal);

    /// Positive on the side that the normal points to.
    float SignedDistance(Vector3 point) const { return Dot(normal, point) + distance; }
    Vector3 ClosestPoint(Vector3 point) const { return point - normal * SignedDistance(point); }
    /// The distance along the ray to the plane, if the ray meets it.
    std::optional<float> Raycast(const Ray& ray) const;
};

/// What a camera sees, as six planes facing inward. The tests may accept a shape just outside a corner.
struct Frustum {
    std::array<Plane, 6> planes;

    /// From a matrix that leads to OpenGL's clip space.
    static Frustum FromMatrix(const Matrix4& viewProjection);

    bool Intersects(const Bounds& bounds) const;
    /// Whether the whole box is inside.
    bool Contains(const Bounds& bounds) const;
    bool Intersects(Vector3 center, float radius) const;
    /// Whether the box, moved along `sweep` by any share of it, can be inside.
    bool Intersects(const Bounds& bounds, Vector3 sweep) const;
};

} // namespace Engine
