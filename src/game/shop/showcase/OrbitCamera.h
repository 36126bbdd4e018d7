#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The showcase's camera: turns about a pivot as the player drags, and zooms with a pinch or the wheel. A drag that
/// begins on a control is the control's.
class OrbitCamera final : public Component {
public:
    float TargetYaw() const { return _targetYaw; }
    float TargetPitch() const { return _targetPitch; }
    float TargetDistance() const { return _targetDistance; }
    float CurrentDistance() const { return _currentDistance; }
    Vector3 Pivot() const;

    void Describe(Fields& f) override;

private:
    void Start() override;
    void LateUpdate() override;

    /// True when it took the frame's touches.
    bool Pinch();
    void Drag();
    void Zoom();
    void Smooth(float deltaTime);
    void ApplyPose();
    static bool IsOverControl(Vector2 point);

    Ref<Node> _target;
    Vector3 _targetOffset = VectorZero;
    float _distance = 10;
    float _minDistance = 4;
    float _maxDistance = 20;
    float _minPitch = -20;
    float _maxPitch = 70;
    float _rotationSensitivity = 0.18f; ///< Degrees a pixel.
    float _scrollZoomSensitivity = 4;
    float _pinchZoomSensitivity = 0.02f; ///< Units a pixel.
    bool _invertVertical = false;
    float _rotationSmoothTime = 0.08f;
    float _zoomSmoothTime = 0.1f;
    float _maxRotationSpeed = 720; ///< Degrees a second.
    float _maxZoomSpeed = 100;
    bool _startFromSceneTransform = true;
    float _initialYaw = 45;
    float _initialPitch = 20;

    float _targetYaw = 0, _targetPitch = 0, _targetDistance = 0;
    float _currentYaw = 0, _currentPitch = 0, _currentDistance = 0;
    float _yawVelocity = 0, _pitchVelocity = 0, _distanceVelocity = 0;
    bool _dragging = false;
    bool _capturedByUi = false;
    Vector2 _previousPointer{0};
    bool _pinching = false;
    float _previousPinchDistance = 0;
};

} // namespace Vostrelin
