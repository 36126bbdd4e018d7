/*
 * Moves a flying body forward in time and offers each term of that motion on its own. A step first
 * swings the velocity towards the nose in still air, then gathers accelerations, then lets the
 * stick turn the body, and last adds the accelerations and moves the position. What lasts from one
 * step to the next lives in the `FlightState`, so the same state and input under the same config
 * and gravity give the same flight.
 */
#include "game/flight/model/FlightModel.h"

#include "engine/physics/Physics.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"

namespace Vostrelin {

float FlightModel::Gravity() const {
    return -Physics::Gravity().y * _config.gravityScale;
}

float FlightModel::StallSpeed() const {
    constexpr float Negligible = 0.0001f;
    const float bestLift = LiftCoefficient(_config.stallAngleRad);
    // Solves lift * aeroK * speed² = gravity for the speed: 9.81 with a lift of 1 and an aeroK of
    // 0.01 gives about 31.3. The guard keeps zero out of the divisor and negatives out of the
    // root.
    if (Gravity() <= Negligible || bestLift <= Negligible || _config.aeroK <= Negligible) return 0;
    return std::sqrt(Gravity() / (bestLift * _config.aeroK));
}

float FlightModel::LaunchSpeed(float pull01) const {
    return _config.launchForceMultiplier * Lerp(_config.minLaunchForce, _config.maxLaunchForce, pull01);
}

float FlightModel::LiftBlend(float time) const {
    return _config.liftDelay > 0 ? Clamp01(time / _config.liftDelay) : 1;
}

FlightState FlightModel::Launch(Vector3 position, Vector3 direction, float pull01, float powerMultiplier) const {
    direction = Normalized(direction);
    // The launch speed waits in `pendingVelocity`, so the first step still sees a body at rest and
    // finds no lift or drag.
    return {.position = position,
            .pendingVelocity = direction * (LaunchSpeed(pull01) * powerMultiplier),
            .rotation = LookRotation(direction)};
}

void FlightModel::Step(FlightState& state, Vector2 stick, bool boost, std::span<const Vector3> winds, float dt) const {
    // In wind this is skipped, as it would turn a crosswind's push back towards the nose.
    if (winds.empty()) state.velocity = AlignSideslip(state.velocity, state.rotation, dt);

    const Vector3 forward = state.Forward();
    const AeroForces aero = Aero(state).value_or(AeroForces{});
    // Boost also drains the state's energy, so it must run once per step. It stands outside
    // LiftBlend and pushes in full from the launch on.
    Vector3 acceleration = Physics::Gravity() * _config.gravityScale + Boost(state, boost, dt) +
                           (aero.lift + aero.drag + forward * _config.propThrust) * LiftBlend(state.time);
    for (const Vector3& wind : winds)
        acceleration += Wind(state.velocity, forward, wind);

    Control(state, ClampMagnitude(stick, 1), dt);
    // The pending velocity is a whole change of speed, so it is not scaled by `dt`. The position
    // then moves by the new velocity, which is steadier than using the old one.
    state.velocity += acceleration * dt + std::exchange(state.pendingVelocity, VectorZero);
    state.position += state.velocity * dt;
    state.time += dt;
}

float FlightModel::DragCoefficient(float aoa) const {
    // The blend equals sin² of the angle: 0 head on, 0.5 at 45 degrees, 1 at 90.
    return Lerp(_config.dragMinK, _config.dragMaxK, (1 - std::cos(2 * aoa)) / 2);
}

float FlightModel::LiftCoefficient(float aoa) const {
    return _config.liftK * std::sin(2 * aoa);
}

std::optional<AeroForces> FlightModel::Aero(const FlightState& state, float aoaClampDeg) const {
    constexpr float LiftLostPerRadianOfStall = 4;
    const float speed = Length(state.velocity);
    if (speed < 0.01f) return std::nullopt;

    const Vector3 path = state.velocity / speed;
    const float aoaDeg = Clamp(SignedAngle(state.Forward(), path, state.Right()), -aoaClampDeg, aoaClampDeg);
    const float aoa = aoaDeg * DegToRad;
    float drag = DragCoefficient(aoa);
    float lift = LiftCoefficient(aoa);
    // Past the stall, lift falls from its value at the stall: 0.1 rad beyond keeps 60% of it, 0.25
    // rad none. The angle is clamped, so getting here means that the stall lies below the clamp
    // and the divisor is positive.
    if (const float stall = _config.stallAngleRad, past = std::abs(aoa) - stall; past > 0) {
        // A stalled pig falls freely rather than hanging like a parachute, so that it can dive out of the stall.
        drag = Lerp(drag, _config.dragMinK, past / (aoaClampDeg * DegToRad - stall));
        lift = Sign(aoa) * LiftCoefficient(stall) * std::max(0.0f, 1 - LiftLostPerRadianOfStall * past);
    }

    // `liftCoef` chooses between lift straight up at 0 and lift square to the path at 1. The cross
    // product vanishes when the path runs along the wing, hence the fallback to the body's own up.
    Vector3 liftAxis = Slerp(Axis::Up, Normalized(Cross(path, state.Right())), Clamp01(_config.liftCoef));
    if (SqrLength(liftAxis) < 0.001f) liftAxis = state.rotation * Axis::Up;
    const float pressure = _config.aeroK * speed * speed;
    // Below `minLiftSpeed` drag fades in proportion: at half that speed it is halved again. The
    // floor of 1 keeps the divisor from zero.
    const float dragFade = Clamp01(speed / std::max(_config.minLiftSpeed, 1.0f));
    return AeroForces{aoaDeg, liftAxis * (lift * pressure), -path * (drag * pressure * dragFade)};
}

void FlightModel::Control(FlightState& state, Vector2 stick, float dt, float maxPitchUpDeg,
                          float maxPitchDownDeg) const {
    constexpr float PathShareOfPitch = 0.35f;
    if (std::abs(stick.x) > StickDeadZone) {
        // Path and nose turn by the same angle, so yawing opens no sideslip.
        const Quaternion yaw = AngleAxis(dt * stick.x * _config.yawSpeed, Axis::Up);
        state.velocity = yaw * state.velocity;
        state.rotation = Normalized(yaw * state.rotation);
    }
    if (std::abs(stick.y) > StickDeadZone) {
        const float degrees = dt * stick.y * _config.maxPitchDeg;
        const Quaternion pitched = Normalized(AngleAxis(degrees, state.Right()) * state.rotation);
        // A nose already past a limit, say thrown up by a bounce, may still be brought back.
        const float before = Elevation(state.rotation), after = Elevation(pitched);
        // A refused turn is dropped whole, not cut to the limit, and leaves the velocity alone
        // too.
        if ((after > maxPitchUpDeg && after > before) || (after < -maxPitchDownDeg && after < before)) return;
        state.rotation = pitched;
        // The path follows only in part: 2 degrees of nose move it by 0.7, and the other 1.3
        // change the angle of attack.
        state.velocity = AngleAxis(degrees * PathShareOfPitch, state.Right()) * state.velocity;
    }
}

Vector3 FlightModel::Boost(FlightState& state, bool boost, float dt) const {
    if (_config.nitroPower <= 0) return VectorZero;
    const float speed = Length(state.velocity);
    // Starting needs more energy than carrying on does, so a boost that is nearly spent runs out
    // instead of flickering.
    const bool burns = boost && (state.boosting || CanStartBoost(state.boostEnergy, speed));
    const std::optional<float> push = burns ? BurnBoost(state.boostEnergy, speed, dt) : std::nullopt;
    state.boosting = push.has_value();
    return state.Forward() * push.value_or(0);
}

bool FlightModel::IsFastEnoughToBoost(float speed) const {
    return speed > _config.minLiftSpeed * 0.25f;
}

bool FlightModel::CanStartBoost(float energy, float speed) const {
    return energy > 0.01f && IsFastEnoughToBoost(speed);
}

std::optional<float> FlightModel::BurnBoost(float& energy, float speed, float dt) const {
    if (energy <= 0.0001f || !IsFastEnoughToBoost(speed)) return std::nullopt;
    energy = std::max(0.0f, energy - _config.nitroDrainPerSec * dt);
    // The push weakens with the energy left after draining: a power of 20 at 0.4 gives 8.
    return _config.nitroPower * energy;
}

Vector3 FlightModel::Wind(Vector3 velocity, Vector3 forward, Vector3 wind) {
    constexpr float MinForwardSpeed = 5, FullPushSpeed = 15, CatchUpRate = 5;
    if (Dot(velocity, forward) <= MinForwardSpeed) return VectorZero;
    const Vector3 direction = Normalized(wind);
    // A body doing 12 along a wind of 20 lacks 8 and gains 40 per second once its speed is 15 or
    // more; one that outruns the wind gets nothing.
    const float deficit = std::max(0.0f, Length(wind) - Dot(direction, velocity));
    return direction * (deficit * CatchUpRate * Clamp01(Length(velocity) / FullPushSpeed));
}

Vector3 FlightModel::AlignSideslip(Vector3 velocity, Quaternion rotation, float dt) {
    constexpr float MinSpeed = 3, SnapDeg = 1;
    const Vector3 path = WithY(velocity, 0);
    const Vector3 heading = WithY(rotation * Axis::Forward, 0);
    if (Length(path) < MinSpeed || Length(heading) < 0.01f) return velocity;

    const float gap = SignedAngle(path, heading, Axis::Up);
    // A body moving backwards is left alone, as swinging it round would reverse its flight.
    if (std::abs(gap) > 90) return velocity;
    // Gaps under a degree close at once, so the damping does not trail on.
    return AngleAxis(std::abs(gap) < SnapDeg ? gap : gap * DampFactor(SideslipAlignRate, dt), Axis::Up) * velocity;
}

float FlightModel::Elevation(Quaternion rotation) {
    return 90 - Angle(rotation * Axis::Forward, Axis::Up);
}

float FlightModel::BestGlideAoa(float maxAoaDeg) const {
    float best = maxAoaDeg / 2;
    float bestRatio = 0;
    // Tries quarter degrees from 1 upwards; a limit below 1 leaves the initial half of it. A tie
    // keeps the smaller angle.
    for (int quarters = 4; static_cast<float>(quarters) / 4 <= maxAoaDeg; ++quarters) {
        const float degrees = static_cast<float>(quarters) / 4;
        const float drag = DragCoefficient(degrees * DegToRad);
        const float ratio = drag > 0 ? LiftCoefficient(degrees * DegToRad) / drag : 0;
        if (ratio > bestRatio) {
            best = degrees;
            bestRatio = ratio;
        }
    }
    return best;
}

float FlightModel::GlideAngle(float aoaDeg) const {
    constexpr float WithoutLiftDeg = 12;
    const float lift = LiftCoefficient(aoaDeg * DegToRad);
    // In a steady glide the tangent of the sink angle is drag over lift: 1 to 10 gives about 5.7
    // degrees.
    return lift > 0 ? std::atan2(DragCoefficient(aoaDeg * DegToRad), lift) * RadToDeg : WithoutLiftDeg;
}

} // namespace Vostrelin
