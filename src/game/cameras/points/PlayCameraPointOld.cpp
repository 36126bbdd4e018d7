/*
 * Each fixed step takes the direction of the pig's path, turns the camera offset into that
 * direction, and eases the virtual camera's follow offset and a separate look target towards the
 * new values. SetPig has to run after OnCreate, because it places the look target that OnCreate
 * makes. Until SetPig has supplied a pig and an offset body, FixedUpdate returns early.
 */
#include "game/cameras/points/PlayCameraPointOld.h"

#include "engine/animation/cameras/VirtualCamera.h"
#include "game/flight/PigController.h"

namespace Vostrelin {
namespace {

/// Rates per second of the exponential smoothing: slow while the player steers, so that the turn shows.
constexpr float OffsetRate = 6, LookRate = 8;
constexpr float OffsetRateUnsteered = 50, LookRateUnsteered = 60;
constexpr float StillSpeed = 0.05f;
constexpr float SteeringThreshold = 0.001f;

// Height has its own rate, so it stays slow even when the horizontal axes use the fast unsteered
// one.
Vector3 Approach(Vector3 current, Vector3 target, float rateAcross, float rateUp, float dt) {
    const float across = DampFactor(rateAcross, dt), up = DampFactor(rateUp, dt);
    return {Lerp(current.x, target.x, across), Lerp(current.y, target.y, up), Lerp(current.z, target.z, across)};
}

} // namespace

REGISTER_COMPONENT(PlayCameraPointOld);

void PlayCameraPointOld::Describe(Fields& f) {
    CameraPoint::Describe(f);
    f("_cameraOffset", _cameraOffset);
    f("_lookAheadDistance", _lookAheadDistance);
    f("_verticalDotThreshold", _verticalDotThreshold);
    f("_inputDeadzone", _inputDeadzone);
}

void PlayCameraPointOld::OnCreate() {
    CameraPoint::OnCreate();
    _lookTarget = Node::Create("PigLookTarget");
}

void PlayCameraPointOld::OnDestroy() {
    if (_lookTarget) _lookTarget->Destroy();
}

void PlayCameraPointOld::SetPig(PigController& pig) {
    _pig = pig;
    VirtualCamera& camera = GetVirtualCamera();
    camera.follow = pig.GetNode();
    camera.lookAt = _lookTarget;
    if (!camera.aim) camera.aim.emplace(); // Without an aim the camera would not turn to what it looks at.
    OffsetBody& body = camera.offsetBody ? *camera.offsetBody : camera.offsetBody.emplace();
    body.binding = OffsetBody::Binding::WorldSpace;
    // FixedUpdate already smooths the horizontal offset, and damping in the body would add a
    // second lag.
    body.damping.x = body.damping.z = 0;
    body.followOffset = _cameraOffset;
    // Starting at its goal spares the look target a sweep from wherever the node was created.
    _lookTarget->SetPosition(pig.GetNode().Position() + PathFrame().first * _lookAheadDistance);
}

std::pair<Vector3, Vector3> PlayCameraPointOld::PathFrame() const {
    const Vector3 velocity = _pig->VelocityVector();
    // A velocity near zero has no dependable direction, so the pig's nose stands in.
    const Vector3 path = Length(velocity) < StillSpeed ? _pig->GetNode().Forward() : Normalized(velocity);
    // World up nearly parallel to the path would leave LookRotation without a definite roll. At
    // 0.95 the switch comes about 18 degrees from vertical.
    const bool upright = std::abs(Dot(path, Axis::Up)) > _verticalDotThreshold;
    return {path, upright ? _pig->GetNode().Up() : Axis::Up};
}

void PlayCameraPointOld::FixedUpdate() {
    if (!_pig) return;
    auto& body = GetVirtualCamera().offsetBody;
    if (!body) return;

    const float dt = Time::FixedDeltaTime();
    const auto [path, up] = PathFrame();
    const float stick = Length(_pig->CameraTurnInput());
    // The range beyond the dead zone is stretched to 0..1: with 0.05, a stick at 0.525 gives 0.5.
    // The floor avoids dividing by zero when the dead zone is 1.
    const bool steered = Clamp01((stick - _inputDeadzone) / std::max(1 - _inputDeadzone, 1e-4f)) > SteeringThreshold;
    const Vector3 offset = LookRotation(path, up) * _cameraOffset;
    const Vector3 look = _pig->GetNode().Position() + path * _lookAheadDistance;
    body->followOffset =
        Approach(body->followOffset, offset, steered ? OffsetRate : OffsetRateUnsteered, OffsetRate, dt);
    _lookTarget->SetPosition(
        Approach(_lookTarget->Position(), look, steered ? LookRate : LookRateUnsteered, LookRate, dt));
}

} // namespace Vostrelin
