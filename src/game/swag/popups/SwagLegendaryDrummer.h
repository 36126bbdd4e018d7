#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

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
        Ref<Node> bone;
        Quaternion rest = NoRotation;
        Quaternion pigToBone = NoRotation;

        void Set(float x, float y = 0, float z = 0) const;
    };

    void OnCreate() override;
    Task<> PlayPhase(float duration, Pose (*poseAt)(float t), CancellationToken ct);
    void Apply(const Pose& pose);
    void Hide();

    Ref<Node> _pig;
    Ref<Node> _drum;
    Joint _leftForearm, _leftHoof, _rightForearm, _rightHoof, _neck, _head, _jaw, _nose, _leftEar, _rightEar;
    Vector3 _bodyPivot{0, 1, 0.45f};
    float _hiddenOffset = 2600;
    Vector3 _restPosition{0};
    /// The pig's placement as it was made: every pose is laid on it.
    Vector3 _pigPosition{0};
    Quaternion _pigRotation = NoRotation;
    Vector3 _pigScale{1};
};

} // namespace Vostrelin
