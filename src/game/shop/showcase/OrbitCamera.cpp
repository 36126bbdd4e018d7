/*
 * Keeps yaw, pitch and distance twice: input moves the target values, and the current values are
 * damped towards them and place the node. Each LateUpdate reads a pinch or else a drag, then the
 * wheel, then smooths and applies the pose, so input shows in the same frame. Start gives both
 * sets equal values, so the camera opens at rest. Pitch and distance are held within their limits,
 * while yaw turns freely.
 */
#include "game/shop/showcase/OrbitCamera.h"

#include "engine/platform/Input.h"
#include "engine/ui/Ui.h"
#include "engine/ui/controls/Selectable.h"

namespace Vostrelin {

REGISTER_COMPONENT(OrbitCamera);

void OrbitCamera::Describe(Fields& f) {
    f.Optional("_target", _target);
    f("_targetOffset", _targetOffset);
    f("_distance", _distance);
    f("_minDistance", _minDistance);
    f("_maxDistance", _maxDistance);
    f("_minPitch", _minPitch);
    f("_maxPitch", _maxPitch);
    f("_rotationSensitivity", _rotationSensitivity);
    f("_scrollZoomSensitivity", _scrollZoomSensitivity);
    f("_pinchZoomSensitivity", _pinchZoomSensitivity);
    f("_invertVertical", _invertVertical);
    f("_rotationSmoothTime", _rotationSmoothTime);
    f("_zoomSmoothTime", _zoomSmoothTime);
    f("_maxRotationSpeed", _maxRotationSpeed);
    f("_maxZoomSpeed", _maxZoomSpeed);
    f("_startFromSceneTransform", _startFromSceneTransform);
    f("_initialYaw", _initialYaw);
    f("_initialPitch", _initialPitch);
}

Vector3 OrbitCamera::Pivot() const {
    return (_target ? _target->Position() : VectorZero) + _targetOffset;
}

void OrbitCamera::Start() {
    float yaw = _initialYaw, pitch = _initialPitch, distance = _distance;
    if (_startFromSceneTransform) {
        const Vector3 d = GetNode().Position() - Pivot();
        const float r = Length(d);
        // A camera on its pivot has no direction to take angles from, and the divisions below
        // would fail; the configured yaw, pitch and distance then stand.
        if (r > 0.001f) {
            // Reverses ApplyPose, which puts the camera behind the pivot. With d = (0, 5, -5), r
            // is about 7.07, so pitch is asin(0.707) = 45 degrees and yaw is 0. The clamp keeps a
            // ratio rounded past 1 from making asin return NaN.
            pitch = std::asin(Clamp(d.y / r, -1.0f, 1.0f)) * RadToDeg;
            yaw = std::atan2(-d.x / r, -d.z / r) * RadToDeg;
            distance = r;
            // The scene's own pose is always within reach.
            _minDistance = std::min(_minDistance, r);
            _maxDistance = std::max(_maxDistance, r);
            _minPitch = std::min(_minPitch, pitch);
            _maxPitch = std::max(_maxPitch, pitch);
        }
    }
    _targetYaw = _currentYaw = yaw;
    _targetPitch = _currentPitch = Clamp(pitch, _minPitch, _maxPitch);
    _targetDistance = _currentDistance = Clamp(distance, _minDistance, _maxDistance);
    ApplyPose();
}

void OrbitCamera::LateUpdate() {
    if (!Pinch()) Drag();
    Zoom();
    // Unscaled time lets the camera move even when game time is slowed or stopped.
    Smooth(Time::UnscaledDeltaTime());
    ApplyPose();
}

bool OrbitCamera::Pinch() {
    const auto touches = Input::Touches();
    if (touches.size() < 2) {
        _pinching = false;
        return false;
    }
    const float spread = Length(touches[0].position - touches[1].position);
    // The first frame of a pinch only records the spread, having none to compare it with. After
    // that, fingers 50 pixels further apart bring the camera 50 * 0.02 = 1 unit closer.
    if (_pinching) {
        _targetDistance = Clamp(_targetDistance - (spread - _previousPinchDistance) * _pinchZoomSensitivity,
                                _minDistance, _maxDistance);
    } else {
        // Ends any drag. The finger that remains after a pinch turns nothing until a new touch
        // begins, so the view does not leap from an old pointer position.
        _dragging = _capturedByUi = false;
    }
    _previousPinchDistance = spread;
    _pinching = true;
    return true;
}

/// The mouse is touch 0, so one list serves both.
void OrbitCamera::Drag() {
    const auto touches = Input::Touches();
    if (touches.empty()) {
        _dragging = false;
        return;
    }
    const Touch& touch = touches[0];
    if (touch.phase == Touch::Phase::Began) {
        // Decided once, as the touch begins: sliding off a control later does not start a drag.
        _capturedByUi = IsOverControl(touch.position);
        _previousPointer = touch.position;
        _dragging = !_capturedByUi;
    } else if (touch.phase == Touch::Phase::Ended) {
        _dragging = _capturedByUi = false;
    } else if (_dragging) {
        const Vector2 delta = touch.position - _previousPointer;
        _previousPointer = touch.position;
        _targetYaw += delta.x * _rotationSensitivity;
        const float turn = delta.y * _rotationSensitivity;
        _targetPitch = Clamp(_invertVertical ? _targetPitch + turn : _targetPitch - turn, _minPitch, _maxPitch);
    }
}

void OrbitCamera::Zoom() {
    const float notches = Input::Scroll();
    if (!Approximately(notches, 0))
        _targetDistance = Clamp(_targetDistance - notches * _scrollZoomSensitivity, _minDistance, _maxDistance);
}

void OrbitCamera::Smooth(float deltaTime) {
    // The velocities live in fields because the damping carries them from one frame to the next.
    _currentYaw =
        SmoothDampAngle(_currentYaw, _targetYaw, _yawVelocity, _rotationSmoothTime, deltaTime, _maxRotationSpeed);
    _currentPitch =
        SmoothDampAngle(_currentPitch, _targetPitch, _pitchVelocity, _rotationSmoothTime, deltaTime, _maxRotationSpeed);
    _currentDistance =
        SmoothDamp(_currentDistance, _targetDistance, _distanceVelocity, _zoomSmoothTime, deltaTime, _maxZoomSpeed);
}

void OrbitCamera::ApplyPose() {
    const Quaternion rotation = Euler(_currentPitch, _currentYaw, 0);
    // Steps back from the pivot along the view direction, which keeps the pivot in the middle of
    // the view. The pivot is read afresh, so a moving target is followed.
    GetNode().SetPositionAndRotation(Pivot() - rotation * Axis::Forward * _currentDistance, rotation);
}

bool OrbitCamera::IsOverControl(Vector2 point) {
    // A hit on something nested inside a Selectable counts too, such as the label of a button;
    // other graphics let the drag through.
    return std::ranges::any_of(Ui::HitTestAll(point),
                               [](const Node* hit) { return hit->GetInParent<Selectable>() != nullptr; });
}

} // namespace Vostrelin
