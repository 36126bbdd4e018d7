/*
 * Keeps a node and its simulated body in step, in both directions. Writes to the node queue the
 * component, and `Sync` compares the node with `_shown` to find what others changed, then places
 * the body in the world. `Show` goes the other way: it writes the simulated pose to the node and
 * records it in `_shown`, so that its own writes are not mistaken for jumps. Forces are only
 * summed here, in the fields of the body that a step consumes, and whatever reads a pose or a
 * centre of mass syncs first.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/world/Link.h"
#include "engine/physics/world/PhysicsSystem.h"

namespace Engine {

using namespace Simulation;

REGISTER_COMPONENT(RigidBody);

namespace {

// Keeps the division by mass in `AddForce` finite.
constexpr float MinMass = 1e-4f;

World& CurrentWorld() {
    return PhysicsSystem::Current().GetWorld();
}

// Bullet multiplies velocities by these factors: 0 for a frozen axis, 1 for a free one.
btVector3 Freedom(AxisSet frozen) {
    return btVector3(!frozen.x, !frozen.y, !frozen.z);
}

bool DependsOnMass(ForceMode mode) {
    return mode == ForceMode::Force || mode == ForceMode::Impulse;
}

bool ActsOverTime(ForceMode mode) {
    return mode == ForceMode::Force || mode == ForceMode::Acceleration;
}

/// One NaN in the simulation would spread to everything that it touches.
bool Accepts(const RigidBody& body, Vector3 value) {
    if (!IsFinite(value)) Log::Error("The body of {} was given a vector that is not finite", body.GetNode().Path());
    return IsFinite(value) && !body.IsKinematic();
}

} // namespace

void AxisSet::Describe(Fields& f) {
    f("x", x);
    f("y", y);
    f("z", z);
}

// The body exists from the start, not just while enabled, so settings made before then are kept in
// it.
RigidBody::RigidBody() : _body(std::make_unique<Body>(this)) {
    WatchTransform();
}

RigidBody::~RigidBody() = default;

bool RigidBody::IsKinematic() const {
    return _body->isKinematic;
}

void RigidBody::SetKinematic(bool isKinematic) {
    // Setting the same kind again returns here, so it does not stop a moving body.
    if (std::exchange(_body->isKinematic, isKinematic) == isKinematic) return;
    _body->Halt();
    if (IsActiveAndEnabled()) AdoptNodePose();
    RefreshInWorld();
}

bool RigidBody::UsesGravity() const {
    return _body->usesGravity;
}

void RigidBody::SetUseGravity(bool usesGravity) {
    _body->usesGravity = usesGravity;
    WakeUp();
}

float RigidBody::Mass() const {
    return _body->mass;
}

void RigidBody::SetMass(float mass) {
    _body->mass = std::max(mass, MinMass);
    // The inertia is worked out again by `RefreshMass`, so several changes in a row cost one
    // measurement.
    _body->massIsStale = true;
}

void RigidBody::SetLinearDamping(float damping) {
    _body->linearDamping = damping;
}

void RigidBody::SetAngularDamping(float damping) {
    _body->angularDamping = damping;
}

void RigidBody::SetMaxAngularSpeed(float speed) {
    _body->maxAngularSpeed = std::max(speed, 0.0f);
}

void RigidBody::SetMaxDepenetrationSpeed(float speed) {
    _body->maxDepenetrationSpeed = speed;
}

void RigidBody::SetDetectCollisions(bool detects) {
    // A held body's place in the world is out of date, so it has to catch up before its colliders
    // can be met there.
    SyncIfHeld();
    _body->detectsCollisions = detects;
    RefreshInWorld();
}

void RigidBody::SetFrozenAxes(AxisSet position, AxisSet rotation) {
    _frozenPosition = position;
    _frozenRotation = rotation;
    _body->rigid.setLinearFactor(Freedom(position));
    _body->rigid.setAngularFactor(Freedom(rotation));
    WakeUp();
}

Vector3 RigidBody::Velocity() const {
    return FromBullet(_body->rigid.getLinearVelocity());
}

void RigidBody::SetVelocity(Vector3 velocity) {
    if (!Accepts(*this, velocity)) return;
    _body->rigid.setLinearVelocity(ToBullet(velocity));
    WakeUp();
}

Vector3 RigidBody::AngularVelocity() const {
    return FromBullet(_body->rigid.getAngularVelocity());
}

void RigidBody::SetAngularVelocity(Vector3 velocity) {
    if (!Accepts(*this, velocity)) return;
    _body->rigid.setAngularVelocity(ToBullet(velocity));
    WakeUp();
}

// Everything is stored as an acceleration or a change of velocity. On a mass of 2, a Force of 10
// adds 5 to the acceleration and an Impulse of 10 adds 5 to the velocity change, while the other
// two modes add the full 10. A kinematic or inactive body drops the call.
void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    if (!Accepts(*this, force) || !IsActiveAndEnabled()) return;
    (ActsOverTime(mode) ? _body->acceleration : _body->velocityChange) +=
        ToBullet(force) / (DependsOnMass(mode) ? _body->mass : 1);
    WakeUp();
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!Accepts(*this, torque) || !IsActiveAndEnabled()) return;
    // The inverse inertia is in world axes, so it is right only once the body has its current
    // rotation and mass properties.
    PhysicsSystem::Current().Sync();
    _body->RefreshMass();
    (ActsOverTime(mode) ? _body->angularAcceleration : _body->angularVelocityChange) +=
        DependsOnMass(mode) ? _body->rigid.getInvInertiaTensorWorld() * ToBullet(torque) : ToBullet(torque);
    WakeUp();
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    AddForce(force, mode);
    // The torque is always passed on in a mode that depends on mass, so that the inertia counts.
    // The modes that ignore mass are therefore turned into forces first: an acceleration of 3 on a
    // mass of 2 becomes a force of 6 at that point.
    const Vector3 torque = Cross(position - WorldCenterOfMass(), force) * (DependsOnMass(mode) ? 1 : Mass());
    AddTorque(torque, ActsOverTime(mode) ? ForceMode::Force : ForceMode::Impulse);
}

void RigidBody::AddExplosionForce(float force, Vector3 center, float radius, float upwardsModifier, ForceMode mode) {
    const Vector3 mass = WorldCenterOfMass();
    // With a radius of 10, a centre of mass 4 away gets 0.6 of the force, and one 10 or more away
    // gets none.
    const float reach = radius > 0 ? Clamp01(1 - Distance(mass, center) / radius) : 1;
    AddForce(Normalized(mass - (center + Axis::Down * upwardsModifier)) * (force * reach), mode);
}

Vector3 RigidBody::Position() {
    if (!IsActiveAndEnabled()) return GetNode().Position();
    Sync();
    return SimulatedPose().position;
}

Quaternion RigidBody::Rotation() {
    if (!IsActiveAndEnabled()) return GetNode().Rotation();
    Sync();
    return SimulatedPose().rotation;
}

Vector3 RigidBody::WorldCenterOfMass() {
    if (!IsActiveAndEnabled()) return GetNode().Position();
    PhysicsSystem::Current().Sync();
    // A body that `SyncQueued` chose to hold still has its old pose, so it is placed here, after
    // the queue is dealt with.
    SyncIfHeld();
    _body->RefreshMass();
    return FromBullet(_body->Center());
}

void RigidBody::SetPosition(Vector3 position) {
    GetNode().SetPosition(position);
    // Infinity differs from every finite position, so `Sync` sees a move and restarts the
    // interpolation from the new place.
    _shown.position = Vector3(Infinity); // A jump, even to where the node is being shown.
    Sync();
}

void RigidBody::SetRotation(Quaternion rotation) {
    GetNode().SetRotation(rotation);
    Sync();
}

void RigidBody::MovePosition(Vector3 position) {
    if (!IsKinematic() || !IsActiveAndEnabled()) return SetPosition(position);
    Sync();
    // Builds on a target that is already set, so `MovePosition` and `MoveRotation` called before
    // the same step combine instead of undoing each other.
    _body->target = btTransform(_body->target.value_or(_body->pose).getBasis(), ToBullet(position));
    WakeUp();
}

void RigidBody::MoveRotation(Quaternion rotation) {
    if (!IsKinematic() || !IsActiveAndEnabled()) return SetRotation(rotation);
    Sync();
    _body->target = btTransform(ToBullet(rotation), _body->target.value_or(_body->pose).getOrigin());
    WakeUp();
}

bool RigidBody::IsSleeping() const {
    return !_body->isAwake;
}

void RigidBody::WakeUp() {
    if (IsActiveAndEnabled()) CurrentWorld().Wake(*_body);
}

void RigidBody::Describe(Fields& f) {
    f("kinematic", _body->isKinematic);
    f("gravity", _body->usesGravity);
    f("interpolate", _interpolates);
    f("mass", _body->mass);
    f("linearDamping", _body->linearDamping);
    f("angularDamping", _body->angularDamping);
    f("maxAngularSpeed", _body->maxAngularSpeed);
    f("freezePosition", _frozenPosition);
    f("freezeRotation", _frozenRotation);
    f.Require(_body->mass >= MinMass, "the mass must be above zero");
}

void RigidBody::OnEnable() {
    // `Describe` fills in the frozen axes without telling Bullet, so they are handed over here.
    SetFrozenAxes(_frozenPosition, _frozenRotation);
    AdoptNodePose();
    RefreshInWorld();
    ReattachColliders();
}

void RigidBody::OnDisable() {
    CurrentWorld().Remove(*_body);
    // Velocities and pending forces do not survive being disabled; the body starts again at rest.
    _body->Halt();
    ReattachColliders();
}

void RigidBody::OnTransformChanged() {
    // A body already marked dirty is not queued a second time, however often its node moves.
    if (!std::exchange(_isDirty, true)) PhysicsSystem::Current().Enqueue(*this);
}

void RigidBody::ReattachColliders() {
    for (Collider* collider : GetNode().GetAllInChildren<Collider>())
        collider->Reattach();
}

void RigidBody::RefreshInWorld() {
    if (IsActiveAndEnabled()) CurrentWorld().Refresh(*_body);
}

void RigidBody::SyncQueued() {
    if (!IsActiveAndEnabled()) return;
    if (Unneeded()) {
        _isHeld = true;
        return;
    }
    Sync();
}

bool RigidBody::Unneeded() const {
    const Body& body = *_body;
    // A pending target counts as a need, since the next step has to carry it out. A body with no
    // links passes the test below.
    if (!body.isKinematic || body.detectsCollisions || !body.fixtures.empty() || body.target) return false;
    // A dynamic body joined to it would have to be woken by its move.
    return std::ranges::all_of(body.links,
                               [&](const Link* link) { return (link->a == &body ? link->b : link->a)->isKinematic; });
}

void RigidBody::SyncIfHeld() {
    if (_isHeld) Sync();
}

void RigidBody::Sync() {
    if (!IsActiveAndEnabled()) return;
    _isHeld = false;
    const Pose now{GetNode().Position(), GetNode().Rotation()};
    // The comparison can be exact, because `_shown` was read back from the node itself.
    const bool moved = now.position != _shown.position;
    const bool turned = now.rotation != _shown.rotation;
    if (!moved && !turned) return;
    _shown = now;
    if (!IsFinite(now.position) || !std::isfinite(now.rotation.w)) {
        Log::Error("The body of {} was given a pose that is not finite", GetNode().Path());
        // The body never took the bad pose, so its last simulated one is put back on the node,
        // without blending.
        return Show(1);
    }

    // Starts from the simulated pose and replaces just the part that was written. An interpolated
    // node lags behind its body, so taking both parts would pull a body back along its path
    // whenever it was merely turned.
    btTransform pose = _body->pose;
    if (moved) {
        pose.setOrigin(ToBullet(now.position));
        // Without this, `Show` would glide the node across the jump.
        _stepStart.position = now.position;
    }
    if (turned) {
        pose.setRotation(ToBullet(now.rotation));
        // Steering turns a body a little in every step, which should look as smooth as its travel.
        if (IsKinematic() || moved || !Time::InPhysicsStep()) _stepStart.rotation = now.rotation;
    }
    CurrentWorld().Place(*_body, pose);
}

// Takes the node's pose without comparing, unlike `Sync`, and leaves nothing to interpolate from
// an earlier time.
void RigidBody::AdoptNodePose() {
    _isHeld = false;
    _shown = _stepStart = {GetNode().Position(), GetNode().Rotation()};
    _body->movedItself = false;
    CurrentWorld().Place(*_body, ToBullet(_shown.position, _shown.rotation));
}

RigidBody::Pose RigidBody::SimulatedPose() const {
    return {FromBullet(_body->pose.getOrigin()), FromBullet(_body->pose.getRotation())};
}

// A share of 0 is the start of the step and 1 its end. For a body that went from 0 to 2, a share
// of 0.25 shows 0.5; without interpolation it shows 2.
void RigidBody::Show(float share) {
    Pose pose = SimulatedPose();
    if (_interpolates && share < 1)
        pose = {Lerp(_stepStart.position, pose.position, share), Slerp(_stepStart.rotation, pose.rotation, share)};
    // Its own move is not queued for a sync, which would find the node where `_shown` says. Its colliders still are.
    const bool wasDirty = std::exchange(_isDirty, true);
    GetNode().SetPositionAndRotation(pose.position, pose.rotation);
    _isDirty = wasDirty;
    // The node may round what it was given. Keeping the pose that was asked for would make the
    // next `Sync` see a jump.
    _shown = {GetNode().Position(), GetNode().Rotation()};
}

} // namespace Engine
