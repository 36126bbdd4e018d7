/*
 * Holds the enabled cameras and brains and advances them once a frame. Order matters in Run: jolts
 * age first, then the cameras move, and the brains come last so that they read this frame's
 * places.
 */
#include "engine/animation/cameras/CameraRig.h"

#include "engine/core/Time.h"

namespace Engine {

// Cameras stand in the order they were enabled, so among equals a later one replaces an earlier
// one unless that is live. With A, B and C equal and B live, B stays; with none live, C wins.
VirtualCamera* CameraRig::TopCamera(const VirtualCamera* live) const {
    VirtualCamera* top = nullptr;
    for (VirtualCamera* camera : _cameras)
        if (!top || camera->priority > top->priority || (camera->priority == top->priority && top != live))
            top = camera;
    return top;
}

Vector3 CameraRig::ImpulseOffset() const {
    Vector3 offset = VectorZero;
    for (const auto& [shape, elapsed] : _impulses) {
        // The square fades the swing smoothly to nothing. A default impulse after 0.1 seconds has
        // 0.75 left, so its sine is scaled by about 0.56.
        const float left = 1 - elapsed / shape.seconds;
        offset += shape.direction * (left * left * std::sin(2 * Pi * shape.frequency * elapsed));
    }
    return offset;
}

void CameraRig::Run(Phase phase) {
    if (phase != Phase::CameraRig) return;
    const float seconds = Time::DeltaTime();
    for (RunningImpulse& impulse : _impulses)
        impulse.elapsed += seconds;
    std::erase_if(_impulses, [](const RunningImpulse& impulse) { return impulse.elapsed >= impulse.shape.seconds; });
    for (VirtualCamera* camera : _cameras)
        camera->Track(seconds);
    // A copy, because a blend hook called from Direct may enable or disable a brain and so change
    // the list.
    for (CameraBrain* brain : std::vector(_brains))
        brain->Direct(*this, seconds);
}

} // namespace Engine
