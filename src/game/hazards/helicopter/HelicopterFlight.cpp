/*
 * Flies a helicopter along waypoints, hovering and firing at the stops and passing through the
 * others. Step advances one phase at a time: a wait, then legs and stops until the waypoints run
 * out. BeginLeg samples a curve up to the next stop, StepMoving follows it by distance, and
 * StepStop runs the hover and the missiles. UpdateAttitude then derives yaw, pitch and roll from
 * the movement that really took place, so it has to come after the position and velocity.
 */
#include "game/hazards/helicopter/HelicopterFlight.h"

#include "engine/core/Enum.h"
#include "engine/core/Format.h"
#include "engine/core/Spline.h"

namespace Vostrelin {

REGISTER_COMPONENT(HelicopterWaypoint);

void HelicopterWaypoint::Describe(Fields& f) {
    f("Stop", Stop);
    f("HoverTime", HoverTime);
    f("FireMissiles", FireMissiles);
    f("MissileCount", MissileCount);
    f("DelayBeforeFire", DelayBeforeFire);
    f("MissileInterval", MissileInterval);
    f("HomingMissiles", HomingMissiles);
    f("SpeedToNext", SpeedToNext);
}

void HelicopterHandling::Describe(Fields& f) {
    f("_startDelay", _startDelay);
    f("_spinUpTime", _spinUpTime);
    f("_acceleration", _acceleration);
    f("_deceleration", _deceleration);
    f("_pitchPerSpeed", _pitchPerSpeed);
    f("_pitchPerAcceleration", _pitchPerAcceleration);
    f("_maxPitchForward", _maxPitchForward);
    f("_maxPitchBack", _maxPitchBack);
    f("_bankPerYawRate", _bankPerYawRate);
    f("_maxBank", _maxBank);
    f("_yawSmoothTime", _yawSmoothTime);
    f("_tiltSmoothTime", _tiltSmoothTime);
    f("_launchRecoil", _launchRecoil);
    f("_samplesPerSegment", _samplesPerSegment);
}

namespace {

constexpr float CreepDistance = 1.5f;
/// Catmull-Rom knots for stops closer than 0.1 mm.
constexpr float ShortestKnot = 0.01f;
// The least speed within CreepDistance of a stop, where braking alone would slow to nothing just
// short of it.
constexpr float CreepSpeed = 0.6f;
constexpr float RecoilRecovery = 12; ///< Degrees a second.

/// The centripetal curve from p[1] to p[2], which unlike the uniform one never loops.
float Heading(Vector3 direction, float otherwise) {
    // A direction that is almost vertical or zero has no heading, so the caller's fallback stands.
    // Forward is +z, and +x gives 90 degrees.
    return SqrLength(WithY(direction, 0)) < 1e-6f ? otherwise : std::atan2(direction.x, direction.z) * RadToDeg;
}

} // namespace

HelicopterFlight::HelicopterFlight(const HelicopterHandling& handling, std::vector<Ref<HelicopterWaypoint>> points)
    : _handling(handling), _points(std::move(points)) {
    // Needs at least one waypoint, and a second one when the first is no stop, as the leg from it
    // is sampled here.
    const HelicopterWaypoint& first = Point(0);
    _position = first.GetNode().Position();
    _yaw = first.Yaw();
    // Flying in at speed, it already faces along the curve.
    if (!first.IsStop())
        if (const auto leg = SampleLeg(0, LegEnd(0)); leg.size() >= 2)
            _yaw = Heading(leg[1].position - leg[0].position, _yaw);
    _timer = _handling._startDelay + (first.IsStop() ? _handling._spinUpTime : 0);
}

// `dt` must be above zero, since the velocity is the distance moved divided by it.
void HelicopterFlight::Step(float dt, const Fire& fire) {
    const Vector3 previous = _position;
    if (_phase == Phase::Moving)
        StepMoving(dt);
    else if (_phase == Phase::AtStop)
        StepStop(dt, fire);
    else if (_phase == Phase::Waiting && (_timer -= dt) <= 0)
        Point(0).IsStop() ? BeginStop() : BeginLeg();
    _velocity = (_position - previous) / dt;
    // A finished run holds its last attitude.
    if (_phase != Phase::Done) UpdateAttitude(dt);
}

std::string HelicopterFlight::State() const {
    switch (_phase) {
    case Phase::Waiting: return "spin-up";
    case Phase::Moving: return Format("flying {0:0} m/s", _speed);
    case Phase::AtStop: return "hover at " + PointName(static_cast<int>(_to));
    default: return std::string(EnumName(_phase));
    }
}

std::string HelicopterFlight::PointName(int index) {
    constexpr int Letters = 26;
    // Index 0 gives A, 25 gives Z and 26 gives P26.
    return index >= 0 && index < Letters ? std::string(1, static_cast<char>('A' + index)) : "P" + std::to_string(index);
}

float HelicopterFlight::Hovering() const {
    // 1 at rest, 0.5 at a level speed of 2, and 0 from 4 upwards or while `_to` is still the first
    // waypoint.
    return _to == 0 ? 0 : 1 - Clamp01(Length(WithY(_velocity, 0)) / 4);
}

void HelicopterFlight::BeginStop() {
    _phase = Phase::AtStop;
    _timer = _speed = 0;
    _missilesFired = 0;
}

void HelicopterFlight::BeginLeg() {
    // From the last waypoint no leg is left, and the run is done.
    _phase = _to + 1 < _points.size() ? Phase::Moving : Phase::Done;
    if (_phase == Phase::Done) return;
    _from = _to;
    _to = LegEnd(_from);
    _leg = SampleLeg(_from, _to);
    _travelled = 0;
    if (Point(_from).IsStop()) return;
    // Only a run that opens without a stop gets this far, because later legs start where LegEnd
    // found a stop. Speed, forward speed and pitch are set together, so that the first attitude
    // update sees no sudden jump from rest.
    _forwardSpeed = _speed = Point(_from).SpeedToNext;
    _pitch = PitchFor(_speed, 0);
}

size_t HelicopterFlight::LegEnd(size_t from) const {
    size_t to = from + 1;
    // Runs through waypoints that aren't stops. Of five points with stops at 0 and 3, the legs are
    // 0 to 3 and 3 to 4.
    while (to + 1 < _points.size() && !Point(to).IsStop())
        ++to;
    return to;
}

std::vector<HelicopterFlight::Sample> HelicopterFlight::SampleLeg(size_t from, size_t to) const {
    std::vector<Vector3> controls;
    for (size_t i = from; i <= to; ++i)
        controls.push_back(Point(i).GetNode().Position());
    // Mirrored ends, so that no tangent is carried across a stop.
    controls.push_back(2.0f * controls.back() - controls[controls.size() - 2]);
    // From here on `controls[1]` is the leg's first waypoint, and segment i runs from `controls[i
    // + 1]` to `controls[i + 2]`; the points on either side only shape it.
    controls.insert(controls.begin(), 2.0f * controls[0] - controls[1]);

    std::vector<Sample> leg{{controls[1], 0, Point(from).SpeedToNext}};
    for (size_t i = 0; i < to - from; ++i) {
        for (int j = 1; j <= _handling._samplesPerSegment; ++j) {
            const Vector3 position =
                CentripetalCatmullRom(controls[i], controls[i + 1], controls[i + 2], controls[i + 3],
                                      float(j) / float(_handling._samplesPerSegment), ShortestKnot);
            // Distance adds up the straight pieces between samples. The sample on a waypoint keeps
            // the speed of the segment before it, so a new speed takes hold from the first sample
            // past it.
            leg.push_back(
                {position, leg.back().distance + Distance(leg.back().position, position), Point(from + i).SpeedToNext});
        }
    }
    return leg;
}

void HelicopterFlight::StepMoving(float dt) {
    const auto sampleAfter = [this] { return std::ranges::upper_bound(_leg, _travelled, {}, &Sample::distance); };
    const bool brakes = Point(_to).IsStop();
    const float remaining = _leg.back().distance - _travelled;
    float target = std::prev(sampleAfter())->speed;
    float rate = _handling._deceleration;
    // The highest speed from which the set deceleration can still stop in time: at 10 with 20
    // left, the square root of 400, so 20.
    if (brakes) target = std::min(target, std::sqrt(2 * rate * std::max(remaining, 0.0f)));
    // When it is already too fast for that, it brakes harder: a speed of 30 with 20 left needs 900
    // / 40 = 22.5.
    if (brakes && remaining > 0.01f) rate = std::max(rate, _speed * _speed / (2 * remaining));
    _speed = MoveTowards(_speed, target, (_speed < target ? _handling._acceleration : rate) * dt);
    _travelled += (brakes && remaining < CreepDistance ? std::max(_speed, CreepSpeed) : _speed) * dt;

    // Snaps to the exact end within a millimetre, so that no error builds up from leg to leg. A
    // leg of no length ends here on its first step.
    if (_travelled >= _leg.back().distance - 0.001f) {
        _position = _leg.back().position;
        return brakes ? BeginStop() : BeginLeg();
    }
    // The check above makes sure that a sample lies ahead, and the first sample's distance of 0
    // that one lies behind.
    const auto next = sampleAfter(), last = std::prev(next);
    _position = Lerp(last->position, next->position, InverseLerp(last->distance, next->distance, _travelled));
}

void HelicopterFlight::StepStop(float dt, const Fire& fire) {
    const HelicopterWaypoint& stop = Point(_to);
    const auto dueTime = [&](int missile) { return stop.DelayBeforeFire + stop.MissileInterval * float(missile); };
    _timer += dt;
    // A loop, since one long frame can make several missiles due. A delay of 1 s and an interval
    // of 0.5 s fire at 1, 1.5 and 2 s, and their recoils add up.
    for (; stop.FireMissiles && _missilesFired < stop.MissileCount && _timer >= dueTime(_missilesFired);
         ++_missilesFired) {
        fire(stop);
        _recoil += _handling._launchRecoil;
    }
    // The hover time counts from the last missile: with those three and a hover of 4 s it leaves
    // at 6 s.
    if (_timer >= stop.HoverTime + (stop.FireMissiles ? dueTime(stop.MissileCount - 1) : 0)) BeginLeg();
}

float HelicopterFlight::PitchFor(float speed, float acceleration) const {
    // Positive pitch is forward, and both limits are given as positive numbers.
    return Clamp(speed * _handling._pitchPerSpeed + acceleration * _handling._pitchPerAcceleration,
                 -_handling._maxPitchBack, _handling._maxPitchForward);
}

void HelicopterFlight::UpdateAttitude(float dt) {
    const float groundSpeed = Length(WithY(_velocity, 0));
    float baseYaw = _phase == Phase::AtStop ? Point(_to).Yaw() : _yaw;
    if (_phase == Phase::Moving) {
        const float from = Point(_from).Yaw();
        const float to = Point(_to).IsStop() ? Point(_to).Yaw() : Heading(_velocity, from);
        // A leg of no length is already at its end.
        const float length = _leg.back().distance;
        // Eases from the yaw at the start to that at the end by distance covered, so a slow leg
        // turns slowly. A last waypoint that is no stop has the flight direction as its end.
        baseYaw = LerpAngle(from, to, SmoothStep(0, 1, length > 0 ? InverseLerp(0, length, _travelled) : 1));
    }
    // The faster it goes, the more it faces the way it is going.
    const float desired = LerpAngle(baseYaw, Heading(_velocity, _yaw), InverseLerp(1.5f, 7.5f, groundSpeed));
    // Up to a ground speed of 1.5 the base yaw decides alone, from 7.5 the flight direction does,
    // and at 4.5 each has half. `_yawVel` is updated here, and the bank below relies on it.
    _yaw = SmoothDampAngle(_yaw, desired, _yawVel, _handling._yawSmoothTime, dt);

    const float forwardSpeed = Dot(_velocity, Euler(0, _yaw, 0) * Axis::Forward);
    // Compares with the last step's forward speed, so that field may only be overwritten
    // afterwards. The smoothing keeps uneven frames from shaking the pitch.
    _accelSmoothed = Lerp(_accelSmoothed, (forwardSpeed - _forwardSpeed) / dt, DampFactor(5, dt));
    _forwardSpeed = forwardSpeed;
    _pitch = SmoothDamp(_pitch, PitchFor(forwardSpeed, _accelSmoothed), _pitchVel, _handling._tiltSmoothTime, dt);

    // Leans against the sign of the yaw rate, and in full only from a ground speed of 10; at 5 it
    // is half, and turning on the spot gives none.
    const float bank = -std::min(groundSpeed / 10, 1.0f) * _yawVel * _handling._bankPerYawRate;
    _roll = SmoothDamp(_roll, Clamp(bank, -_handling._maxBank, _handling._maxBank), _rollVel, _handling._tiltSmoothTime,
                       dt);
    // A kick of 6 degrees fades in half a second.
    _recoil = MoveTowards(_recoil, 0, RecoilRecovery * dt);
    _hoverTime += dt;
}

} // namespace Vostrelin
