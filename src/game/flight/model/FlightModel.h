#pragma once

#include "game/common/Game.h"

#include <span>

namespace Vostrelin {

struct PigFlightRuntimeConfig;

/// A flying body, as a plain value.
struct FlightState {
    Vector3 position = VectorZero;
    Vector3 velocity = VectorZero;
    Vector3 pendingVelocity = VectorZero; ///< Added once, by the next step.
    Quaternion rotation = NoRotation;
    float time = 0; ///< Since the launch.
    float boostEnergy = 1;
    bool boosting = false;

    Vector3 Forward() const { return rotation * Axis::Forward; }
    Vector3 Right() const { return rotation * Axis::Right; }
};

/// What the air does to a body with two wings. The forces are accelerations.
struct AeroForces {
    float aoaDeg = 0; ///< Positive when the path lies below the nose.
    Vector3 lift = VectorZero;
    Vector3 drag = VectorZero;
};

/// The rules of two-winged flight, as pure functions of their arguments and a config. The pig applies the terms to
/// its rigid body; `Step` applies them to a `FlightState`, to look ahead without a scene.
class FlightModel {
public:
    static constexpr float AoaClampDeg = 85;
    static constexpr float MaxPitchUpDeg = 70;
    static constexpr float MaxPitchDownDeg = 70;
    static constexpr float SideslipAlignRate = 6;
    /// A smaller deflection of the stick does nothing.
    static constexpr float StickDeadZone = 0.001f;

    /// The config is read anew in every call, and must outlive the model.
    explicit FlightModel(const PigFlightRuntimeConfig& config) : _config(config) {}

    const PigFlightRuntimeConfig& Config() const { return _config; }
    /// The downward acceleration.
    float Gravity() const;
    /// The speed at which the best lift below the stall carries the weight; 0 when there is none.
    float StallSpeed() const;
    float LaunchSpeed(float pull01) const;
    /// The share of lift, drag and thrust that acts so long after the launch.
    float LiftBlend(float time) const;

    FlightState Launch(Vector3 position, Vector3 direction, float pull01, float powerMultiplier) const;
    /// `winds` are the velocities of the zones that the body is in.
    void Step(FlightState& state, Vector2 stick, bool boost, std::span<const Vector3> winds, float dt) const;

    /// Nothing for a body at rest.
    std::optional<AeroForces> Aero(const FlightState& state, float aoaClampDeg = AoaClampDeg) const;
    /// Turns the body and its velocity, which keeps its length.
    void Control(FlightState& state, Vector2 stick, float dt, float maxPitchUpDeg = MaxPitchUpDeg,
                 float maxPitchDownDeg = MaxPitchDownDeg) const;
    Vector3 Boost(FlightState& state, bool boost, float dt) const;
    bool CanStartBoost(float energy, float speed) const;
    /// Burns one step's nitro and gives the strength of its push; nothing when it has to stop.
    std::optional<float> BurnBoost(float& energy, float speed, float dt) const;
    /// One zone's push, which brings the body up to the wind's speed and never brakes it.
    static Vector3 Wind(Vector3 velocity, Vector3 forward, Vector3 wind);
    /// The velocity, swung about the vertical towards the nose.
    static Vector3 AlignSideslip(Vector3 velocity, Quaternion rotation, float dt);
    /// The nose's angle above the horizon.
    static float Elevation(Quaternion rotation);

    /// The angle of attack, up to `maxAoaDeg`, with the most lift for its drag.
    float BestGlideAoa(float maxAoaDeg) const;
    /// How steeply a steady glide at that angle of attack sinks, in degrees.
    float GlideAngle(float aoaDeg) const;

private:
    // Both take radians, and hold below the stall.
    float DragCoefficient(float aoa) const;
    float LiftCoefficient(float aoa) const;
    bool IsFastEnoughToBoost(float speed) const;

    const PigFlightRuntimeConfig& _config;
};

} // namespace Vostrelin
