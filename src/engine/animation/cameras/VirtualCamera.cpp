/*
 * Moves and turns a virtual camera's node after its targets, and reports the resulting shot.
 * CameraRig calls Track each frame, and the brains then read State, which adds the noise. Between
 * frames the follow damping lives in `_lastGoal` and `_lag`, while `_snap` makes the first frame
 * after enabling go straight to its place.
 */
#include "engine/animation/cameras/VirtualCamera.h"

#include "engine/animation/cameras/CameraRig.h"
#include "engine/core/Noise.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {

/// ln 100: a damping time leaves a hundredth of the gap.
constexpr float DampingDecay = 4.60517f;

// The part of a gap to close in this time. Without damping it is the whole gap.
float ClosedShare(float damping, float seconds) {
    return damping > 0 ? DampFactor(DampingDecay / damping, seconds) : 1;
}

// The axes in which the follow offset is measured. TargetYaw flattens the forward direction, so
// the offset stays level when the target pitches; other bindings than those listed use the world's
// axes.
Quaternion OffsetFrame(OffsetBody::Binding binding, const Node& target) {
    switch (binding) {
    case OffsetBody::Binding::TargetYaw: return LookRotation(WithY(target.Forward(), 0));
    case OffsetBody::Binding::TargetWithoutRoll: return LookRotation(target.Forward());
    case OffsetBody::Binding::Target: return target.Rotation();
    default: return NoRotation;
    }
}

// Noise of 0.5 means no shift, and 0.75 becomes 0.5. Each axis reads its own row, and the rows
// that State passes keep position and rotation apart too.
Vector3 Wobble(float time, float row) {
    return 2.0f * Vector3{PerlinNoise(time, row), PerlinNoise(time, row + 7), PerlinNoise(time, row + 14)} - 1.0f;
}

} // namespace

REGISTER_COMPONENT(VirtualCamera);

void Lens::Describe(Fields& f) {
    f("fieldOfView", fieldOfView);
    f("dutch", dutch);
}

void OffsetBody::Describe(Fields& f) {
    f("followOffset", followOffset);
    f("binding", binding);
    f("damping", damping);
}

void FramingBody::Describe(Fields& f) {
    f("cameraDistance", cameraDistance);
    f("trackedOffset", trackedOffset);
    f("damping", damping);
}

void CameraAim::Describe(Fields& f) {
    f("trackedOffset", trackedOffset);
    f("horizontalDamping", horizontalDamping);
    f("verticalDamping", verticalDamping);
}

void CameraNoise::Describe(Fields& f) {
    f("position", position);
    f("rotation", rotation);
    f("frequency", frequency);
}

void VirtualCamera::Describe(Fields& f) {
    f("priority", priority);
    f.Optional("follow", follow);
    f.Optional("lookAt", lookAt);
    lens.Describe(f);
    f("offsetBody", offsetBody);
    f("framingBody", framingBody);
    f("aim", aim);
    f("noise", noise);
}

// The noise goes into the returned copy, not the node, so damping and aiming do not chase it.
CameraState VirtualCamera::State() const {
    CameraState state{GetNode().Position(), GetNode().Rotation(), lens};
    if (noise) {
        const float time = Time::Now() * noise->frequency;
        state.position += state.rotation * (noise->position * Wobble(time, 0.3f));
        state.rotation *= Euler(noise->rotation * Wobble(time, 31.6f));
    }
    return state;
}

void VirtualCamera::OnEnable() {
    _snap = true;
    // Added at the end, which TopCamera takes to mean enabled last.
    CameraRig::Current()._cameras.push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(CameraRig::Current()._cameras, this);
}

void VirtualCamera::Track(float seconds) {
    // Forgetting the goal keeps a new start from being taken for a long move and trailing behind.
    if (_snap || !follow) _lastGoal.reset();
    if (follow) MoveBody(seconds);
    // Comes after the body, because the aim is taken from the node's new position.
    if (lookAt && aim) TurnToTarget(seconds);
    _snap = false;
}

void VirtualCamera::MoveBody(float seconds) {
    Node& node = GetNode();
    // The framing body wins when both are set. It backs away along the node's present forward
    // direction, which the aim below changes only afterwards.
    if (framingBody) {
        const Vector3 tracked = Trail(follow->Position() + framingBody->trackedOffset, framingBody->damping, seconds);
        node.SetPosition(tracked - node.Forward() * framingBody->cameraDistance);
    } else if (offsetBody) {
        // Only the target's motion is damped, so that scripts can shake the offset.
        const Vector3 offset = OffsetFrame(offsetBody->binding, *follow) * offsetBody->followOffset;
        node.SetPosition(Trail(follow->Position(), offsetBody->damping, seconds) + offset);
    }
}

void VirtualCamera::TurnToTarget(float seconds) {
    Node& node = GetNode();
    const Vector3 toTarget = lookAt->Position() + aim->trackedOffset - node.Position();
    // A target right at the camera gives no direction, so the rotation stays.
    if (Normalized(toTarget) == VectorZero) return;
    const Vector3 wanted = EulerAngles(LookRotation(toTarget));
    // On a snap both ends of the turn are the same, so damping has no effect. The roll is set to
    // 0; a tilt comes from the lens.
    const Vector3 present = _snap ? wanted : node.EulerAngles();
    node.SetRotation(Euler(LerpAngle(present.x, wanted.x, ClosedShare(aim->verticalDamping, seconds)),
                           LerpAngle(present.y, wanted.y, ClosedShare(aim->horizontalDamping, seconds)), 0));
}

// Solved for a goal that moves steadily through the frame. Damping towards its latest place instead would make the
// lag depend on the frame's length, and the picture jitter at speed.
Vector3 VirtualCamera::Trail(Vector3 goal, Vector3 damping, float seconds) {
    if (!_lastGoal) _lag = VectorZero;
    const Vector3 moved = goal - _lastGoal.value_or(goal);
    _lastGoal = goal;
    for (int axis = 0; axis < 3; ++axis) {
        const float closed = ClosedShare(damping[axis], seconds);
        // The share of this frame's motion still missing at its end. At damping 1, a goal moving
        // 4.6 units a second is trailed by about 1 unit at any frame length. A frame of no time
        // would divide by zero, so there the whole motion becomes lag on a damped axis and none on
        // an undamped one.
        const float missed = seconds > 0 ? closed * damping[axis] / (DampingDecay * seconds) : 1 - closed;
        _lag[axis] = _lag[axis] * (1 - closed) + moved[axis] * missed;
    }
    return goal - _lag;
}

} // namespace Engine
