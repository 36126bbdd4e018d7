/*
 * Drops the knocked pig into a trough on the ground under a close-up camera, and holds the camera
 * helpers that the giant's scene uses as well. DropIntoTroughAsync first finds the ground ahead,
 * places the trough and works out the root pose that lays the body on its back; only then does it
 * move the pig, frame by frame, with the camera following in the same step. CutToAsync keeps one
 * close-up at most, in `_camera`, and destroys the former before it makes another.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/cameras/CameraBrain.h"
#include "engine/animation/cameras/CameraRig.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/cameras/CameraController.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelHolder.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/tutorial/lessons/FirstFlightConfig.h"
#include "game/tutorial/lessons/FirstFlightTutorial.h"

namespace Vostrelin {
namespace {

constexpr int CameraPriority = 40;
constexpr int CutFrames = 2;
constexpr float MinFall = 25;
constexpr float FallArc = 12;
constexpr float FallFlips = 2;
constexpr float TroughCameraRate = 3;
constexpr float CameraGroundClearance = 0.6f;

// The ray starts 20 above the point and reaches 60 down, so it finds ground as far as 40 below. It
// only raises: over ground at 5, a height of 3 becomes 5.6 and one of 8 stays.
Vector3 AboveGround(Vector3 position) {
    constexpr float Above = 20, Reach = 60;
    const QueryFilter solid{LayerMask::Named("Ground") | LayerMask::Named("Obstacle"), Triggers::Ignore};
    const auto hit = Physics::Raycast(position + Axis::Up * Above, Axis::Down, Reach, solid);
    return hit ? WithY(position, std::max(position.y, hit->point.y + CameraGroundClearance)) : position;
}

/// Where the pig's root must stand, in that pose, for its lowest visible point to be at `floor` or above.
Vector3 RestingAbove(Node& pig, Vector3 position, Quaternion rotation, float floor) {
    // The pose is tried on the real pig, measured and undone without a wait in between. With the
    // floor at 2 and the lowest point at 1.5, the result is 0.5 higher; a pig that is already
    // clear of the floor is not lowered.
    const Vector3 wasAt = pig.Position();
    const Quaternion wasTurned = pig.Rotation();
    pig.SetPositionAndRotation(position, rotation);
    const std::optional<Bounds> visible = MeshBoundsOf(pig);
    pig.SetPositionAndRotation(wasAt, wasTurned);
    return visible ? position + Axis::Up * std::max(0.0f, floor - visible->Min().y) : position;
}

} // namespace

Vector3 FirstFlightTutorial::Flat(Vector3 direction) {
    // Compared with a squared length, so it stands for a horizontal part of 0.01. Anything shorter
    // has no usable heading, and Forward takes its place.
    constexpr float Vertical = 1e-4f;
    const Vector3 flat = WithY(direction, 0);
    return SqrLength(flat) > Vertical ? Normalized(flat) : Axis::Forward;
}

std::shared_ptr<void> FirstFlightTutorial::ForbidBlends() {
    CameraRig& rig = CameraRig::Current();
    const auto cut = std::make_shared<const CameraRig::BlendOverride>([](auto&&...) { return CameraBlend::Cut(); });
    // The pointer is null and exists for its deleter, which a shared_ptr runs even so; do not test
    // it for success. Each call saves the override it found, so nested ones must be released in
    // reverse order.
    return {nullptr, [&rig, saved = std::exchange(rig.blendOverride, cut)](void*) { rig.blendOverride = saved; }};
}

Task<> FirstFlightTutorial::CutToAsync(std::optional<Pose> view) {
    const auto noBlends = ForbidBlends();
    if (_camera) std::exchange(_camera, nullptr)->Destroy();
    if (view) {
        _camera = Node::Create("FirstFlightCamera");
        _camera->SetPositionAndRotation(view->position, view->rotation);
        auto& camera = _camera->Add<VirtualCamera>();
        camera.priority = CameraPriority;
        // With the live camera's lens, the cut changes the pose alone.
        if (const CameraBrain* brain = CameraRig::Current().Brain(); brain && brain->LiveCamera())
            camera.lens = brain->LiveCamera()->lens;
    }
    // `noBlends` is still alive during these frames, so the switch happens under the override.
    co_await DelayFrames(CutFrames);
}

FirstFlightTutorial::Pose FirstFlightTutorial::FindLanding(Vector3 start, Vector3 forward) const {
    constexpr float LeastHeading = 0.1f, Above = 200, Reach = 2000, BlindDrop = 50;
    const float along = std::max((_config.troughZ - start.z) / std::max(forward.z, LeastHeading), MinFall);
    const Vector3 ahead = start + forward * along;
    const auto hit =
        Physics::Raycast(ahead + Axis::Up * Above, Axis::Down, Reach, {LayerMask::Named("Ground"), Triggers::Ignore});
    if (!hit) return {ahead + Axis::Down * BlindDrop, LookRotation(forward)};
    // Turns to the heading first, then tilts with the slope of the ground.
    return {hit->point, FromToRotation(Axis::Up, hit->normal) * LookRotation(forward)};
}

Vector3 FirstFlightTutorial::PlaceTrough(Pose& rim) {
    if (!_level->SledPrefab()) return rim.position + rim.rotation * _config.troughLiePosition;
    _trough = Instantiate(_level->SledPrefab(), rim.position, rim.rotation);
    _trough->SetLocalScale(_pig->SkinRefs()->SledRoot()->WorldScale());
    if (const std::optional<Bounds> visible = MeshBoundsOf(*_trough)) {
        // The prefab's origin need not be at its bottom: on ground at 10 with the lowest point at
        // 9.7, the trough rises by 0.3. The bounds were taken before that move, so the rim adds
        // the lift too.
        const float lift = rim.position.y - visible->Min().y;
        _trough->SetPosition(rim.position + Axis::Up * lift);
        rim.position = WithY(visible->center, visible->Max().y + lift);
    }
    return _trough->TransformPoint(_config.troughLiePosition);
}

Task<> FirstFlightTutorial::DropIntoTroughAsync(CancellationToken ct) {
    const Ref<Node> pig = _pig->GetNode();
    const Pose start{pig->Position(), pig->Rotation()};
    const Vector3 forward = Flat(pig->Forward());
    Pose rim = FindLanding(start.position, forward);
    const Vector3 liePoint = PlaceTrough(rim);

    // It is the body that must end on its back at the lie point; the pig's root goes wherever that takes it.
    Node& skin = _pig->SkinRefs()->GetNode();
    const Animator* animator = skin.GetInChildren<Animator>(Search::IncludeInactive);
    const Ref<Node> body = animator ? animator->GetNode() : skin;
    // Read from the right: a half roll onto the back, the pitch, then the rim's slope and heading.
    const Quaternion lying = rim.rotation * Euler(-_config.troughLiePitch, 0, 0) * Euler(0, 0, 180);
    // The inner product is the body's rotation relative to the root. Undoing it gives the root
    // rotation at which the body itself is `lying`; the position below is derived from the same
    // relation.
    const Quaternion endRotation = lying * Inverse(Inverse(start.rotation) * body->Rotation());
    // The lie point is where his back rests: a body whose origin is at the feet would sink, on its back, through
    // the trough and the ground, as the trough itself is lifted onto the rim by its visible bottom.
    const Vector3 end =
        RestingAbove(*pig, liePoint - endRotation * (Inverse(start.rotation) * (body->Position() - start.position)),
                     endRotation, liePoint.y);

    const Node& eye = Camera::Main()->GetNode();
    // Starts at the game camera's own pose, so the cut does not show and the view can drift from
    // there to the trough.
    co_await CutToAsync(Aim(eye.Position(), eye.Position() + eye.Forward()));
    const Vector3 cameraEnd = rim.position + LookRotation(forward) * _config.troughCamOffset;

    for (float t = 0; t < 1;) {
        co_await AfterLateUpdate(ct);
        t = std::min(t + Time::DeltaTime() / _config.fallSeconds, 1.0f);
        // The arc adds nothing at either end and 12 halfway: falling from 60 to 10, the pig is at
        // 47.5 + 12 = 59.5 when t is 0.5.
        const float height = Lerp(start.position.y, end.y, t * t) + 4 * FallArc * t * (1 - t);
        // Two flips make 720 degrees at t = 1, which leaves `endRotation` as it is. FallFlips must
        // stay a whole number, or the pig would land turned away from it.
        pig->SetPositionAndRotation(WithY(Lerp(start.position, end, t), height),
                                    Slerp(start.rotation, endRotation, t) * Euler(t * 360 * FallFlips, 0, 0));
        const float closing = DampFactor(TroughCameraRate, Time::UnscaledDeltaTime());
        const Pose view = Aim(AboveGround(Lerp(_camera->Position(), cameraEnd, closing)), body->Position());
        _camera->SetPositionAndRotation(view.position, view.rotation);
    }
    _pig->PlayScriptedClip(_config.troughClip);
    _pig->PlaySound("PigLand");
    if (_config.troughShake > 0) _services.Resolve<CameraController>().ShakeCamera(_config.troughShake);
}

} // namespace Vostrelin
