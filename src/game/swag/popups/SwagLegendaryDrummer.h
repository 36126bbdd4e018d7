#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class AudioService;

/// A pig that rises from below the screen and plays a drum roll. Its poses are computed, frame by frame.
class SwagLegendaryDrummer : public Component {
public:
    /// `goingDown` is called as it starts to leave. However this ends, the drummer is hidden.
    Task<> PlayAsync(CancellationToken ct, std::function<void()> goingDown = {});

    void Describe(Fields& f) override;

    /// Stick lifts (1 is a full stroke), shares of the body's size, and otherwise degrees.
    struct Pose {
        float Left = 0, Right = 0, Lean = 0, Rock = 0, Bounce = 0, Squash = 0, Grow = 0;
        float HeadPitch = 0, HeadTurn = 0, HeadTilt = 0, Jaw = 0, Nose = 0, Ears = 0, EarFlap = 0;
    };

private:
    /// A bone that turns about the pig's axes, whatever its own are.
    struct Joint {
        Ref<Node> _bone;
        Quaternion _rest = NoRotation;
        /// The pig's right, up and forward axes as they were made, in the bone's own space.
        Vector3 _x{0}, _y{0}, _z{0};

        void Set(float x, float y = 0, float z = 0) const;
    };

    using PoseAt = Pose (SwagLegendaryDrummer::*)(float t) const;

    void OnCreate() override;
    Task<> PlayPhase(float duration, PoseAt poseAt, CancellationToken ct);
    Pose Rise(float t) const;
    Pose Ready(float t) const;
    Pose Roll(float t) const;
    Pose WindUp(float t) const;
    Pose Cheer(float t) const;
    Pose Drop(float t) const;
    void Apply(const Pose& pose);
    void Hide();

    Ref<Node> _pig;
    Ref<Node> _leftForearm, _leftHoof, _rightForearm, _rightHoof;
    Ref<Node> _neck, _head, _jaw, _nose;
    Ref<Node> _leftEar, _leftEarTip, _rightEar, _rightEarTip;
    Ref<Node> _drum;
    Vector3 _bodyPivot{0, 1, 0.45f};
    float _forearmAngle = 20;
    float _hoofAngle = 35;
    float _rollEndLift = 0.4f;
    float _windUpLift = 1.3f;
    float _rollDuration = 2.8f;
    float _rollStartRate = 5;
    float _rollEndRate = 28;
    float _windUpDuration = 0.25f;
    float _pushIn = 0.12f;
    float _riseDuration = 0.45f;
    float _readyDuration = 0.3f;
    float _cheerDuration = 0.35f;
    float _dropDuration = 0.22f;
    float _hiddenOffset = 2600;
    std::string _drumRoll;
    float _drumRollVolume = 1;

    Injected<AudioService> _audioService{*this};
    Joint _leftForearmJoint, _leftHoofJoint, _rightForearmJoint, _rightHoofJoint, _neckJoint, _headJoint, _jawJoint,
        _noseJoint, _leftEarJoint, _leftEarTipJoint, _rightEarJoint, _rightEarTipJoint;
    Vector3 _restPosition{0};
    /// The pig's placement as it was made: every pose is laid on it.
    Vector3 _pigPosition{0};
    Quaternion _pigRotation = NoRotation;
    Vector3 _pigScale{1};
};

} // namespace Vostrelin
