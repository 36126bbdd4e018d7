/*
 * Four independent components that move their own node a little in each `Update`, scaled by the
 * frame time. The bouncing prop alternates between waiting and hopping, and puts back on disable
 * the pose it took on enable. The reversing spinner and the projectile spinner multiply a small
 * turn onto the current rotation, so they keep no angle of their own. The waypoint mover runs
 * through three states, pausing, turning and walking, of which a frame handles just one.
 */
#include "engine/core/Random.h"
#include "game/common/Game.h"
#include "game/common/Range.h"

namespace Vostrelin {

// Props that move themselves frame by frame. They have no sweep.

/// Hops to random heights, and lies squashed in between.
class PropBounce final : public Component {
public:
    void Describe(Fields& f) override;

private:
    // The last part of a wait, in which the squash eases off before the hop.
    static constexpr float SpringSeconds = 0.12f;

    void OnEnable() override {
        _restPos = GetNode().LocalPosition();
        _restScale = GetNode().LocalScale();
        _restRot = GetNode().LocalRotation();
        _wait = _startDelayRange.Random();
        _spinSign = Random::Value() < 0.5f ? -1 : 1;
        PlanHop();
    }
    void OnDisable() override {
        GetNode().SetLocalPosition(_restPos);
        GetNode().SetLocalScale(_restScale);
        GetNode().SetLocalRotation(_restRot);
    }
    void Update() override {
        // The wait counts down inside the call. The squash stays full until 0.12 s are left and
        // then falls evenly to 0: with 0.06 s left it is half.
        if (_wait > 0) return Show(0, Clamp01((_wait -= Time::DeltaTime()) / SpringSeconds));
        _t += Time::DeltaTime();
        // A throw to height h under gravity g lasts 2 * sqrt(2h / g): for 80 and 980, about 0.81
        // s. The floor of 1 keeps a zero or negative gravity out of the division.
        const float progress = Clamp01(_t / (2 * std::sqrt(2 * _height / std::max(_gravity, 1.0f))));
        // The parabola is 0 at both ends and 1 halfway; a quarter of the way through, the prop is
        // at 0.75 of its height.
        Show(_height * 4 * progress * (1 - progress), 0);
        GetNode().SetLocalRotation(AngleAxis(_spin * _spinSign * _t, Axis::Right) * _restRot);
        if (progress < 1) return;
        // The added time leaves room for the full spring even after a rest of 0.
        _wait = _restRange.Random() + SpringSeconds;
        PlanHop();
    }
    void PlanHop() {
        _height = _heightRange.Random();
        _t = 0;
    }
    void Show(float height, float squashed) const {
        Node& node = GetNode();
        const float squash = _squash * squashed;
        // Back to rest first, or the height would add up from frame to frame. The offset is then
        // made in world space, so the hop goes straight up under a tilted parent too.
        node.SetLocalPosition(_restPos);
        node.SetPosition(node.Position() + Axis::Up * height);
        // At a full squash of 0.12 the height shrinks to 0.88 and the sides widen to 1.06, which
        // roughly keeps the volume. With `_squash` at 0 the scale is left alone.
        if (_squash > 0) node.SetLocalScale(_restScale * Vector3(1 + squash / 2, 1 - squash, 1 + squash / 2));
    }

    Range<float> _heightRange{40, 120};
    float _gravity = 980;
    Range<float> _restRange{0, 0.35f};
    Range<float> _startDelayRange{0, 1.5f};
    float _squash = 0.12f;
    float _spin = 90;

    Vector3 _restPos = VectorZero;
    Vector3 _restScale = VectorOne;
    Quaternion _restRot = NoRotation;
    float _t = 0, _height = 0, _wait = 0, _spinSign = 1;
};

REGISTER_COMPONENT(PropBounce);

void PropBounce::Describe(Fields& f) {
    f("_heightRange", _heightRange);
    f("_gravity", _gravity);
    f("_restRange", _restRange);
    f("_startDelayRange", _startDelayRange);
    f("_squash", _squash);
    f("_spin", _spin);
}

/// Spins, and now and then swings round to spin the other way.
class PropSpinReverse final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void OnEnable() override {
        _timer = 0;
        _current = _speed;
    }
    void Update() override {
        const float dt = Time::DeltaTime();
        // A `_reverseEvery` of 0 or less keeps the direction for good.
        if (_reverseEvery > 0 && (_timer += dt) >= _reverseEvery) {
            _timer = 0;
            _dir = -_dir;
        }
        // A reversal spans twice the speed, from 360 to -360, so the rate is 720 / 0.8 = 900
        // degrees per second squared and the change takes `_switchTime`. With no switch time it
        // happens at once.
        _current = MoveTowards(_current, _speed * _dir, _switchTime > 0 ? dt * 2 * _speed / _switchTime : Infinity);
        // The rotation builds on itself each frame, so it is normalised to stop rounding errors
        // from growing.
        GetNode().SetLocalRotation(Normalized(GetNode().LocalRotation() * AngleAxis(_current * dt, _axis)));
    }

