#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// A point of a route. Its node's forward axis is the direction of fire.
class HelicopterWaypoint final : public Component {
public:
    bool Stop = false;
    float HoverTime = 0.5f; ///< After the last missile, if there are any.
    bool FireMissiles = false;
    int MissileCount = 2;
    float DelayBeforeFire = 0.6f;
    float MissileInterval = 0.35f;
    bool HomingMissiles = true;
    float SpeedToNext = 30;

    bool IsStop() const { return Stop || FireMissiles; }
    float Yaw() const { return GetNode().EulerAngles().y; }
    void Describe(Fields& f) override;
};

struct HelicopterHandling {
    float _startDelay = 0;
    float _spinUpTime = 1;
    float _acceleration = 9;
    float _deceleration = 9;
    float _pitchPerSpeed = 0.35f;
    float _pitchPerAcceleration = 1.1f;
    float _maxPitchForward = 16;
    float _maxPitchBack = 12;
    float _bankPerYawRate = 0.35f;
    float _maxBank = 25;
    float _yawSmoothTime = 0.5f;
    float _tiltSmoothTime = 0.35f;
    float _launchRecoil = 3;
    int _samplesPerSegment = 16;

    void Describe(Fields& f);
};

/// One run along at least two waypoints. It is a simulation only, and moves nothing in the scene.
class HelicopterFlight {
public:
    enum class Phase { Waiting, Moving, AtStop, Done };
    using Fire = std::function<void(const HelicopterWaypoint&)>;

    HelicopterFlight(const HelicopterHandling& handling, std::vector<Ref<HelicopterWaypoint>> points);

    void Step(float dt, const Fire& fire);
    Phase GetPhase() const { return _phase; }
    Vector3 Position() const { return _position; }
    Quaternion Rotation() const { return Euler(_pitch - _recoil, _yaw, _roll); }
    /// 1 while it hangs still in the air; 0 on the pad and at speed.
    float Hovering() const;
    /// Seconds flown since it was armed, which pace its bob.
    float HoverTime() const { return _hoverTime; }
    /// What it is doing, in a few words: "spin-up", "flying 30 m/s", "hover at B".
    std::string State() const;
    /// "A" to "Z" for the first 26 waypoints, then "P" and the index.
    static std::string PointName(int index);

private:
    struct Sample {
        Vector3 position;
        float distance;
        float speed;
    };

    const HelicopterWaypoint& Point(size_t index) const { return *_points[index]; }
    /// The stop that ends the leg from `from`, or the last waypoint.
    size_t LegEnd(size_t from) const;
    std::vector<Sample> SampleLeg(size_t from, size_t to) const;
    void BeginLeg();
    void BeginStop();
    void StepMoving(float dt);
    void StepStop(float dt, const Fire& fire);
    void UpdateAttitude(float dt);
    float PitchFor(float speed, float acceleration) const;

    HelicopterHandling _handling;
    std::vector<Ref<HelicopterWaypoint>> _points;
    size_t _from = 0, _to = 0; ///< The ends of the leg; `_to` is also the stop.
    std::vector<Sample> _leg;
    Phase _phase = Phase::Waiting;
    float _travelled = 0, _speed = 0, _timer = 0;
    int _missilesFired = 0;
    Vector3 _position = VectorZero, _velocity = VectorZero;
    float _yaw = 0, _yawVel = 0, _pitch = 0, _pitchVel = 0, _roll = 0, _rollVel = 0;
    float _forwardSpeed = 0, _accelSmoothed = 0, _recoil = 0, _hoverTime = 0;
};

} // namespace Vostrelin
