/*
 * Drives the camera that chases the pig in flight. `LateUpdate` turns the pig's speed, boost and
 * heading into a lens, a distance, a yaw and a shake, and writes them into the virtual camera's
 * body. `SetPig` must come first: the reset reads the pig's heading, and without a pig no frame is
 * updated. `ResetCameraState` clears the last flight whenever the pig is placed on the slingshot.
 * `StopMove` freezes the shot until `TriggerLaunchEffects`.
 */
#include "game/cameras/points/PlayCameraPoint.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/cameras/VirtualCamera.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "game/flight/PigController.h"
#include "game/levels/markers/FinishGate.h"

namespace Vostrelin {
namespace {

constexpr float AimDampingEaseSeconds = 0.35f;
constexpr float LaunchLinesAlpha = 0.35f;
/// The share of a shake that goes across its main direction.
constexpr float CrossShake = 0.6f;
/// A pig that points straight up or down has no heading.
constexpr float MinHeadingLengthSquared = 1e-4f;
/// Room between a pushed camera and what it must keep out of; more than the near clip.
constexpr float PushClearance = 2;

// Each shake draws from its own stretch of the noise: the sled's from 0 to 100, the others from
// 200 to 600 and from 600 to 1000. Shakes that run together therefore do not move in step.
Vector2 RandomSeeds(float minX, float minY, float span) {
    return {Random::Range(minX, minX + span), Random::Range(minY, minY + span)};
}

} // namespace

REGISTER_COMPONENT(PlayCameraPoint);

void PlayCameraPointFOVPerCity::Describe(Fields& f) {
    f("cityIndex", cityIndex);
    f("fovCurve", fovCurve);
    f("thresholdSpeedKmh", thresholdSpeedKmh);
    f("distancePerKmh", distancePerKmh);
    f("distanceSmoothSpeed", distanceSmoothSpeed);
}

void PlayCameraPoint::Describe(Fields& f) {
    CameraPoint::Describe(f);
    f("_baseDistance", _baseDistance);
    f("_maxDistance", _maxDistance);
    f("_useVerticalOffset", _useVerticalOffset);
    f("_minVerticalOffset", _minVerticalOffset);
    f("_maxVerticalOffset", _maxVerticalOffset);
    f("_maxOffsetSpeedKmh", _maxOffsetSpeedKmh);
    f("_yawFollowMaxDeg", _yawFollowMaxDeg);
    f("_yawSoftFollow", _yawSoftFollow);
    f("_yawSoftMaxDeg", _yawSoftMaxDeg);
    f("_yawSmoothTime", _yawSmoothTime);
    f("_yawDeadZoneDeg", _yawDeadZoneDeg);
    f("_holdYawWhenUnstable", _holdYawWhenUnstable);
    f("_dutchPerYawDeg", _dutchPerYawDeg);
    f("_fovPerCity", _fovPerCity);
    f("_sledShakeAmplitude", _sledShake.amplitude);
    f("_sledShakeFrequency", _sledShake.frequency);
    f("_sledShakeMaxSpeed", _sledShakeMaxSpeed);
    f("_sledShakeSpeedCurve", _sledShakeSpeedCurve);
    f("_nitroExtraDistance", _nitroExtraDistance);
    f("_nitroExtraFov", _nitroExtraFov);
    f("_nitroShakeAmplitude", _nitroShake.amplitude);
    f("_nitroShakeFrequency", _nitroShake.frequency);
    f.Optional("_nitroSpeedLinesPrefab", _nitroSpeedLinesPrefab);
    f("_nitroSpawnDistance", _nitroSpawnDistance);
    f("_velocitySpeedLinesThreshold", _velocitySpeedLinesThreshold);
    f("_launchSpeedLinesDuration", _launchSpeedLinesDuration);
    f("_microShakeDuration", _microShakeDuration);
    f("_microShakeFadeOut", _microShakeFadeOut);
    f("_microShakeAmplitude", _microShake.amplitude);
    f("_microShakeFrequency", _microShake.frequency);
    f("_microShakeCurve", _microShakeCurve);
    f("_completeForwardDistance", _completeForwardDistance);
    f("_completeUpDistance", _completeUpDistance);
    f("_completeForwardDuration", _completeForwardDuration);
}

void PlayCameraPoint::OnCreate() {
    CameraPoint::OnCreate();
    const VirtualCamera& camera = GetVirtualCamera();
    // The authored damping is kept as the base that `SetAimDamping` scales, so repeated scaling
    // does not compound.
    if (camera.aim) _baseAimDamping = {camera.aim->horizontalDamping, camera.aim->verticalDamping};
    if (camera.framingBody)
        _baseOffset = camera.framingBody->trackedOffset;
    else if (camera.offsetBody)
        _baseOffset = camera.offsetBody->followOffset;
    // `GetFOVConfig` falls back on the last entry, so the list must not be empty.
    if (_fovPerCity.empty()) _fovPerCity.emplace_back();
    _currentDistance = _baseDistance;
    _nitroShake.seed = RandomSeeds(200, 400, 200);
    _microShake.seed = RandomSeeds(600, 800, 200);
}

void PlayCameraPoint::SetPig(PigController& pig) {
    // Otherwise the former pig's return to its slingshot would still reset this camera.
    if (_pigController) _pigController->OnPlacedOnSlingshot.Unsubscribe(this);
    _pigController = pig;
    pig.OnPlacedOnSlingshot.Subscribe(this, &PlayCameraPoint::ResetCameraState);
    ResetCameraState();
}

void PlayCameraPoint::ResetCameraState() {
    _currentDistance = _baseDistance;
    _lastPigYawDeg = PigHeading().value_or(0);
    _alongLevelAxis = false;
    _cameraYawDeg = _cameraYawVel = 0;
    _aimDampingEaseStart.reset();
    SetAimDamping(1);
    GetVirtualCamera().lens.dutch = 0;
    StopAllSpeedLines(true);
    // The lines have just been stopped, so their previous states must read as off. Clearing the
    // expiry lets the next launch show its lines again.
    _wasNitroActive = _wasVelocityLines = _velocitySpeedLinesExpired = false;
    _microShakeTimeLeft = _launchSpeedLinesTimeLeft = 0;
}

void PlayCameraPoint::TriggerLaunchEffects() {
    _frozen = false;
    _microShakeTimeLeft = _microShakeDuration;
    _launchSpeedLinesTimeLeft = _launchSpeedLinesDuration;
    // The shot would otherwise swing round from wherever the last flight left it.
    GetVirtualCamera().SnapToTargets();
}

void PlayCameraPoint::DisableLockRoll() {
    if (auto& body = GetVirtualCamera().offsetBody) body->binding = OffsetBody::Binding::WorldSpace;
}

void PlayCameraPoint::EnableLockRoll() {
    if (auto& body = GetVirtualCamera().offsetBody) body->binding = OffsetBody::Binding::TargetWithoutRoll;
}

bool PlayCameraPoint::LocksRoll() const {
    const auto& body = GetVirtualCamera().offsetBody;
    return body && body->binding == OffsetBody::Binding::TargetWithoutRoll;
}

// From here until `ResetCameraState` the yaw heads for 0, the flight speed stays at its last
// value, and the aim's damping eases away.
void PlayCameraPoint::LookAlongLevelAxis() {
    _alongLevelAxis = true;
    _aimDampingEaseStart = Time::Now();
}

void PlayCameraPoint::StopMove() {
    _frozen = true;
    VirtualCamera& camera = GetVirtualCamera();
    // The shot is read while the camera still has its targets. The node then takes over its place,
    // and without targets it is free for `MoveForwardAsync` to move.
    const CameraState shot = camera.State();
    GetNode().SetPositionAndRotation(shot.position, shot.rotation);
    camera.follow = camera.lookAt = nullptr;
}

Task<> PlayCameraPoint::MoveForwardAsync(CancellationToken ct, std::span<const Bounds> keepOutOf) {
    Node& node = GetNode();
    // A tween still running on the node would pull against the new one.
    Tweens::Kill(node);
    const Vector3 start = node.Position();
    Vector3 end = start + node.Forward() * _completeForwardDistance + Axis::Up * _completeUpDistance;
    for (Bounds box : keepOutOf) {
        // The growth is shared between opposite sides, so twice the clearance leaves
        // `PushClearance` on each.
        box.Expand(2 * PushClearance);
        if (!FinishGate::SegmentIntersectsBox(start - box.center, end - box.center, box.extents)) continue;
        // A blocked push gives up its forward part and goes straight up or down. For a grown box
        // from 12 to 25 high, a start at 30 bound for 20 stops at 25, a start at 15 sinks to 12,
        // and a start at 10 stays. The next box is tested against this corrected end.
        end = start.y >= box.Max().y ? WithY(start, std::max(end.y, box.Max().y))
                                     : WithY(start, std::min(start.y, box.Min().y));
    }
    // The function is no coroutine itself: the boxes are read before it returns, so the caller's
    // span need not outlive the call.
    return Tweens::Move(node, end, _completeForwardDuration).SetEase(Ease::InOutSine).Await(ct);
}

void PlayCameraPoint::StartSledShake() {
    _sledShake.seed = RandomSeeds(0, 0, 100);
    _sledShakeActive = true;
}

void PlayCameraPoint::StartWindSpeedLines() {
    _windSpeedLines.Start(_nitroSpeedLinesPrefab, _nitroSpawnDistance);
}

void PlayCameraPoint::StopAllSpeedLines(bool immediate) {
    for (SpeedLines* lines : {&_windSpeedLines, &_nitroSpeedLines, &_velocitySpeedLines})
        immediate ? lines->StopImmediate() : lines->Stop();
}

// The first entry for the current city wins; a city without one uses the last entry in the list.
const PlayCameraPointFOVPerCity& PlayCameraPoint::GetFOVConfig() const {
    const auto found = std::ranges::find(_fovPerCity, _currentCityIndex, &PlayCameraPointFOVPerCity::cityIndex);
    return found == _fovPerCity.end() ? _fovPerCity.back() : *found;
}

void PlayCameraPoint::LateUpdate() {
    if (_frozen || !_pigController) return;
    // Along the level's axis the last speed of the flight is held, so the lens and distance do not
    // react to the pig slowing down.
    if (!_alongLevelAxis) _lastFlightSpeedKmh = _pigController->Velocity();
    const float speed = _lastFlightSpeedKmh;
    const bool boosting = _pigController->IsBoostActive();
    EaseAimDamping();
    // Comes before the shakes, which use the `_nitroBlend` worked out here; the yaw and distance
    // must likewise be ready before `PlaceBody`.
    UpdateLensAndDistance(speed, boosting);
    UpdateYaw();
    PlaceBody(speed, AdvanceShakes(speed, boosting));
    UpdateSpeedLines(boosting);
}

void PlayCameraPoint::SetAimDamping(float share) {
    if (auto& aim = GetVirtualCamera().aim) {
        aim->horizontalDamping = _baseAimDamping.x * share;
        aim->verticalDamping = _baseAimDamping.y * share;
    }
}

void PlayCameraPoint::EaseAimDamping() {
    // Halfway, after 0.175 s, half of the authored damping is left. From 0.35 s on it is 0, until
    // `ResetCameraState` restores it.
    if (_aimDampingEaseStart) SetAimDamping(1 - Clamp01((Time::Now() - *_aimDampingEaseStart) / AimDampingEaseSeconds));
}

void PlayCameraPoint::UpdateLensAndDistance(float speed, bool boosting) {
    const PlayCameraPointFOVPerCity& city = GetFOVConfig();
    const float step = Time::DeltaTime() * city.distanceSmoothSpeed;
    // The boost fades in and out at twice the rate at which the distance follows its target.
    _nitroBlend = Lerp(_nitroBlend, boosting ? 1.0f : 0.0f, 2 * step);
    GetVirtualCamera().lens.fieldOfView = city.fovCurve.Evaluate(speed) + _nitroExtraFov * _nitroBlend;

    // Only speed above the threshold counts: with a threshold of 100 and 0.05 per km/h, a speed of
    // 180 adds 4. The maximum distance then caps the sum, boost included.
    const float pullBack = city.distancePerKmh * std::max(speed - city.thresholdSpeedKmh, 0.0f);
    const float target = std::min(_baseDistance + pullBack + _nitroExtraDistance * _nitroBlend, _maxDistance);
    _currentDistance = Lerp(_currentDistance, target, step);
}

// In degrees on the level plane: 0 looks along +Z and 90 along +X. Empty when the pig points
// almost straight up or down, where the angle would jump about.
std::optional<float> PlayCameraPoint::PigHeading() const {
    const Vector3 ahead = WithY(_pigController->GetNode().Forward(), 0);
    if (SqrLength(ahead) < MinHeadingLengthSquared) return std::nullopt;
    return glm::degrees(std::atan2(ahead.x, ahead.z));
}

// Beyond the dead zone the camera follows fully up to one limit, then by a share up to another.
// With a dead zone of 5, a full limit of 20, a share of 0.3 and a soft limit of 30, a heading of
// -35 gives -(20 + 10 * 0.3) = -23, and 65 would give 32 but stops at 30.
float PlayCameraPoint::ComputeTargetYaw(float heading) const {
    const float turn = std::max(std::abs(heading) - std::max(_yawDeadZoneDeg, 0.0f), 0.0f);
    const float fully = std::max(_yawFollowMaxDeg, 0.0f);
    const float followed = turn > fully ? fully + (turn - fully) * _yawSoftFollow : turn;
    return Sign(heading) * std::min(followed, std::max(fully, _yawSoftMaxDeg));
}

void PlayCameraPoint::UpdateYaw() {
    // A pig that has lost a wing may spin, so its last steady heading can be held; the same
    // heading serves when it has none.
    if (!_holdYawWhenUnstable || _pigController->HasBothWings()) _lastPigYawDeg = PigHeading().value_or(_lastPigYawDeg);
    const float target = _alongLevelAxis ? 0 : ComputeTargetYaw(_lastPigYawDeg);
    _cameraYawDeg = SmoothDampAngle(_cameraYawDeg, target, _cameraYawVel, _yawSmoothTime, Time::DeltaTime());
}

Vector2 PlayCameraPoint::Shake::At(float strength, float pace) const {
    const float time = Time::Now() * frequency * pace;
    // Noise from 0 to 1 becomes a swing from -1 to 1: a value of 0.75 at an amplitude of 0.2 and
    // half strength moves by 0.05. The axes read the noise along different directions, so they do
    // not move alike.
    return amplitude * strength * (2.0f * Vector2{PerlinNoise(time, seed.x), PerlinNoise(seed.y, time)} - 1.0f);
}

Vector2 PlayCameraPoint::AdvanceShakes(float speed, bool boosting) {
    Vector2 shake{0};
    if (_sledShakeActive) {
        const float strength = Clamp01(_sledShakeSpeedCurve.Evaluate(InverseLerp(0, _sledShakeMaxSpeed, speed)));
        // Strength is also the pace, so a slow sled shakes both less and more slowly. This shake
        // is mainly vertical, the launch's mainly sideways.
        shake += _sledShake.At(strength, strength) * Vector2{CrossShake, 1};
    }
    if (boosting) shake += _nitroShake.At(_nitroBlend);
    if (_microShakeTimeLeft > 0) {
        _microShakeTimeLeft -= Time::DeltaTime();
        const float progress = 1 - InverseLerp(0, _microShakeDuration, _microShakeTimeLeft);
        // Full strength until the last `_microShakeFadeOut` seconds, then down to 0: with a fade
        // of 0.2 s and 0.05 s left, a quarter remains.
        const float fade =
            _microShakeTimeLeft >= _microShakeFadeOut ? 1 : InverseLerp(0, _microShakeFadeOut, _microShakeTimeLeft);
        shake += _microShake.At(_microShakeCurve.Evaluate(progress) * fade) * Vector2{1, CrossShake};
    }
    return shake;
}

// A framing body takes the distance directly and shows the yaw only as a tilt of the lens. An
// offset body has the distance put into its offset, which is then turned by the yaw.
void PlayCameraPoint::PlaceBody(float speed, Vector2 shake) {
    VirtualCamera& camera = GetVirtualCamera();
    Vector3 offset = _baseOffset;
    if (_useVerticalOffset)
        offset.y = Lerp(_minVerticalOffset, _maxVerticalOffset, InverseLerp(0, _maxOffsetSpeedKmh, speed));
    if (camera.framingBody) {
        camera.framingBody->cameraDistance = _currentDistance;
        camera.framingBody->trackedOffset = offset + Vector3{shake, 0};
        camera.lens.dutch = -_cameraYawDeg * _dutchPerYawDeg;
    } else if (camera.offsetBody) {
        offset.z -= _currentDistance;
        // At a distance of 10 and a yaw of 90, an offset of (0, 3, 0) becomes (-10, 3, 0), behind
        // a pig that heads along +X. The shake is added after the turn, so the yaw does not rotate
        // it.
        camera.offsetBody->followOffset = AngleAxis(_cameraYawDeg, Axis::Up) * offset + Vector3{shake, 0};
    }
}

void PlayCameraPoint::UpdateSpeedLines(bool boosting) {
    // Acts only on the frame in which the boost changes; otherwise the lines would be restarted or
    // stopped on every frame.
    if (std::exchange(_wasNitroActive, boosting) != boosting)
        boosting ? _nitroSpeedLines.Start(_nitroSpeedLinesPrefab, _nitroSpawnDistance) : _nitroSpeedLines.Stop();

    _launchSpeedLinesTimeLeft = std::max(_launchSpeedLinesTimeLeft - Time::DeltaTime(), 0.0f);
    // The launch lines need both time left and enough speed. Once they have stopped they count as
    // expired until the next reset, so a speed that wavers about the threshold does not make them
    // flicker.
    const bool wanted = !_velocitySpeedLinesExpired && _launchSpeedLinesTimeLeft > 0 &&
                        _pigController->Velocity() > _velocitySpeedLinesThreshold;
    if (std::exchange(_wasVelocityLines, wanted) == wanted) return;
    if (wanted) return _velocitySpeedLines.Start(_nitroSpeedLinesPrefab, _nitroSpawnDistance, LaunchLinesAlpha);
    _velocitySpeedLines.Stop();
    _velocitySpeedLinesExpired = true;
}

} // namespace Vostrelin