    Vector3 _axis = Axis::Forward;
    float _speed = 360;
    float _reverseEvery = 3;
    float _switchTime = 0.8f;
    float _dir = 1, _timer = 0, _current = 0;
};

REGISTER_COMPONENT(PropSpinReverse);

void PropSpinReverse::Describe(Fields& f) {
    f("_axis", _axis);
    f("_speed", _speed);
    f("_reverseEvery", _reverseEvery);
    f("_switchTime", _switchTime);
}

/// Goes round its points: turns on the spot, walks straight, pauses.
class PropWaypointMover final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void OnEnable() override {
        _y = GetNode().Position().y;
        if (_points.size() < 2) return;
        // An empty entry is passed over; of two as near, the first wins.
        float nearest = Infinity;
        for (size_t i = 0; i < _points.size(); ++i) {
            if (!_points[i]) continue;
            // Height is left out, so a point far above or below can still be the nearest.
            const float distance = Length(WithY(_points[i]->Position() - GetNode().Position(), 0));
            if (distance < nearest) {
                nearest = distance;
                _target = i;
            }
        }
        _turning = true;
    }
    void Update() override {
        const float dt = Time::DeltaTime();
        if (_points.size() < 2 || !_points[_target]) return;
        if (_wait > 0) {
            _wait -= dt;
            return;
        }
        Node& node = GetNode();
        const Vector3 point = _points[_target]->Position();
        const Vector3 goal = _keepHeight ? WithY(point, _y) : point;
        if (_turning) return Turn(WithY(goal - node.Position(), 0), dt);

        // Decided before the move, by the same step length: when the goal is within reach,
        // `MoveTowards` lands exactly on it.
        const bool arrives = Distance(node.Position(), goal) <= _speed * dt;
        node.SetPosition(MoveTowards(node.Position(), goal, _speed * dt));
        if (!arrives) return;
        _wait = _pause;
        _turning = true;
        _target = (_target + 1) % _points.size();
    }
    // Clears `_turning` once the node faces `way`, and walking starts on the next frame. A way
    // shorter than 0.01 gives no usable direction, so the turn is skipped.
    void Turn(Vector3 way, float dt) {
        constexpr float FacingDegrees = 0.5f;
        _turning = Length(way) >= 0.01f;
        if (!_turning) return;
        const Quaternion desired = LookRotation(way) * Euler(0, _forwardYawOffset, 0);
        const Quaternion turned = RotateTowards(GetNode().Rotation(), desired, _turnSpeed * dt);
        _turning = Angle(turned, desired) >= FacingDegrees;
        // Within half a degree the exact rotation is set, so no remainder is carried into the
        // walk.
        GetNode().SetRotation(_turning ? turned : desired);
    }

    std::vector<Ref<Node>> _points;
    float _speed = 120;
    float _turnSpeed = 90;
    float _pause = 0.3f;
    float _forwardYawOffset = 0;
    bool _keepHeight = true;
    size_t _target = 0;
    float _wait = 0;
    bool _turning = true;
    float _y = 0; ///< The world height, taken when enabled, that `_keepHeight` holds.
};

REGISTER_COMPONENT(PropWaypointMover);

void PropWaypointMover::Describe(Fields& f) {
    f("_points", _points);
    f("_speed", _speed);
    f("_turnSpeed", _turnSpeed);
    f("_pause", _pause);
    f("_forwardYawOffset", _forwardYawOffset);
    f("_keepHeight", _keepHeight);
}

/// Keeps a thrown model turning about one of its own axes.
class ProjectileSpin final : public Component {
public:
    void Describe(Fields& f) override;

private:
    void Update() override {
        const Vector3 axis = Normalized(_axis);
        // Without a direction there is nothing to turn about, and the rotation stays as it is.
        if (axis == VectorZero) return;
        GetNode().SetLocalRotation(
            Normalized(GetNode().LocalRotation() * AngleAxis(_degreesPerSecond * Time::DeltaTime(), axis)));
    }

    Vector3 _axis = Axis::Right;
    float _degreesPerSecond = 720;
};

REGISTER_COMPONENT(ProjectileSpin);

void ProjectileSpin::Describe(Fields& f) {
    f("_axis", _axis);
    f("_degreesPerSecond", _degreesPerSecond);
}

} // namespace Vostrelin
