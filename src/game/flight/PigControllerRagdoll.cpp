/*
 * Takes a hit pig from its fall to its feet. DropOff hands the body to physics, TryLand decides
 * which collision ends the fall, and RagdollThenStandUp lets the body go limp and starts the
 * recovery. UpdateRecovery then has to be called repeatedly, because it polls the deadlines in
 * _recovery: standUpAt leads to StandUp, which sets turnAt, which leads to TurnToCamera, which may
 * set turnTo. Each stage clears its own entry, and CancelStandUp drops them all at once.
 */
#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/flight/PigController.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/flight/body/CrashInertia.h"
#include "game/flight/body/PigAnimator.h"
#include "game/flight/body/PigPartsHolder.h"
#include "game/hazards/BossPart.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {
namespace {

constexpr float FallMaxSeconds = 6;
// The search for ground begins 0.3 seconds after the body goes limp and may go on for 2 more, so
// it ends about 2.3 seconds after the crash.
constexpr float StandUpDelaySeconds = 0.3f;
constexpr float StandUpSearchSeconds = 2;
constexpr float StandUpMaxTilt = 35;
constexpr float StandUpBlendSeconds = 0.25f;
constexpr float StandTurnDelaySeconds = 1;
constexpr float StandTurnDegreesPerSecond = 180;
constexpr float StandTurnMinAngle = 15;
// These three grow with the pig.
constexpr float StandUpReach = 3;
constexpr float StandHeight = 0.242f;
constexpr float StandingTopOverGround = 1.5f;

/// The direction as seen on a plane; nothing when it all but stands on it.
std::optional<Vector3> Flattened(Vector3 direction, Vector3 up) {
    // The limit of 0.01 is a length. For a unit vector it means lying within about 0.6 degrees of
    // the plane's normal, where the flattened direction would be mostly rounding noise.
    const Vector3 flat = ProjectOnPlane(direction, up);
    return Length(flat) < 0.01f ? std::nullopt : std::optional(Normalized(flat));
}

} // namespace

void PigController::ActivateRagdoll() {
    // This comes before the early return, so a race bot is frozen in place too, although it never
    // goes limp. A ragdoll that is already active keeps its pose.
    _rb->SetKinematic(true);
    if (IsRaceBot() || _pigPartsHolder->IsRagdollActive()) return;
    ApplyAnimatorHandoff();
    _pigPartsHolder->ToggleRagdoll(*_rb, true);
}

/// The ragdoll sets out from the animated pose, which the animator then leaves alone.
void PigController::ApplyAnimatorHandoff() const {
    // The animator has to be on and at normal speed before it is evaluated. Evaluating by zero
    // seconds poses the bones without moving the animation on, and only then is the animator
    // switched off.
    ResetAnimatorHandoffState();
    if (const Ref<Animator> animator = _pigAnimator->Animator()) animator->Evaluate(0);
    _pigAnimator->SetAnimatorEnable(false);
}

void PigController::ResetAnimatorHandoffState() const {
    if (const Ref<Animator> animator = _pigAnimator->Animator()) animator->speed = 1;
    _pigAnimator->SetAnimatorEnable(true);
}

void PigController::DropOff(AfterHit kind) {
    if (kind == AfterHit::Stays) return;
    _flight.crashed = true;
    _flight.drop = kind;
    _flight.wedgedSeconds = 0;
    // The body is released first and then stopped, so the fall starts from rest whatever speed the
    // hit left.
    _rb->SetKinematic(false);
    _rb->SetVelocity(VectorZero);
}

// A plain drop ends at the first touch of anything but a boss, with a sound and no ragdoll. The
// other kinds of fall need one contact that is not sheer, so a pig that only brushes a wall keeps
// falling.
void PigController::TryLand(const Collision& collision) {
    if (IsBoss(*collision.collider)) return;
    if (_flight.drop == AfterHit::Drops) {
        _flight.drop = AfterHit::Stays;
        _rb->SetKinematic(true);
        return PlayLandSound();
    }
    for (const ContactPoint& contact : collision.Contacts())
        if (!CrashInertia::IsSheer(contact.normal)) return LandAfterFall(collision, contact);
}

