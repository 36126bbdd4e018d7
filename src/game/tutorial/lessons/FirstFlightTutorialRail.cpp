/*
 * Flies the pig along the rail, once a physics step, with an offset that the joystick steers.
 * FlyRailAsync lays the rail from the launch's own position and velocity, then adds to `_distance`
 * until the script sets `_knocked`. PlaceAt serves both this flight and PredictPig, so the carrot
 * is aimed at the very path the pig follows.
 */
#include "engine/physics/RigidBody.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/tutorial/lessons/FirstFlightConfig.h"
#include "game/tutorial/lessons/FirstFlightTutorial.h"
#include "game/ui/widgets/MobileJoystick.h"

namespace Vostrelin {
namespace {

constexpr float LeadIn = 30;
constexpr float Acceleration = 40;
constexpr float Deceleration = 10;
constexpr float FullBankSpeed = 20;
constexpr float LeastSpeed = 15;
constexpr float LeastWaypointGap = 10;
constexpr float IdleStickSquared = 1e-4f;

} // namespace

Task<> FirstFlightTutorial::FlyRailAsync(CancellationToken ct) {
    // The launch's push takes effect in the first step.
    co_await NextPhysicsStep(ct);
    co_await NextPhysicsStep(ct);
    LayRail();
    while (!_knocked) {
        const float dt = Time::FixedDeltaTime();
        if (!_offsetFrozen) {
            _speed = MoveTowards(_speed, _config.speed, dt * (_speed < _config.speed ? Acceleration : Deceleration));
            Steer(dt);
        }
        _distance += dt * _speed;
        // Sliding right at 10, half of FullBankSpeed, gives minus half of `bankDeg`.
        _pig->FlyScripted(PlaceAt(_distance).point, -Clamp(_offsetVelocity.x / FullBankSpeed, -1, 1) * _config.bankDeg);
        co_await NextPhysicsStep(ct);
    }
}

void FirstFlightTutorial::LayRail() {
    const Vector3 position = _pig->Body().Position();
    const Vector3 velocity = _pig->VelocityVector();
    _speed = std::max(ShotSpeed(Length(velocity)), LeastSpeed);
    const Vector3 direction = SqrLength(velocity) > 1 ? Normalized(velocity) : _pig->GetNode().Forward();
    std::vector<Vector3> points{position, position + direction * LeadIn};
    // Each waypoint must lie over 10 further in z than the last point kept: after a lead-in that
    // ends at z 30, one at 38 is skipped and one at 45 taken. The rail thus never turns back, and
    // the lead-in alone gives it the two points it needs.
    for (const Vector3& waypoint : _config.waypoints)
        if (waypoint.z > points.back().z + LeastWaypointGap) points.push_back(waypoint);
    _rail.emplace(points);
}

void FirstFlightTutorial::Steer(float dt) {
    const Vector2 stick = _inputLocked ? Vector2(0) : _joystick.Direction();
    const float smoothTime = SqrLength(stick) > IdleStickSquared ? _config.steerSmoothTime : _config.returnSmoothTime;
    _offset = SmoothDamp(_offset, Vector2(stick.x, -stick.y) * _config.maxOffset, _offsetVelocity, smoothTime, dt);
}

float FirstFlightTutorial::ShotSpeed(float ownShot) const {
    auto& upgrades = _services.Resolve<UpgradeController>();
    if (!upgrades.CurrentPigConfig()) return ownShot;
    const PigFlightRuntimeConfig strong =
        upgrades.CardsRuntime(*upgrades.CurrentPigConfig(), [this](const auto&) { return _config.launchCards; });
    return strong.launchForceMultiplier * Lerp(strong.minLaunchForce, strong.maxLaunchForce, _pig->LaunchPull01());
}

FirstFlightRail::Place FirstFlightTutorial::PlaceAt(float distance) const {
    const auto [point, tangent] = _rail.value().Sample(distance);
    return {point + Right(tangent) * _offset.x + Axis::Up * _offset.y, tangent};
}

FirstFlightRail::Place FirstFlightTutorial::PredictPig(float seconds) const {
    // `_distance` belongs to the last physics step, so the time since then counts too: at 10.01,
    // with that step at 10.00, half a second ahead means 0.51 of travel.
    return PlaceAt(_distance + _speed * (Time::Now() + seconds - Time::FixedNow()));
}

Vector3 FirstFlightTutorial::Right(Vector3 tangent) {
    return Normalized(Cross(Axis::Up, tangent));
}

} // namespace Vostrelin
