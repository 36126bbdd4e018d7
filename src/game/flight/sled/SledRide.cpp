/*
 * Moves a sled over the ground one physics step at a time. Step looks for ground below the body,
 * has GripAt mix friction and steering from the surface weights, pushes and turns the body, and
 * reports whether the ride goes on. Begin has to set the starting z first, since rolling back is
 * measured against the furthest z reached.
 */
#include "game/flight/sled/SledRide.h"

#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/flight/sled/TerrainSurfaceDetector.h"

namespace Vostrelin {

void SledRide::Describe(Fields& f) {
    f("_sledGroundMask", _groundMask);
    f("_sledStopSpeed", _stopSpeed);
}

void SledRide::SetSurfaces(Ref<TerrainSurfaceDetector> detector, std::vector<Asset<SurfaceProfile>> profiles) {
    _detector = std::move(detector);
    _profiles = std::move(profiles);
    // GripAt indexes the weights by profile, so both lists need the same length.
    _weights.assign(_profiles.size(), 0);
}

SledRide::Outcome SledRide::Step(RigidBody& body, float gravity, float stickX, float dt) {
    constexpr float ProbeRise = 0.5f, ProbeLength = 5;
    constexpr float SlopeAlignRate = 3, SpinKept = 0.7f, RollBackTolerance = 0.001f;

    QueryFilter filter{.triggers = Triggers::Ignore};
    if (_groundMask.bits != 0) filter.layers = _groundMask;
    const Vector3 position = body.Position();
    // Starting half a unit above the body still finds ground level with its origin; the ray ends
    // 4.5 units below it.
    const auto ground = Physics::Raycast(position + Axis::Up * ProbeRise, Axis::Down, ProbeLength, filter);
    // Without ground, the body, the weights and the furthest z stay as they were.
    if (!ground) return Outcome::Airborne;

    const Grip grip = GripAt(*ground);
    const Vector3 normal = ground->normal;
    const float speed = Length(body.Velocity());
    const Vector3 path = Normalized(body.Velocity());
    // Friction can stop the sled within a step, but never reverse it.
    Vector3 acceleration = -path * std::min(gravity * normal.y * grip.friction, speed / dt);
    // The push lies along the ground and square to the path, so it bends the path.
    if (speed > 0.5f && std::abs(stickX) > 0.01f) acceleration += Cross(normal, path) * (grip.steering * stickX);
    body.AddForce(acceleration, ForceMode::Acceleration);

    if (const Vector3 heading = Normalized(ProjectOnPlane(path, normal)); speed > 1 && heading != VectorZero)
        body.MoveRotation(Slerp(body.Rotation(), LookRotation(heading, normal), dt * SlopeAlignRate));
    // This factor applies per step, not per second: ten steps leave about 3 percent of the spin.
    body.SetAngularVelocity(body.AngularVelocity() * SpinKept);

    // Progress counts along z only, and the tolerance keeps tiny jitter from ending the ride.
    const bool rollsBack = position.z < _furthestZ - RollBackTolerance;
    _furthestZ = std::max(_furthestZ, position.z);
    return rollsBack || speed < _stopSpeed ? Outcome::Stopped : Outcome::Sliding;
}

SledRide::Grip SledRide::GripAt(const RaycastHit& hit) {
    constexpr Grip Unknown{.friction = 0.15f, .steering = 8};
    if (!_detector || _profiles.empty()) return Unknown;

    _detector->GetTextureWeights(hit, _weights);
    // Half a surface of friction 0.1 and half of 0.3 give 0.2. A missing profile adds nothing, so
    // its share lowers the grip.
    Grip grip{0, 0};
    for (size_t i = 0; i < _profiles.size(); ++i) {
        if (!_profiles[i]) continue;
        grip.friction += _weights[i] * _profiles[i]->forwardFriction;
        grip.steering += _weights[i] * _profiles[i]->steerPower;
    }
    return grip;
}

} // namespace Vostrelin