void PigController::LandAfterFall(const Collision& collision, const ContactPoint& contact) {
    _flight.drop = AfterHit::Stays;
    _rb->SetKinematic(true);
    // A negative separation is the depth of the overlap. At -0.1 the body moves 0.1 along the
    // normal, out of the surface, before the ragdoll is fitted to it.
    if (contact.separation < 0) _rb->SetPosition(_rb->Position() - contact.normal * contact.separation);
    _pigPartsHolder->ResolveRagdollPenetration(collision.collider, contact.normal);
    _pigPartsHolder->RestBodyOn(contact.point, contact.normal);

    PlayHaptic();
    if (WingedFlight()) PlayHitSounds();
    PlayLandSound();
    ShakeCamera(1);

    // The velocity saved before the physics step is used, because the collision and the switch to
    // kinematic have already affected the body's own.
    const Vector3 impact = _flight.preStepVelocity;
    if (collision.collider->HasTag("Ground")) return HitGround(collision, impact, Length(impact));
    _pigAnimator->TriggerFall(Length(impact));
    RagdollThenStandUp();
}

Task<> PigController::WaitForBodyToLandAsync(CancellationToken ct) {
    // The deadline frees the waiting caller after 6 seconds even if the body never touches
    // anything that counts as a landing.
    const float deadline = Time::Now() + FallMaxSeconds;
    while (!IsDestroyed() && _flight.IsDropping() && Time::Now() < deadline)
        co_await NextFrame(ct);
}

void PigController::RagdollThenStandUp() {
    ActivateRagdoll();
    // ActivateRagdoll may have refused, as it does for a race bot. No deadline is set then, and
    // the pig stays as it is.
    if (!CrashBreakup::Enabled() || !_pigPartsHolder->IsRagdollActive()) return;
    _recovery.standUpAt = Time::Now() + StandUpDelaySeconds;
    if (const auto ground = FindStandingGround())
        _anchors.HoldLabelOver(ground->point.y + SkinScale() * StandingTopOverGround);
}

// The order lets a turn that has just been chosen begin in the same call. Standing up sets turnAt
// a full second ahead, so the pig never turns in the call that raised it.
void PigController::UpdateRecovery() {
    if (_recovery.standUpAt && Time::Now() >= *_recovery.standUpAt) TryStandUp();
    if (_recovery.turnAt && Time::Now() >= *_recovery.turnAt) TurnToCamera();
    if (_recovery.turnTo) ApplyStandTurn();
}

std::optional<RaycastHit> PigController::FindStandingGround() const {
    const Ref<Node> root = _pigPartsHolder->RagdollRoot();
    if (!root) return std::nullopt;

    std::vector<RaycastHit> hits;
    // The reach follows the pig's height scale: at scale 2 the ray looks 6 units down from the
    // ragdoll's root.
    Physics::RaycastAll(root->Position(), Axis::Down, StandUpReach * GetNode().WorldScale().y, hits,
                        {.triggers = Triggers::Ignore});
    for (const RaycastHit& hit : hits) {
        const RigidBody* body = hit.collider->AttachedBody();
        // A body that physics can still move might roll away from under the pig, so only fixed or
        // kinematic colliders count as ground. The pig's own parts and bosses are passed over as
        // well.
        const bool loose = body && !body->IsKinematic();
        if (!loose && !hit.collider->GetNode().IsChildOf(GetNode()) && !IsBoss(*hit.collider)) return hit;
    }
    return std::nullopt;
}

void PigController::TryStandUp() {
    const bool limp = _pigPartsHolder->IsRagdollActive();
    const auto ground = limp ? FindStandingGround() : std::nullopt;
    // The deadline is cleared before StandUp runs, so a get-up that cannot play is not tried
    // again. While the pig is limp, has no ground and has time left, the deadline stays and the
    // next call searches again.
    if (ground || !limp || Time::Now() > *_recovery.standUpAt + StandUpSearchSeconds) _recovery.standUpAt.reset();
    if (ground) StandUp(*ground);
}

