#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

namespace Engine {

/// Where a picture is taken from, and through which lens.
struct View {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60; ///< vertical, in degrees
    bool orthographic = false;
    float orthographicSize = 5; ///< half the height
    float aspect = 1;           ///< width / height
    float nearClip = 0.3f;
    float farClip = 1500;

    Vector3 Right() const { return rotation * Vector3(1, 0, 0); }
    Vector3 Up() const { return rotation * Vector3(0, 1, 0); }
    Vector3 Forward() const { return rotation * Vector3(0, 0, 1); }

    /// Half the width and height of what is seen at that depth.
    Vector2 HalfSizeAt(float depth) const;
    /// To clip space from world space *less `position`*: drawing is camera-relative, to stay exact far from the origin.
    Matrix4 RelativeToClip() const;
    /// x and y run from 0 to 1 from the bottom left; z is the depth along `Forward`.
    Vector3 WorldToViewport(Vector3 point) const;
    Vector3 ViewportToWorld(Vector3 point) const;
};

/// The space that a view sees, kept relative to its position.
class ViewVolume {
public:
    explicit ViewVolume(const View& view)
        : _origin(view.position), _frustum(Frustum::FromMatrix(view.RelativeToClip())) {}

    bool Intersects(const Bounds& box) const { return _frustum.Intersects(Bounds{box.center - _origin, box.extents}); }
    bool Contains(const Bounds& box) const { return _frustum.Contains(Bounds{box.center - _origin, box.extents}); }
    bool Intersects(const Bounds& box, Vector3 sweep) const {
        return _frustum.Intersects(Bounds{box.center - _origin, box.extents}, sweep);
    }

private:
    Vector3 _origin;
    Frustum _frustum;
};

} // namespace Engine
