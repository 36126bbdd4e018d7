/*
 * Maps between world space, the viewport and clip space for a view looking along its own +z. The
 * two viewport conversions are inverses because both scale by HalfSizeAt at the point's depth.
 */
#include "engine/render/View.h"

#include <glm/ext/matrix_clip_space.hpp>

namespace Engine {

Vector2 View::HalfSizeAt(float depth) const {
    const float halfHeight = orthographic ? orthographicSize : depth * std::tan(fieldOfView * DegToRad / 2);
    return {halfHeight * aspect, halfHeight};
}

Matrix4 View::RelativeToClip() const {
    const Vector2 half = HalfSizeAt(nearClip);
    const Matrix4 projection = orthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClip, farClip)
                                            : glm::perspectiveLH_NO(fieldOfView * DegToRad, aspect, nearClip, farClip);
    return projection * glm::mat4_cast(Inverse(rotation));
}

Vector3 View::WorldToViewport(Vector3 point) const {
    const Vector3 local = Inverse(rotation) * (point - position);
    // At depth 0 a perspective view is zero wide, so the division below would not give finite
    // numbers.
    if (!orthographic && local.z == 0) return VectorZero;
    return {Vector2(local) / HalfSizeAt(local.z) * 0.5f + 0.5f, local.z};
}

Vector3 View::ViewportToWorld(Vector3 point) const {
    return position + rotation * Vector3((Vector2(point) * 2.0f - 1.0f) * HalfSizeAt(point.z), point.z);
}

} // namespace Engine
