/*
 * Answers containment, overlap and ray queries for rectangles, boxes, planes and view frustums.
 * Boxes are a centre plus half a size, so many tests compare a distance between centres, or from a
 * plane, with how far the extents reach in that direction.
 */
#include "engine/core/Geometry.h"

#include <algorithm>

namespace Engine {

bool Rect::Contains(Vector2 point) const {
    return point.x >= x && point.x < XMax() && point.y >= y && point.y < YMax();
}

// The comparisons are strict, so rectangles that only share an edge do not overlap.
bool Rect::Overlaps(const Rect& other) const {
    return other.XMax() > x && other.x < XMax() && other.YMax() > y && other.y < YMax();
}

Rect Rect::Intersection(const Rect& other) const {
    const Vector2 min = glm::max(Min(), other.Min());
    // For rectangles that lie apart, the greater corner is raised to `min`, which makes the size 0
    // rather than negative.
    return FromMinMax(min, glm::max(min, glm::min(Max(), other.Max())));
}

std::array<Vector3, 8> Bounds::Corners() const {
    std::array<Vector3, 8> corners;
    // Bits 0, 1 and 2 of i pick the sign on x, y and z: corner 5 lies at +x, -y, +z.
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = center + extents * Vector3{i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1};
    return corners;
}

bool Bounds::Contains(Vector3 point) const {
    return Intersects({point, VectorZero});
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(glm::abs(other.center - center), extents + other.extents));
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
    return glm::clamp(point, Min(), Max());
}
float Bounds::SqrDistance(Vector3 point) const {
    return SqrLength(point - ClosestPoint(point));
}

std::optional<float> Bounds::Raycast(const Ray& ray) const {
    // Each axis narrows the stretch of the ray that is inside the box. Starting at 0 cuts off what
    // lies behind the origin. On an axis with offset 5, extent 1 and direction 1, the stretch
    // becomes 4 to 6.
    float enter = 0, leave = Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float offset = center[axis] - ray.origin[axis];
        // A ray parallel to these two faces never crosses them, so it either misses outright or
        // the axis sets no limit; dividing would be by zero.
        if (ray.direction[axis] == 0) {
            if (std::abs(offset) > extents[axis]) return std::nullopt;
            continue;
        }
        const float middle = offset / ray.direction[axis];
        const float reach = extents[axis] / std::abs(ray.direction[axis]);
        enter = std::max(enter, middle - reach);
        leave = std::min(leave, middle + reach);
    }
    return enter <= leave ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Matrix4& matrix) const {
    Vector3 reach = VectorZero;
    // Absolute values let each axis add its full reach whatever its sign. A quarter turn about z
    // takes extents (2, 1, 0) to (1, 2, 0).
    for (int axis = 0; axis < 3; ++axis)
        reach += glm::abs(Vector3(matrix[axis])) * extents[axis];
    return {MultiplyPoint(matrix, center), reach};
}

void Bounds::Encapsulate(Vector3 point) {
    Encapsulate(Bounds{point, VectorZero});
}

// A default box is a point at the origin, so growing one from there keeps the origin inside; start
// from the first point instead.
void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

Plane Plane::Through(Vector3 point, Vector3 normal) {
    const Vector3 unit = Normalized(normal);
    return {unit, -Dot(unit, point)};
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
    const float approach = Dot(normal, ray.direction);
    if (approach == 0) return std::nullopt;
    // From a signed distance of 3 with an approach of -0.5 the plane is 6 along; a negative result
    // means it lies behind the origin.
    const float along = -SignedDistance(ray.origin) / approach;
    return along >= 0 ? std::optional(along) : std::nullopt;
}

Frustum Frustum::FromMatrix(const Matrix4& viewProjection) {
    // glm indexes by column, so the transpose makes rows reachable. Clip space demands -w <= x <=
    // w, hence the planes w + x >= 0 and w - x >= 0, and likewise for y and z.
    const Matrix4 rows = glm::transpose(viewProjection);
    Frustum frustum;
    for (std::size_t i = 0; i < frustum.planes.size(); ++i) {
        const Vector4 side = rows[3] + rows[static_cast<int>(i / 2)] * (i % 2 == 0 ? 1.0f : -1.0f);
        const float length = Length(Vector3(side));
        // Without unit normals, `SignedDistance` would be scaled and could not be compared with a
        // radius.
        frustum.planes[i] = {Vector3(side) / length, side.w / length};
    }
    return frustum;
}

bool Frustum::Intersects(const Bounds& bounds) const {
    return std::ranges::all_of(planes, [&](const Plane& plane) {
        return plane.SignedDistance(bounds.center) >= -Dot(glm::abs(plane.normal), bounds.extents);
    });
}

bool Frustum::Contains(const Bounds& bounds) const {
    return std::ranges::all_of(planes, [&](const Plane& plane) {
        return plane.SignedDistance(bounds.center) >= Dot(glm::abs(plane.normal), bounds.extents);
    });
}

bool Frustum::Intersects(const Bounds& bounds, Vector3 sweep) const {
    return std::ranges::all_of(planes, [&](const Plane& plane) {
        // Only movement along the inward normal helps against this plane, and the floor of 0
        // stands for the box before it moves.
        return plane.SignedDistance(bounds.center) + std::max(Dot(plane.normal, sweep), 0.0f) >=
               -Dot(glm::abs(plane.normal), bounds.extents);
    });
}

bool Frustum::Intersects(Vector3 center, float radius) const {
    return std::ranges::all_of(planes, [&](const Plane& plane) { return plane.SignedDistance(center) >= -radius; });
}

} // namespace Engine
