/*
 * Joins a node's place with the lens settings into a view, and carries points between world,
 * viewport and screen through it. The view is built afresh for each conversion, so a moved node or
 * changed lens counts at once. Enabled cameras stand in the render system's list, which the search
 * for the main camera walks.
 */
#include "engine/render/Camera.h"

#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace Engine {

REGISTER_COMPONENT(Camera);

Camera* Camera::Main() {
    for (Camera* camera : GetSystem<RenderSystem>().cameras)
        if (camera->GetNode().HasTag("MainCamera")) return camera;
    return nullptr;
}

void Camera::CopyLens(const Camera& other) {
    fieldOfView = other.fieldOfView;
    nearClip = other.nearClip;
    farClip = other.farClip;
}

Vector2 Camera::PixelSize() const {
    // The aspect and the screen conversions rest on this size, so a camera with a target follows
    // its texture, not the screen.
    return target ? Vector2(target->Width(), target->Height()) : Screen::Size();
}

float Camera::Aspect() const {
    const Vector2 size = PixelSize();
    return size.x / size.y;
}

View Camera::GetView() const {
    return {GetNode().Position(),
            GetNode().Rotation(),
            fieldOfView,
            orthographic,
            orthographicSize,
            Aspect(),
            nearClip,
            farClip};
}

Vector3 Camera::WorldToScreenPoint(Vector3 point) const {
    // The factor of 1 leaves the depth alone: on a screen of 540 by 960, (0.5, 0.25, 10) becomes
    // (270, 240, 10).
    return WorldToViewportPoint(point) * Vector3(PixelSize(), 1);
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    return GetView().WorldToViewport(point);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 point) const {
    return ViewportToWorldPoint(point / Vector3(PixelSize(), 1));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    return GetView().ViewportToWorld(point);
}

Ray Camera::ScreenPointToRay(Vector2 point) const {
    const Vector3 near = ScreenToWorldPoint({point, nearClip});
    // Taking a point on each clip plane serves both projections, since orthographic rays start
    // apart and run parallel.
    return {near, ScreenToWorldPoint({point, farClip}) - near};
}

void Camera::Describe(Fields& f) {
    f("fieldOfView", fieldOfView);
    f("orthographic", orthographic);
    f("orthographicSize", orthographicSize);
    f("nearClip", nearClip);
    f("farClip", farClip);
    f("background", background);
    f("backgroundColor", backgroundColor);
    f("cullingMask", cullingMask);
    f("depth", depth);
    f("overlayOrder", overlayOrder);
    f("postProcessing", postProcessing);
    f("shadows", shadows);
}

void Camera::OnEnable() {
    // The list holds plain pointers, so disabling must take this one out before the camera is
    // destroyed.
    GetSystem<RenderSystem>().cameras.push_back(this);
}

void Camera::OnDisable() {
    std::erase(GetSystem<RenderSystem>().cameras, this);
}

} // namespace Engine
