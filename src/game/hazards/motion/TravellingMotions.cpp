/*
 * Three endless cycles built on `PropMotion`: a slide out and back, a swelling scale, and a ride
 * along a spline. Each `AnimateAsync` loops over awaited tweens, and cancelling the run is what
 * breaks the loop. The slide and the ride also list the poses they pass through, from which the
 * base class works out the swept box. The scale pulse looks after its own rest size, because the
 * base restores just position and rotation.
 */
#include "engine/animation/SplinePath.h"
#include "engine/animation/Tweens.h"
#include "game/hazards/motion/PropMotion.h"

namespace Vostrelin {

// The motions that carry their target about, or swell it.

/// Slides out and back.
class PropMover final : public PropMotion {
public:
    void Describe(Fields& f) override;

private:
    Task<> AnimateAsync(CancellationToken ct) override {
        // Read once, before the loop, so that rounds do not drift. The offset is added in the
        // space of the target's parent.
        const Vector3 rest = RestPose().position;
        while (true) {
            co_await PlayAsync(Tweens::LocalMove(Target(), rest + _offset, _forwardDuration), _ease, _offsetPause, ct);
            co_await PlayAsync(Tweens::LocalMove(Target(), rest, _backwardDuration), _returnEase, _restPause, ct);
        }
    }
    std::vector<Pose> SweepPoses() const override {
        const Vector3 rest = RestPose().position;
        const Quaternion now = Target().LocalRotation();
        // Two poses are enough: on a straight slide without rotation, a box around both ends also
        // holds what lies between.
        return {{rest, now}, {rest + _offset, now}};
    }

    Vector3 _offset = Axis::Up;
    float _forwardDuration = 1;
    float _backwardDuration = 1;
    Ease _returnEase = Ease::InOutSine;
    float _offsetPause = 0;
    float _restPause = 0;
};

REGISTER_COMPONENT(PropMover);

void PropMover::Describe(Fields& f) {
    PropMotion::Describe(f);
    f("_offset", _offset);
    f("_forwardDuration", _forwardDuration);
    f("_backwardDuration", _backwardDuration);
    f("_returnEase", _returnEase);
    f("_offsetPause", _offsetPause);
    f("_restPause", _restPause);
}

/// Breathes.
class PropScalePulse final : public PropMotion {
public:
    void Describe(Fields& f) override;

private:
    Task<> AnimateAsync(CancellationToken ct) override {
        if (!_restScale) _restScale = Target().LocalScale();
        // An earlier run may have been stopped halfway through a swell.
        Target().SetLocalScale(*_restScale);
        while (true) {
            // The amount is a share of the rest size: 0.05 grows the target to 1.05 times its
            // scale.
            co_await PlayAsync(Tweens::Scale(Target(), *_restScale * (1 + _amount), _growDuration), _ease, _peakPause,
                               ct);
            co_await PlayAsync(Tweens::Scale(Target(), *_restScale, _shrinkDuration), _ease, _restPause, ct);
        }
    }

    float _amount = 0.05f;
    float _growDuration = 3;
    float _shrinkDuration = 3;
    float _peakPause = 0;
    float _restPause = 0;
    std::optional<Vector3> _restScale; ///< Taken once, since stopping does not restore it.
};

REGISTER_COMPONENT(PropScalePulse);

void PropScalePulse::Describe(Fields& f) {
    PropMotion::Describe(f);
    f("_amount", _amount);
    f("_growDuration", _growDuration);
    f("_shrinkDuration", _shrinkDuration);
    f("_peakPause", _peakPause);
    f("_restPause", _restPause);
}

/// Rides a path from start to end, halting at its stops, and then jumps back to the start.
class PropPathMover final : public PropMotion {
public:
    void Describe(Fields& f) override;

private:
    static constexpr int PathSweepSamples = 32;

    struct StopPoint {
        // A share of the path from 0 to 1, as the ends in `BuildWaypoints` show, and not a number
        // up to 100.
        float percent = 0;
        float holdDuration = 0;

        void Describe(Fields& f) {
            f("percent", percent);
            f("holdDuration", holdDuration);
        }
    };

