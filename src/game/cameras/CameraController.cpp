/*
 * Chooses which virtual camera is live and passes effects, targets and shakes on to it. Camera
 * points register themselves by state type, and a switch deactivates the old point and activates
 * the new one. A cut is a switch plus a temporary hook in the camera rig that replaces one blend.
 * The waiting methods watch the camera brain and return at once if there is none. Upgrade moves
 * play on the live camera, one at a time.
 */
#include "game/cameras/CameraController.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/cameras/ImpulseSource.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "game/cameras/points/LaunchCameraPoint.h"
#include "game/cameras/points/PlayCameraPoint.h"

namespace Vostrelin {
namespace {

constexpr int StillFrames = 5;
constexpr float StillDistance = 0.02f;
constexpr float StillDegrees = 0.05f;
/// Rotations this close count as the same one: this near, the angle is mostly rounding.
constexpr float SameRotationDot = 0.999999f;

constexpr float HeroicDutch = 5;
// Compared with a squared length, so a stored home within 0.00001 units of the origin counts as
// not yet set.
constexpr float UnsetHomeSqr = 1e-10f;
constexpr float HeroicPushIn = 0.4f;

// The tween keeps a raw pointer into the camera's lens, so the camera must outlive it;
// HeroicMoveAsync links its sequence to the camera for this reason.
Tween TweenLens(VirtualCamera& camera, float Lens::* member, float end, float seconds) {
    float* value = &(camera.lens.*member);
    return Tweens::To<float>([value] { return *value; }, [value](float now) { *value = now; }, end, seconds);
}

/// The brain beside the impulse source, or else the one on the main camera.
CameraBrain* FindBrain(const ImpulseSource& impulseSource) {
    if (auto* brain = impulseSource.GetNode().Get<CameraBrain>()) return brain;
    const Camera* main = Camera::Main();
    return main ? main->GetNode().Get<CameraBrain>() : nullptr;
}

// The absolute value is needed because a quaternion and its negative are the same rotation. A dot
// of 0.999999 is a turn of about 0.16 degrees, so smaller turns come back as zero.
float TurnDegrees(Quaternion a, Quaternion b) {
    return std::abs(Dot(a, b)) > SameRotationDot ? 0 : Angle(a, b);
}

} // namespace

void HeroicCameraEntry::Describe(Fields& f) {
    f("category", category);
    f("position", position);
    f("localEulerAngles", localEulerAngles);
    f("fov", fov);
}

CameraController::CameraController(ImpulseSource& impulseSource, const CameraControllerConfig& config)
    : _impulseSource(impulseSource), _config(config), _brain(FindBrain(impulseSource)) {}

// Stores the point's address without owning it. A second point for the same state type replaces
// the first.
void CameraController::RegisterCameraPoint(CameraPoint& point) {
    _cameraPoints[point.StateType()] = &point;
    Log::Info("Registered camera point for {}", point.StateType().Name());
}

CameraPoint* CameraController::TryGetPoint(Type state) const {
    const auto found = _cameraPoints.find(state);
    return found == _cameraPoints.end() ? nullptr : found->second;
}

void CameraController::SwitchToState(Type state) {
    // An ordinary switch cancels a cut that is still waiting for its blend.
    _cutTo = nullptr;
    CameraPoint* point = TryGetPoint(state);
    // An unknown state leaves the current camera live, since this return comes before anything is
    // deactivated.
    if (!point) return Log::Warning("No camera point registered for {}", state.Name());
    if (_currentPoint) _currentPoint->Deactivate();
    _currentPoint = point;
    point->Activate();
    Log::Info("Switched camera to {}", state.Name());
}

void CameraController::CutToState(Type state) {
    SwitchToState(state);
    // Without a point the switch did not happen, and LiveCamera would still be the old camera,
    // which must not be marked for a cut.
    if (!TryGetPoint(state)) return;
    // Set after SwitchToState, which clears this field.
    _cutTo = LiveCamera();
    if (!_cutBlend)
        _cutBlend = std::make_shared<CameraRig::BlendOverride>(std::bind_front(&CameraController::CutBlend, this));
    auto& hook = CameraRig::Current().blendOverride;
    // The hook found here is saved only when it is not already ours; saving our own would make
    // CutBlend call itself without end.
    if (hook != _cutBlend) _blendBeforeCut = std::exchange(hook, _cutBlend);
}

CameraBlend CameraController::CutBlend(const VirtualCamera* from, const VirtualCamera& to, CameraBlend blend) {
    // The earlier hook is asked first, so blends to other cameras come out as they would without a
    // pending cut.
    if (_blendBeforeCut) blend = (*_blendBeforeCut)(from, to, std::move(blend));
    if (_cutTo.Get() != &to) return blend;
    _cutTo = nullptr;
    auto& hook = CameraRig::Current().blendOverride;
    // The cut is used up, so the earlier hook goes back, but only if ours is still installed; a
    // hook that someone else has set since is left alone.
    if (hook == _cutBlend) hook = std::exchange(_blendBeforeCut, nullptr);
    return CameraBlend::Cut();
}

VirtualCamera* CameraController::LiveCamera() const {
    return _currentPoint ? &_currentPoint->GetVirtualCamera() : nullptr;
}

PlayCameraPoint* CameraController::LiveFlightPoint() const {
    // The cast gives null both when no point is live and when the live one is not a flight camera,
    // so the shake and speed line calls do nothing outside the flight.
    return dynamic_cast<PlayCameraPoint*>(_currentPoint);
}

void CameraController::SetFollowTarget(Ref<Node> target) {
    if (auto* camera = LiveCamera()) camera->follow = target;
}

void CameraController::SetLookAtTarget(Ref<Node> target) {
    if (auto* camera = LiveCamera()) camera->lookAt = target;
}

void CameraController::SnapToTargets() {
    if (auto* camera = LiveCamera()) camera->SnapToTargets();
}

void CameraController::StartSledShake() {
    if (auto* flight = LiveFlightPoint()) flight->StartSledShake();
}

void CameraController::StopSledShake() {
    if (auto* flight = LiveFlightPoint()) flight->StopSledShake();
}

void CameraController::StartWindSpeedLines() {
    if (auto* flight = LiveFlightPoint()) flight->StartWindSpeedLines();
}

void CameraController::StopWindSpeedLines() {
    if (auto* flight = LiveFlightPoint()) flight->StopWindSpeedLines();
}

void CameraController::SetLaunchDistanceOffset(float extraDistance) {
    if (auto* launch = dynamic_cast<LaunchCameraPoint*>(_currentPoint)) launch->SetDistanceOffset(extraDistance);
}

void CameraController::SetLaunchUpgradeZOffset(float upgradeOffset) {
    // Looks the launch point up by registration, so the offset is stored even while another camera
    // is live, unlike SetLaunchDistanceOffset, which acts on the current point alone.
    if (auto* launch = TryGetPoint<LaunchCameraPoint>()) launch->SetUpgradeZOffset(upgradeOffset);
}

void CameraController::ShakeCamera(float velocity) {
    _impulseSource.GenerateImpulse(velocity);
}

Task<> CameraController::WaitForBlendAsync(CancellationToken ct) {
    if (!_brain) co_return;
    // One frame passes before the first check, which gives a switch made just before this call
    // time to start its blend.
    do {
        co_await NextFrame(ct);
    } while (_brain->IsBlending());
}

Task<> CameraController::WaitUntilStillAsync(float maxSeconds, CancellationToken ct) {
    if (!_brain) co_return;
    const Ref<Node> eye = _brain->GetNode();
    // Measured in real time, so a paused or slowed game cannot stretch the wait.
    const double deadline = Time::RealtimeSinceStartup() + maxSeconds;
    for (int still = 0; still < StillFrames && Time::RealtimeSinceStartup() < deadline;) {
        const Vector3 position = eye->Position();
        const Quaternion rotation = eye->Rotation();
        co_await NextFrame(ct);
        const bool rested = Distance(position, eye->Position()) < StillDistance &&
                            TurnDegrees(rotation, eye->Rotation()) < StillDegrees;
        // The rested frames must follow one another: four still frames and then a move of 0.03
        // units start the count again from zero.
        still = rested ? still + 1 : 0;
    }
}

void CameraController::PlayHeroicMove(UpgradeCategory category, float inDuration, float outDuration, float holdTime) {
    const auto entry = std::ranges::find(_config.heroicEntries, category, &HeroicCameraEntry::category);
    // Income has no camera move even if the configuration lists one, and a category without an
    // entry is skipped silently.
    if (category == UpgradeCategory::Income || entry == _config.heroicEntries.end()) return;
    // A request made while a move is still running is dropped, not queued.
    if (!_currentPoint || !_heroicMove.IsDone()) return;
    _heroicMove = HeroicMoveAsync(LiveCamera(), *entry, inDuration, outDuration, holdTime);
}

// The camera reference and the entry are taken by value because the coroutine goes on after the
// caller has returned.
Task<> CameraController::HeroicMoveAsync(Ref<VirtualCamera> camera, HeroicCameraEntry entry, float inDuration,
                                         float outDuration, float holdTime) {
    Node& node = camera->GetNode();
    // The home position is taken once and then reused, so repeated moves return to the same place
    // and small errors do not add up.
    if (SqrLength(PosBeforeUpgrade) < UnsetHomeSqr) PosBeforeUpgrade = node.LocalPosition();
    const Vector3 home = PosBeforeUpgrade;
    const Vector3 pushedIn = entry.position + HeroicPushIn * node.Forward();
    Tweens::Kill(node);
    Haptics::Play(HapticPreset::LightImpact);

    // Append starts a new phase and Join runs beside it, so 0.5 s in, 1 s of hold and 0.5 s out
    // make 2 s. The rotation and field of view to return to are read while the sequence is being
    // built, before anything has moved; the dutch angle simply goes back to zero.
    co_await Tweens::Sequence()
        .SetLink(*camera)
        .Append(Tweens::LocalMove(node, entry.position, inDuration).SetEase(Ease::OutCubic))
        .Join(Tweens::LocalRotate(node, entry.localEulerAngles, inDuration).SetEase(Ease::OutCubic))
        .Join(TweenLens(*camera, &Lens::dutch, HeroicDutch, inDuration).SetEase(Ease::OutSine))
        .Join(TweenLens(*camera, &Lens::fieldOfView, entry.fov, inDuration).SetEase(Ease::OutSine))
        .Append(Tweens::LocalMove(node, pushedIn, holdTime).SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(node, home, outDuration).SetEase(Ease::InOutSine))
        .Join(Tweens::LocalRotate(node, node.LocalRotation(), outDuration).SetEase(Ease::InOutSine))
        .Join(TweenLens(*camera, &Lens::dutch, 0, outDuration).SetEase(Ease::InOutSine))
        .Join(TweenLens(*camera, &Lens::fieldOfView, camera->lens.fieldOfView, outDuration).SetEase(Ease::InOutSine));
}

} // namespace Vostrelin
