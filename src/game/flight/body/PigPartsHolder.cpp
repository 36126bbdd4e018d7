/*
 * Switches the pig between its animated body and a ragdoll, and looks after the ragdoll until the
 * animation takes over again. ToggleRagdoll swaps the colliders and frees the bones, then shifts
 * the pig out of surrounding geometry; FixedUpdate freezes the pose once the body lies still and
 * adds extra fall gravity. For the way back, CaptureBodyPose has to run before BlendIntoAnimation,
 * and ApplyBlend then eases from the captured pose into the animated one.
 */
#include "game/flight/body/PigPartsHolder.h"

#include "engine/physics/Physics.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/common/scene/RigidbodyExtensions.h"
#include "game/flight/body/CrashBreakup.h"

namespace Vostrelin {
namespace {

constexpr float SlippedPastSurfaceDepth = 0.5f;
constexpr float LyingSpeed = 0.25f;
constexpr float LyingHoldSeconds = 0.3f;
constexpr float LyingMaxSeconds = 3;
constexpr float MovingSpeed = 1;
constexpr int MaxEnvironmentPushes = 4;
constexpr size_t MaxPenetrationHits = 16;
constexpr float NegligibleDepth = 0.01f;
/// An overlap that opens along the contact normal by less than this cannot be left that way.
constexpr float MinAlongNormal = 0.05f;

void Shift(Node& node, Vector3 offset) {
    node.SetPosition(node.Position() + offset);
}

} // namespace

REGISTER_COMPONENT(PigPartsHolder);

void PigPartsHolder::Describe(Fields& f) {
    f("_mainCollider", _mainCollider);
    f("_rigidbodyRagdoll", _rigidbodyRagdoll);
    f("_rigidbodyRagdollColliders", _rigidbodyRagdollColliders);
    f("_boneSpineRb", _boneSpineRb);
    f("_rollSphereRb", _rollSphereRb);
    f("_particleSystem", _particleSystem);
    f("_rollForceMin", _rollForceMin);
    f("_rollForceMax", _rollForceMax);
    f("_forwardPushForce", _forwardPushForce);
    f("_minRollDuration", _minRollDuration);
    f("_rollTimeout", _rollTimeout);
    f("_settledThreshold", _settledThreshold);
    f("_sphereMass", _sphereMass);
    f("_sphereDrag", _sphereDrag);
    f("_sphereAngularDrag", _sphereAngularDrag);
    f("_ragdollMaxDepenetrationVelocity", _ragdollMaxDepenetrationVelocity);
    f("_ragdollSurfaceClearance", _ragdollSurfaceClearance);
    f("_ragdollMaxActivationOffset", _ragdollMaxActivationOffset);
    f("_ragdollMaxEnvironmentOffset", _ragdollMaxEnvironmentOffset);
}

// A list may hold gaps, and a bone may go with a part: each step passes over what is missing.
void PigPartsHolder::OnCreate() {
    for (const auto& body : _rigidbodyRagdoll) {
        if (!body) continue;
        Node& bone = body->GetNode();
        // Recorded once, while the bones still have their starting pose; ToggleRagdoll(false) puts
        // them back to it.
        _boneInitials.push_back({bone, bone.LocalPosition(), bone.LocalRotation()});
    }
    for (size_t i = 0; i < _rigidbodyRagdollColliders.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (_rigidbodyRagdollColliders[i] && _rigidbodyRagdollColliders[j])
                Physics::IgnoreCollision(*_rigidbodyRagdollColliders[i], *_rigidbodyRagdollColliders[j]);
}

Ref<Node> PigPartsHolder::RagdollRoot() const {
    if (_boneSpineRb) return _boneSpineRb->GetNode();
    // Without a spine body, the first body still present stands in for it.
    for (const auto& body : _rigidbodyRagdoll)
        if (body) return body->GetNode();
    return nullptr;
}

void PigPartsHolder::ToggleRagdoll(RigidBody& mainBody, bool state) {
    for (const auto& body : _rigidbodyRagdoll) {
        if (!body) continue;
        body->SetKinematic(!state);
        body->SetUseGravity(state);
        body->SetDetectCollisions(state);
        body->SetInterpolation(state); // An animated bone must not lag behind the pig.
        if (state) body->SetMaxDepenetrationSpeed(_ragdollMaxDepenetrationVelocity);
        RigidbodyExtensions::ResetVelocity(body);
    }
    for (const auto& collider : _rigidbodyRagdollColliders)
        if (collider) collider->SetEnabled(state);
    // The main collider and the ragdoll's are never on together, or the pig would collide with its
    // own limbs.
    if (_mainCollider) _mainCollider->SetEnabled(!state);

    _ragdollActive = state;
    _poseHeld = false;
    _ragdollSeconds = _lyingSeconds = 0;
    // Has to come before _blendStartTime is cleared, since UndoBlend does nothing without it.
    UndoBlend();
    _blendStartTime.reset();
    // Comes after the colliders are switched on, because DeepestPush passes over disabled ones.
    if (state) return PushOutOfEnvironment(mainBody);

    // Forgotten only when the ragdoll ends, so a surface given to RestBodyOn before the ragdoll
    // starts still counts.
    _restNormal = VectorZero;
    for (const BonePose& initial : _boneInitials)
        initial.Restore();
}

void PigPartsHolder::PushOutOfEnvironment(const RigidBody& mainBody) {
    Vector3 total = VectorZero;
    for (int i = 0; i < MaxEnvironmentPushes; ++i) {
        const std::optional<Vector3> push = DeepestPush(mainBody);
        if (!push) return;
        total += *push;
        // Checked before the shift, so the push that would exceed the limit is dropped while
        // earlier ones stay. With a limit of 1 and pushes of 0.6 and 0.5 the same way, the pig
        // moves 0.6.
        if (Length(total) > _ragdollMaxEnvironmentOffset) return;
        Shift(GetNode(), *push);
    }
}

std::optional<Vector3> PigPartsHolder::DeepestPush(const RigidBody& mainBody) {
    Penetration deepest;
    for (const auto& own : _rigidbodyRagdollColliders) {
        if (!own || !own->IsEnabled()) continue;
        const Bounds box = own->WorldBounds();
        Physics::OverlapBox(box.center, box.extents, NoRotation, _penetrationHits,
                            {Physics::CollisionMask(own->GetNode().Layer()), Triggers::Ignore});
        if (_penetrationHits.size() > MaxPenetrationHits) _penetrationHits.resize(MaxPenetrationHits);
        for (Collider* other : _penetrationHits) {
            // The pig's own colliders and those of its main body are not surroundings to be pushed
            // out of.
            if (!other || other->GetNode().IsChildOf(GetNode()) || other->AttachedBody() == &mainBody) continue;
            const auto overlap = Physics::ComputePenetration(*own, *other);
            if (overlap && overlap->depth > deepest.depth) deepest = *overlap;
        }
    }
    if (deepest.depth < NegligibleDepth) return std::nullopt;
    // The clearance leaves a small gap, so the next pass does not find the same contact again.
    return deepest.direction * (deepest.depth + _ragdollSurfaceClearance);
}

void PigPartsHolder::ResolveRagdollPenetration(Ref<Collider> impactCollider, Vector3 contactNormal) {
    if (!impactCollider) return;
    // A contact without a usable normal is treated as flat ground.
    const Vector3 normal = SqrLength(contactNormal) < 0.001f ? Axis::Up : Normalized(contactNormal);
    float travel = 0;
    Vector3 fallback = VectorZero;
    for (const auto& own : _rigidbodyRagdollColliders) {
        if (!own || own == impactCollider) continue;
        const auto overlap = Physics::ComputePenetration(*own, *impactCollider);
        if (!overlap || overlap->depth <= 0) continue;
        const float clear = overlap->depth + _ragdollSurfaceClearance;
        if (const float along = Dot(overlap->direction, normal); along > MinAlongNormal)
            travel = std::max(travel, clear / along);
        else if (overlap->depth > Length(fallback))
            fallback = overlap->direction * clear;
    }
    // The cap keeps a deep overlap, or a small along that inflates the travel, from throwing the
    // pig far away.
    const Vector3 offset = ClampMagnitude(fallback + normal * travel, _ragdollMaxActivationOffset);
    if (SqrLength(offset) > 1e-6f) Shift(GetNode(), offset);
}

void PigPartsHolder::RestBodyOn(Vector3 point, Vector3 normal) {
    _restPoint = point;
    _restNormal = Normalized(normal);
}

void PigPartsHolder::FixedUpdate() {
    if (_ragdollActive && !_poseHeld && CrashBreakup::Enabled()) HoldPoseWhenLying();
    if (_fallGravityScale > 1 && (_ragdollActive || !_fallingParts.empty())) ApplyExtraGravity();
}

void PigPartsHolder::HoldPoseWhenLying() {
    const float speed = RagdollSpeed();
    _ragdollSeconds += Time::DeltaTime();
    _lyingSeconds = speed < LyingSpeed ? _lyingSeconds + Time::DeltaTime() : 0;
    // Two ways to come to rest: 0.3 seconds in a row below speed 0.25, or, once 3 seconds have
    // passed, any moment below speed 1. The second ends a slow jitter that would keep resetting
    // _lyingSeconds.
    _poseHeld = _lyingSeconds >= LyingHoldSeconds || (speed < MovingSpeed && _ragdollSeconds >= LyingMaxSeconds);
    if (!_poseHeld) return;
    for (const auto& body : _rigidbodyRagdoll) {
        if (!body || body->IsKinematic()) continue;
        RigidbodyExtensions::ResetVelocity(body);
        body->SetKinematic(true);
    }
}

float PigPartsHolder::RagdollSpeed() const {
    float sum = 0, count = 0;
    for (const auto& body : _rigidbodyRagdoll) {
        if (!body || body->IsKinematic()) continue;
        sum += Length(body->Velocity());
        ++count;
    }
    // With no free body left the speed is 0, which HoldPoseWhenLying counts as lying.
    return count > 0 ? sum / count : 0;
}

void PigPartsHolder::ApplyExtraGravity() {
    const Vector3 gravity = Physics::Gravity();
    const Vector3 extra = gravity * (_fallGravityScale - 1);
    // Physics already applies gravity once, so the extra is the scale minus one. On a rest
    // surface, subtracting gravity cancels that share and the full scaled pull goes straight into
    // the surface, so a slope does not make the body slide. On level ground both forms agree: at
    // scale 2 each adds one more gravity downwards.
    const Vector3 onBody = IsHeldByRestSurface() ? -_restNormal * Length(gravity) * _fallGravityScale - gravity : extra;
    for (const auto& body : _rigidbodyRagdoll)
        if (body && !body->IsKinematic()) body->AddForce(onBody, ForceMode::Acceleration);
    for (const auto& part : _fallingParts)
        if (part && !part->IsKinematic() && part->UsesGravity() && part->GetNode().IsActive())
            part->AddForce(extra, ForceMode::Acceleration);
}

bool PigPartsHolder::IsHeldByRestSurface() {
    if (_restNormal == VectorZero) return false;
    const Ref<Node> root = RagdollRoot();
    // Once the root is more than 0.5 below the surface, it has gone past the edge or through.
    // Clearing the normal makes that final, and ordinary gravity takes over until RestBodyOn is
    // called again.
    if (root && Dot(root->Position() - _restPoint, _restNormal) < -SlippedPastSurfaceDepth) _restNormal = VectorZero;
    return _restNormal != VectorZero;
}

void PigPartsHolder::CaptureBodyPose() {
    _blendFrom.clear();
    const Ref<Node> spine = RagdollRoot();
    if (!spine) return;
    Node& root = spine->Parent() ? *spine->Parent() : *spine;
    root.Walk([this](Node& bone) { _blendFrom.push_back({bone, bone.LocalPosition(), bone.LocalRotation()}); });
    // The root, which must be the first node Walk visits, is kept in world space; the others stay
    // local. The body then seems to stay where it lay even if the pig's node is moved before the
    // blend.
    _blendFrom.front() = {root, root.Position(), root.Rotation()};
}

void PigPartsHolder::BlendIntoAnimation(float seconds) {
    // Nothing captured means nothing to blend from, so no blend starts.
    _blendStartTime = _blendFrom.empty() ? std::nullopt : std::optional(Time::Now());
    _blendSeconds = seconds;
    // The animator rewrites only what its clips touch, so the blend needs to know where the rest is heading.
    _blendTo = _blendFrom;
    // This also replaces the root's world pose, copied from _blendFrom, with a local one, as
    // Restore writes local values.
    for (BonePose& pose : _blendTo)
        if (pose.bone) pose = {pose.bone, pose.bone->LocalPosition(), pose.bone->LocalRotation()};
}

void PigPartsHolder::UndoBlend() const {
    if (!_blendStartTime) return;
    // ApplyBlend takes each bone's current pose as its target. Last frame's mixed values must be
    // removed before the animator runs, or bones its clips do not touch would blend towards their
    // own blended pose.
    for (const BonePose& pose : _blendTo)
        pose.Restore();
}

void PigPartsHolder::ApplyBlend() {
    if (!_blendStartTime) return;
    // A length of zero or less finishes the blend in one call.
    const float progress = _blendSeconds > 0 ? Clamp01((Time::Now() - *_blendStartTime) / _blendSeconds) : 1;
    // Starts and ends gently: a quarter of the way through, the weight is about 0.16.
    const float weight = SmoothStep(0, 1, progress);
    for (const BonePose& from : _blendFrom) {
        if (!from.bone) continue;
        Node& bone = *from.bone;
        if (&from == &_blendFrom.front()) {
            bone.SetPositionAndRotation(Lerp(from.position, bone.Position(), weight),
                                        Slerp(from.rotation, bone.Rotation(), weight));
        } else {
            bone.SetLocalPosition(Lerp(from.position, bone.LocalPosition(), weight));
            bone.SetLocalRotation(Slerp(from.rotation, bone.LocalRotation(), weight));
        }
    }
    // By now the weight is 1 and the bones are at their animated pose, so later calls can leave
    // them alone.
    if (progress >= 1) _blendStartTime.reset();
}

void PigPartsHolder::BonePose::Restore() const {
    // The bone may have gone with a part since its pose was stored.
    if (!bone) return;
    bone->SetLocalPosition(position);
    bone->SetLocalRotation(rotation);
}

} // namespace Vostrelin