    /// The member of `_ease`'s family that is gentle at the ends where the prop is at rest.
    Ease DirectionalEase(bool accelerate, bool decelerate) const {
        // With no rest at either end the prop passes through at constant speed.
        if (_ease == Ease::Linear || !(accelerate || decelerate)) return Ease::Linear;
        // Relies on the values of `Ease` running in threes from 1: in, out, in-out. For a value of
        // 6 the family starts at (6 - 1) / 3 * 3 + 1 = 4, so speeding up gives 4, slowing down 5
        // and both 6. Reordering the enum would break this.
        const int easeIn = (static_cast<int>(_ease) - 1) / 3 * 3 + 1;
        return static_cast<Ease>(easeIn + (!decelerate ? 0 : accelerate ? 2 : 1));
    }

    struct Waypoint {
        float percent;
        float hold;
    };

    /// The ends of the path and its stops, in order along it; a later stop at the same place wins.
    std::vector<Waypoint> BuildWaypoints() const {
        // The map sorts by place and holds one entry for each. Both ends are put in first, without
        // a hold, and a stop at exactly 1 replaces the hold there.
        std::map<float, float> holds{{0, 0}, {1, 0}};
        for (const StopPoint& stop : _stops)
            holds[stop.percent] = stop.holdDuration;
        std::vector<Waypoint> waypoints;
        for (const auto& [percent, hold] : holds)
            waypoints.push_back({percent, hold});
        return waypoints;
    }

    void ApplyPose(float percent) const {
        const auto sample = _spline->Evaluate(percent);
        Target().SetPositionAndRotation(sample.position, sample.rotation);
    }

    Task<> MoveToAsync(float from, float to, bool accelerate, bool decelerate, float hold, CancellationToken ct) {
        // Arc length over speed, so `_speed` is the average over the leg even when the ease varies
        // it.
        const float duration = _spline->Length(std::min(from, to), std::max(from, to)) / _speed;
        // A stretch of no length has nothing to tween, but its hold is still kept.
        if (duration <= 0) {
            ApplyPose(to);
            if (hold > 0) co_await Delay(hold, ct);
            co_return;
        }
        const Tween leg = Tweens::Value(from, to, duration, [this](float percent) { ApplyPose(percent); });
        co_await PlayAsync(leg, DirectionalEase(accelerate, decelerate), hold, ct);
    }

    Task<> AnimateAsync(CancellationToken ct) override {
        // A path of no length would go round without ever waiting.
        if (!_spline || _speed <= 0 || _spline->Length() <= 0) co_return;
        const std::vector<Waypoint> waypoints = BuildWaypoints();
        while (true) {
            // A leg speeds up from the start or from a stop with a hold, and slows down for a hold
            // ahead. With stops at 0.25 for 2 s and at 0.5 for 0 s, the first leg eases at both
            // ends, the second only speeds up, and the third runs evenly to the end.
            for (size_t i = 0; i + 1 < waypoints.size(); ++i)
                co_await MoveToAsync(waypoints[i].percent, waypoints[i + 1].percent, i == 0 || waypoints[i].hold > 0,
                                     waypoints[i + 1].hold > 0, waypoints[i + 1].hold, ct);
            // Needed when the last hold is over: the next leg would otherwise not show the start
            // until its tween first updates.
            ApplyPose(waypoints.front().percent);
        }
    }

    std::vector<Pose> SweepPoses() const override {
        if (!_spline) return {};
        const Ref<Node> parent = Target().Parent();
        std::vector<Pose> poses;
        for (int i = 0; i <= PathSweepSamples; ++i) {
            // The spline gives world poses, while a `Pose` is in the space of the target's parent,
            // so they are converted unless the target has no parent.
            const auto [position, rotation] = _spline->Evaluate(double(i) / PathSweepSamples);
            poses.push_back(parent
                                ? Pose{parent->InverseTransformPoint(position), Inverse(parent->Rotation()) * rotation}
                                : Pose{position, rotation});
        }
        return poses;
    }

    Ref<SplinePath> _spline;
    float _speed = 2;
    std::vector<StopPoint> _stops;
};

REGISTER_COMPONENT(PropPathMover);

void PropPathMover::Describe(Fields& f) {
    PropMotion::Describe(f);
    f.Optional("_spline", _spline);
    f("_speed", _speed);
    f("_stops", _stops);
}

} // namespace Vostrelin
