#pragma once

#include "engine/scene/Component.h"

namespace Engine {

struct Lens {
    float fieldOfView = 60; ///< Vertical, in degrees.
    float dutch = 0;        ///< Roll in degrees.

    void Describe(Fields& f);
};

/// A shot. The lens's roll is not part of the rotation.
struct CameraState {
    Vector3 position;
    Quaternion rotation;
    Lens lens;
};

// Every damping below is the seconds taken to close nearly all of a gap; 0 is rigid.

/// Stands at an offset from the followed node.
struct OffsetBody {
    /// How much of the followed node's rotation turns the offset.
    enum class Binding { WorldSpace, TargetYaw, TargetWithoutRoll, Target };

    Vector3 followOffset{0, 0, -10};
    Binding binding = Binding::WorldSpace;
    Vector3 damping{0};

    void Describe(Fields& f);
};

/// Keeps a point near the followed node in the middle of the view, at a distance along the view.
struct FramingBody {
    float cameraDistance = 10;
    Vector3 trackedOffset{0}; ///< In world space.
    Vector3 damping{0};

    void Describe(Fields& f);
};

/// Turns towards a point near the looked-at node.
struct CameraAim {
    Vector3 trackedOffset{0}; ///< In world space.
    float horizontalDamping = 0;
    float verticalDamping = 0;

    void Describe(Fields& f);
};

/// A hand-held wobble.
struct CameraNoise {
    Vector3 position{0}; ///< Amplitudes along the camera's own axes.
    Vector3 rotation{0}; ///< Amplitudes in degrees.
    float frequency = 1;

    void Describe(Fields& f);
};

/// A shot that the CameraBrain may show. After the late updates its body moves its node and its aim turns it;
/// without them, or without their targets, the node stays where scripts put it.
class VirtualCamera : public Component {
public:
    int priority = 0;
    Ref<Node> follow;
    Ref<Node> lookAt;
    Lens lens;
    std::optional<OffsetBody> offsetBody;
    std::optional<FramingBody> framingBody; ///< Wins over `offsetBody`.
    std::optional<CameraAim> aim;
    std::optional<CameraNoise> noise;

    /// The node's pose with the noise on top.
    CameraState State() const;
    /// The next update jumps to the targets, without damping.
    void SnapToTargets() { _snap = true; }

    void Describe(Fields& f) override;

private:
    friend class CameraRig;

    void OnEnable() override;
    void OnDisable() override;

    void Track(float seconds);
    void MoveBody(float seconds);
    void TurnToTarget(float seconds);
    Vector3 Trail(Vector3 goal, Vector3 damping, float seconds);

    bool _snap = true;
    std::optional<Vector3> _lastGoal;
    Vector3 _lag{0};
};

} // namespace Engine
