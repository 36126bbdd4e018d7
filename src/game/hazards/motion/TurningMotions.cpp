/*
 * Five looping props build tweens and hand them to the base's PlayAsync with an ease, a pause and
 * the cancellation token. The door, pendulum and spinner measure their turns from the rest pose,
 * so rounding errors cannot add up over time. The two rotators measure from the rotation the
 * target has at that moment, so a turn made by something else carries over. SweepPoses, where it
 * is overridden, works from the same axis and angles as AnimateAsync, so a change to a motion's
 * path needs a matching change there.
 */
#include "engine/animation/Tweens.h"
#include "game/hazards/motion/PropMotion.h"

namespace Vostrelin {

// The motions that turn their target about one of its own axes.

/// Opens, waits, shuts and waits.
class PropHingeDoor final : public PropMotion {
public:
    PropHingeDoor() : PropMotion(Ease::InOutQuad) {}
    void Describe(Fields& f) override;

private:
    Task<> AnimateAsync(CancellationToken ct) override {
        // Read once, before the loop, so that both ways keep the same fixed ends. Multiplying the
        // turn on the right makes it act about the prop's own axis, whatever its rest tilt. With
        // the defaults a cycle is 1 s opening, 1 s open, 1 s shutting and 1 s shut.
        const Quaternion rest = RestPose().rotation;
        while (true) {
            // Each way is the shortest between the two rotations.
            co_await PlayAsync(Tweens::LocalRotate(Target(), rest * AngleAxis(_openAngle, _axis), _openDuration), _ease,
                               _openHold, ct);
            co_await PlayAsync(Tweens::LocalRotate(Target(), rest, _closeDuration), _closeEase, _closedHold, ct);
        }
    }
    std::vector<Pose> SweepPoses() const override { return TurnPoses(_axis, 0, _openAngle); }

    Vector3 _axis = Axis::Up;
    float _openAngle = 90;
    float _openDuration = 1;
    float _closeDuration = 1;
    float _openHold = 1;
    float _closedHold = 1;
    Ease _closeEase = Ease::InOutQuad;
};

REGISTER_COMPONENT(PropHingeDoor);

void PropHingeDoor::Describe(Fields& f) {
    PropMotion::Describe(f);
    f("_axis", _axis);
    f("_openAngle", _openAngle);
    f("_openDuration", _openDuration);
    f("_closeDuration", _closeDuration);
    f("_openHold", _openHold);
    f("_closedHold", _closedHold);
    f("_closeEase", _closeEase);
}

/// Swings to either side of its rest.
class PropPendulum final : public PropMotion {
public:
    void Describe(Fields& f) override;

private:
    Task<> AnimateAsync(CancellationToken ct) override {
        const Quaternion rest = RestPose().rotation;
        // A quarter of the period leads from rest to one side and slows to a stop there, so the
        // endless swing that follows starts at its own end point without a jump. With a period of
        // 2 and an amplitude of 45 this is 0.5 s to 45 degrees, then 1 s to -45 and 1 s back.
        co_await PlayAsync(Turn(rest, _axis, 0, _amplitude, _period / 4), Ease::OutSine, 0, ct);
        co_await PlayAsync(
            Turn(rest, _axis, _amplitude, -_amplitude, _period / 2).SetLoops(Tween::Forever, LoopType::Yoyo), _ease, 0,
            ct);
    }
    std::vector<Pose> SweepPoses() const override { return TurnPoses(_axis, -_amplitude, _amplitude); }

    Vector3 _axis = Axis::Forward;
    float _amplitude = 45;
    float _period = 2;
};

REGISTER_COMPONENT(PropPendulum);

void PropPendulum::Describe(Fields& f) {
    PropMotion::Describe(f);
    f("_axis", _axis);
    f("_amplitude", _amplitude);
    f("_period", _period);
}

/// Spins evenly.
class PropRotator final : public PropMotion {
public:
    PropRotator() : PropMotion(Ease::Linear) {}
    void Describe(Fields& f) override;

private:
    Task<> AnimateAsync(CancellationToken ct) override {
        // A period of zero has no direction and would make a turn that takes no time, so the prop
        // stands still.
        if (_period == 0) co_return;
        // Each turn goes on from the rotation where the last one ended.
        const auto from = std::make_shared<Quaternion>(Target().LocalRotation());
        // The sign goes into the angle because a duration must be positive: a period of -2 gives
        // -360 degrees in 2 s. The tween and the loop callback share the quaternion, so a write by
        // the callback sets the start of the next turn.
        const Tween turn = EulerTurn(from, _axis, 360 * Sign(_period), std::abs(_period));
        co_await PlayAsync(
            turn.SetLoops(Tween::Forever).OnLoopComplete([this, from] { *from = Target().LocalRotation(); }), _ease, 0,
            ct);
    }
    std::vector<Pose> SweepPoses() const override { return TurnPoses(_axis, 0, 360, CurrentPose()); }

    Vector3 _axis = Axis::Forward;
    float _period = 1; ///< Seconds a turn; the sign is the direction.
};

REGISTER_COMPONENT(PropRotator);

void PropRotator::Describe(Fields& f) {
    PropMotion::Describe(f);
    f("_axis", _axis);
    f("_period", _period);
}

/// Spins like a rotator, for show: it has no sweep.
class PropSpinner final : public PropMotion {
public:
    PropSpinner() : PropMotion(Ease::Linear) {}
    void Describe(Fields& f) override;

private:
    Task<> AnimateAsync(CancellationToken ct) override {
        // The floor of 0.05 s keeps a zero or negative setting from giving an unusable duration: 0
        // spins at 20 turns a second. Direction therefore comes from `_reverse` alone, not from a
        // sign as in PropRotator.
        const Tween turn = Turn(RestPose().rotation, _axis, 0, _reverse ? -360 : 360, std::max(_secondsPerTurn, 0.05f));
        return PlayAsync(turn.SetLoops(Tween::Forever), _ease, 0, ct);
    }

    Vector3 _axis = Axis::Forward;
    float _secondsPerTurn = 3;
    bool _reverse = false;
};

REGISTER_COMPONENT(PropSpinner);

void PropSpinner::Describe(Fields& f) {
    PropMotion::Describe(f);
    f("_axis", _axis);
    f("_secondsPerTurn", _secondsPerTurn);
    f("_reverse", _reverse);
}

/// Turns a step, waits, and turns on.
class PropSteppedRotator final : public PropMotion {
public:
    PropSteppedRotator() : PropMotion(Ease::OutQuad) {}
    void Describe(Fields& f) override;

private:
    // A fresh start rotation is read for each step, so the steps add up. With the defaults, four
    // steps of 90 degrees at 0.3 s plus a 1 s pause make a full circle in 5.2 s.
    Task<> AnimateAsync(CancellationToken ct) override {
        while (true)
            co_await PlayAsync(
                EulerTurn(std::make_shared<Quaternion>(Target().LocalRotation()), _axis, _stepAngle, _stepDuration),
                _ease, _pause, ct);
    }
    std::vector<Pose> SweepPoses() const override { return TurnPoses(_axis, 0, 360, CurrentPose()); }

    Vector3 _axis = Axis::Forward;
    float _stepAngle = 90;
    float _stepDuration = 0.3f;
    float _pause = 1;
};

REGISTER_COMPONENT(PropSteppedRotator);

void PropSteppedRotator::Describe(Fields& f) {
    PropMotion::Describe(f);
    f("_axis", _axis);
    f("_stepAngle", _stepAngle);
    f("_stepDuration", _stepDuration);
    f("_pause", _pause);
}

} // namespace Vostrelin