void PigController::StandUp(const RaycastHit& ground) {
    // The pig leans with the slope by at most 35 degrees: on a slope of 50 it stands tilted by 35.
    const Vector3 up = RotateTowards(Axis::Up, ground.normal, StandUpMaxTilt);
    const Vector3 lying = _headTransform->Position() - _pigPartsHolder->RagdollRoot()->Position();
    // The pig rises facing the way its body lies, else the way its nose points, else world
    // forward. The last fallback is dereferenced on every call, which holds because up is never
    // more than 35 degrees from vertical, so forward cannot vanish when flattened.
    const Vector3 forward =
        Flattened(lying, up).value_or(Flattened(Nose(), up).value_or(*Flattened(Axis::Forward, up)));
    // The limp pose has to be captured while the ragdoll still holds it, since the blend at the
    // end starts from there. If no get-up animation plays, the method leaves with the ragdoll
    // still on.
    _pigPartsHolder->CaptureBodyPose();
    if (!_pigAnimator->PlayGetUp()) return;

    _pigPartsHolder->ToggleRagdoll(*_rb, false);
    SetBodyInterpolation(false);
    GetNode().SetPositionAndRotation(ground.point + up * (StandHeight * SkinScale()), LookRotation(forward, up));
    LevelVisualRoll();
    RestoreSkinLocalPose();
    _pigPartsHolder->BlendIntoAnimation(StandUpBlendSeconds);

    _recovery.stoodUp = true;
    _recovery.turnAt = Time::Now() + StandTurnDelaySeconds;
    _anchors.HoldLabelOver(ground.point.y + SkinScale() * StandingTopOverGround);
}

void PigController::CancelStandUp() {
    // This also clears stoodUp and sledTopPending, so a label update still waiting for the end of
    // the frame does nothing when it wakes.
    _recovery = {};
    _anchors.ReleaseLabel();
}

void PigController::TurnToCamera() {
    _recovery.turnAt.reset();
    const Camera* camera = Camera::Main();
    if (!camera) return;

    const Node& node = GetNode();
    const auto toCamera = Flattened(camera->GetNode().Position() - node.Position(), node.Up());
    // A camera straight above or below gives no direction. The turn then counts as 0 and the
    // method returns before toCamera is dereferenced.
    const float turn = toCamera ? SignedAngle(node.Forward(), *toCamera, node.Up()) : 0;
    if (std::abs(turn) < StandTurnMinAngle) return;
    _pigAnimator->TriggerTurn(turn >= 0);
    _recovery.turnTo = LookRotation(*toCamera, node.Up());
}

void PigController::ApplyStandTurn() {
    const Quaternion rotation =
        RotateTowards(GetNode().Rotation(), *_recovery.turnTo, StandTurnDegreesPerSecond * Time::DeltaTime());
    _rb->SetRotation(rotation);
    // A quarter turn takes half a second at 180 degrees a second. The last degree is dropped, so
    // the idle pose starts without waiting for an exact match.
    if (Angle(rotation, *_recovery.turnTo) > 1) return;
    _recovery.turnTo.reset();
    _pigAnimator->CrossFadeToStandingIdle();
}

Ref<Node> PigController::CrashedBody() const {
    // The ragdoll's root stays the crashed body after the pig has stood up, until the recovery is
    // cancelled.
    const bool crashed = _pigPartsHolder && (_pigPartsHolder->IsRagdollActive() || _recovery.stoodUp);
    return crashed ? _pigPartsHolder->RagdollRoot() : nullptr;
}

Node& PigController::CameraAnchor() {
    return _anchors.CameraAnchor(GetNode());
}

Node& PigController::BodyAnchor() {
    return _anchors.BodyAnchor(GetNode(), CrashedBody().Get());
}

/// The sled lifts its rider late in the frame.
Task<> PigController::HoldLabelOverSledAtFrameEnd() {
    _recovery.sledTopPending = true;
    co_await EndOfFrame(DestroyToken());
    // The exchange lets only one of several calls waiting in the same frame place the label.
    if (std::exchange(_recovery.sledTopPending, false)) _anchors.HoldLabelOver(VisualTopY());
}

float PigController::SkinScale() const {
    return (_skinReferences ? _skinReferences->GetNode() : GetNode()).WorldScale().y;
}

float PigController::VisualTopY() const {
    const float y = GetNode().Position().y;
    const std::optional<Bounds> bounds = MeshBoundsOf(*_skinsRoot);
    return bounds ? std::max(y, bounds->Max().y) : y;
}

} // namespace Vostrelin
