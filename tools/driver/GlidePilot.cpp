/*
 * Finds a stick deflection by trial flights. Steer runs through a list of swerves, and Foresee
 * flies each one ahead in the flight model and casts its path against the scene's colliders.
 * StickFor turns a swerve into a deflection both for those trial steps and for the final answer,
 * so what was tested is what is flown. No choice is kept between calls: each starts afresh from
 * the state it is given.
 */
#include "tools/driver/GlidePilot.h"

#include "engine/physics/Physics.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"

namespace Tools {

using namespace Vostrelin;

namespace {

constexpr float UsableShareOfStallAngle = 0.8f;
/// An error of this size takes the whole stick.
constexpr float FullStickDeg = 14;
constexpr float AimAhead = 70;
constexpr float WingClearance = 3.5f;

// The launch's speed is first turned into height.
constexpr float LaunchClimbDeg = 20;
constexpr float LevelOffSeconds = 1.4f;

// The look ahead is a row of straight legs.
constexpr int Legs = 8;
constexpr int StepsPerLeg = 5;
// 8 legs of 5 steps of 0.04 s look 1.6 s ahead, with one cast per 0.2 s leg.
constexpr float StepSeconds = 0.04f;

} // namespace

GlidePilot::GlidePilot(const PigFlightRuntimeConfig& config, Curve centreLine)
    : _model(config), _centreLine(std::move(centreLine)),
      _safeAoaDeg(config.stallAngleRad * RadToDeg * UsableShareOfStallAngle) {
    // The nose stands above the flight path by the angle of attack, and the path sinks by the
    // glide angle: 6 and 10 degrees would give an elevation of -4.
    const float aoa = _model.BestGlideAoa(_safeAoaDeg);
    _glideElevationDeg = aoa - _model.GlideAngle(aoa);
}

Vector2 GlidePilot::Steer(const FlightState& state) const {
    // From the cheapest to the dearest.
    constexpr Swerve Swerves[] = {{0, 0},  {0, 6},   {0, -8}, {12, 0},  {-12, 0},
                                  {0, 14}, {0, -18}, {28, 4}, {-28, 4}, {0, 26}};
    Swerve best;
    float farthest = -Infinity;
    for (const Swerve& swerve : Swerves) {
        const std::optional<float> hit = Foresee(state, swerve);
        // The first clear swerve wins, so the order of the list matters. If none is clear, the one
        // that hits farthest along z is flown, the earlier one on a tie.
        if (!hit) return StickFor(state, swerve);
        if (*hit > farthest) {
            farthest = *hit;
            best = swerve;
        }
    }
    return StickFor(state, best);
}

Vector2 GlidePilot::StickFor(const FlightState& state, Swerve swerve) const {
    const float aimX = _centreLine.Evaluate(state.position.z + AimAhead) + swerve.aside;
    // Flattening the forward vector keeps pitch out of the turn. On a straight course, 12 aside at
    // 70 ahead asks for about 10 degrees.
    const float turn = SignedAngle(WithY(state.Forward(), 0), Vector3(aimX - state.position.x, 0, AimAhead), Axis::Up);
    const float pathDeg = 90 - Angle(state.velocity, Axis::Up);
    const float plainDeg = SmoothStep(LaunchClimbDeg, _glideElevationDeg, state.time / LevelOffSeconds);
    // Keeps the nose within the usable angle of attack around the present path, however steep the
    // swerve: with a path at -10 and a limit of 12, a wish for 20 becomes 2.
    const float elevation = Clamp(plainDeg + swerve.climbDeg, pathDeg - _safeAoaDeg, pathDeg + _safeAoaDeg);
    // A nose that is too high gives a positive y. An error of 7 degrees takes half the stick.
    return ClampMagnitude(Vector2(turn, FlightModel::Elevation(state.rotation) - elevation) / FullStickDeg, 1);
}

std::optional<float> GlidePilot::Foresee(FlightState state, Swerve swerve) const {
    const QueryFilter obstacles{LayerMask::Named("Obstacle")}, ground{LayerMask::Named("Ground"), Triggers::Ignore};
    for (int leg = 0; leg < Legs; ++leg) {
        const Vector3 from = state.position;
        for (int step = 0; step < StepsPerLeg; ++step)
            _model.Step(state, StickFor(state, swerve), false, {}, StepSeconds);

        const Vector3 way = state.position - from;
        auto hit = Physics::SphereCast(from, WingClearance, way, Length(way), obstacles);
        if (!hit) hit = Physics::Raycast(from, way, Length(way), ground);
        // Distance along the leg becomes z: from 100, a hit 5 away on a leg whose direction has z
        // 0.9 lies at 104.5.
        if (hit) return from.z + Normalized(way).z * hit->distance;
    }
    return std::nullopt;
}

} // namespace Tools
