/*
 * Turns contacts, triggers and projectile hits into the end of a flight, or into a slide for a pig
 * without wings. Contacts pass the CanCrash and CanBeHit gates and then take one of two routes,
 * DelayRB or LegacyCrash, as CrashBreakup::Enabled() decides. Both read the speed first, then
 * freeze the body, stop lift and boost, shed the wings, and close with RaiseGroundOrFinish. That
 * last step picks between OnGround and OnFinishLineCrossed, with _flight.finished as the latch
 * that keeps the finish from running twice. A torn wing alone does not end the flight: the pig
 * flies on without lift until something else stops it.
 */
#include "engine/physics/RigidBody.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/cameras/CameraController.h"
#include "game/flight/PigController.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/flight/body/CrashInertia.h"
#include "game/flight/body/PigAnimator.h"
#include "game/flight/body/PigPartsHolder.h"
#include "game/flight/body/wings/PigWing.h"
#include "game/flight/bonus/PigNearCrashDetector.h"
#include "game/flight/sled/SledReferences.h"
#include "game/hazards/BossPart.h"
#include "game/hazards/craters/TerrainCrater.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {
namespace {

/// The pig may brush the ground as it leaves the slingshot.
constexpr float LaunchGraceSeconds = 0.4f;

const ContactPoint* FirstContact(const Collision* collision) {
    return collision && collision->contactCount > 0 ? &collision->points[0] : nullptr;
}

// Without a contact the ground counts as level, so callers get a usable normal even from an empty
// collision.
Vector3 GroundNormal(const Collision* collision) {
    const ContactPoint* contact = FirstContact(collision);
    return contact ? contact->normal : Axis::Up;
}

// Shake grows linearly with speed: 30 gives 1, 108.75 is halfway and gives 2.5, and 187.5 gives 4.
float CrashShake(float forwardSpeed) {
    return Lerp(1, 4, InverseLerp(30, 187.5f, forwardSpeed));
}

} // namespace

// Stricter than CanBeHit by the crashed flag alone. A pig sliding after a wingless landing is
// already marked crashed but its body still moves, so it cannot crash again yet a projectile can
// still end its slide.
bool PigController::CanCrash() const {
    return CanBeHit() && !_flight.crashed;
}

bool PigController::CanBeHit() const {
    return GetNode().IsActive() && !_flight.finished && !_isScripted && !_rb->IsKinematic() && !_flight.IsDropping();
}

void PigController::OnCollisionEnter(const Collision& collision) {
    if (_isScripted || !collision.collider) return;
    // Must come before CanCrash, which refuses a dropping pig and would leave it without a
    // landing.
    if (_flight.IsDropping()) return TryLand(collision);

    const bool ground = collision.collider->HasTag("Ground");
    if (!CanCrash() || (!ground && !collision.collider->HasTag("Obstacle"))) return;
    // Only ground gets the grace: a touch 0.3 s after launch is ignored, while an obstacle counts
    // at once. If the pig still lies there after 0.4 s, OnCollisionStay brings it back here.
    if (ground && Time::Now() - _flight.launchTime < LaunchGraceSeconds) return;

    // Set before either route runs, because OnCollisionStay repeats this call and would otherwise
    // start the crash again.
    _flight.crashed = true;
    if (!CrashBreakup::Enabled()) return LegacyCrash(!ground, collision).Forget();
    // For a pig that set off with wings, ground steep enough to be a wall is treated as an
    // obstacle; a wingless pig slides on it instead.
    const bool obstacle = !ground || (WingedFlight() && CrashInertia::IsWall(GroundNormal(&collision)));
    DelayRB(obstacle, &collision, obstacle && IsBoss(*collision.collider));
}

/// A pig that has been on the ground ever since its launch gets no further entry, and would slide for ever.
void PigController::OnCollisionStay(const Collision& collision) {
    OnCollisionEnter(collision);
}

void PigController::OnTriggerEnter(Collider& other) {
    if (other.HasTag("Finish") && !_flight.idle && !_flight.IsDropping() && !_flight.finished) {
        // The timer is stopped at the body's position before ReachFinishLine raises its event, so
        // listeners find the time settled.
        _finish.StopTimerAt(_rb->Position());
        ReachFinishLine();
    }
    if (other.HasTag("Food")) _pigAnimator->PlayEat();

    if (!other.HasTag("Obstacle") || !CrashBreakup::Enabled() || !WingedFlight() || !CanCrash()) return;
    if (!other.IsTrigger()) return OnAircraftHit(other);
    // A trigger reports no contact points, so DelayRB gets no collision and the wreck keeps no
    // velocity.
    _flight.crashed = true;
    DelayRB(true, nullptr, IsBoss(other));
}

// The collision may be null only when obstacle is true; the ground branch dereferences it.
// WingedFlight also counts wings lost on the way, so a pig stripped in the air crashes here rather
// than slides.
void PigController::DelayRB(bool obstacle, const Collision* collision, bool boss) {
    PlayHaptic();
    if (!obstacle && !WingedFlight()) return StartSledRide(_rb->Velocity(), GroundNormal(collision));
    if (WingedFlight()) PlayHitSounds();

    // Read while the body still moves, since it is made kinematic a few lines below.
    const float forwardSpeed = Velocity();
    const ContactPoint* contact = FirstContact(collision);
    const Vector3 wreckVelocity =
        obstacle && contact
            ? CrashInertia::AfterImpact(_flight.preStepVelocity, contact->normal, _tuning.obstacleCrashInertia)
            : VectorZero;
    _rb->SetKinematic(true);
    if (contact && !IsRaceBot()) {
        _pigPartsHolder->ResolveRagdollPenetration(collision->collider, contact->normal);
        if (!CrashInertia::IsSheer(contact->normal)) _pigPartsHolder->RestBodyOn(contact->point, contact->normal);
    }

    AfterHit after = AfterHit::Stays;
    if (obstacle)
        after = HitObstacle(collision, boss, forwardSpeed);
    else
        HitGround(*collision, _flight.preStepVelocity, forwardSpeed);

    ShakeCamera(CrashShake(forwardSpeed));
    StopFlying();
    _pigPartsHolder->BreakApart(wreckVelocity);
    DropOff(after);
    RaiseGroundOrFinish();
    PlayLandSound();
}

void PigController::HitGround(const Collision& collision, Vector3 velocity, float speed) {
    _pigAnimator->TriggerFall(speed);
    if (!IsRaceBot()) _terrainCrater->CreatePigCrater(*this, velocity, collision, speed);
}

// Chooses what follows an obstacle hit. A nose-first hit on a Ground wall sticks and stays, a boss
// or a sheer face lets the pig drop limp, and the rest goes limp on the spot and stands up later.
// Race bots only play the fall, and drop only from a boss.
AfterHit PigController::HitObstacle(const Collision* collision, bool boss, float forwardSpeed) {
    if (IsRaceBot()) {
        _pigAnimator->TriggerFall(forwardSpeed);
        return boss ? AfterHit::Drops : AfterHit::Stays;
    }

    const ContactPoint* contact = FirstContact(collision);
    // The contact test comes before the collider is read, because a trigger hit has no collision
    // at all.
    const bool sticks = !boss && contact && collision->collider->HasTag("Ground") &&
                        TerrainCrater::IsNoseFirst(GetNode(), _flight.preStepVelocity, contact->normal);
    if (!sticks && (boss || (contact && CrashInertia::IsSheer(contact->normal)))) {
        _pigAnimator->CrossFadeToFlight();
        return AfterHit::DropsAndGoesLimp;
    }

    _pigAnimator->TriggerFall(forwardSpeed);
    if (sticks)
        _terrainCrater->StickPigInto(*this, _flight.preStepVelocity, contact->normal).Forget();
    else
        RagdollThenStandUp();
    return AfterHit::Stays;
}

// The collision is taken by value because the coroutine can wait for a physics step, after which a
// reference to the caller's object could be dangling.
Task<> PigController::LegacyCrash(bool obstacle, Collision collision) {
    PlayHaptic();
    const Vector3 velocity = _rb->Velocity();
    if (!obstacle && NoWings()) co_return StartSledRide(velocity, GroundNormal(&collision));
    if (HasAtLeastOneWing()) PlayHitSounds();

    const float forwardSpeed = Velocity();
    _rb->SetKinematic(true);
    if (const ContactPoint* contact = FirstContact(&collision); contact && !IsRaceBot())
        _pigPartsHolder->ResolveRagdollPenetration(collision.collider, contact->normal);
    if (obstacle) {
        co_await NextPhysicsStep(DestroyToken());
        ActivateRagdoll();
    } else {
        HitGround(collision, velocity, forwardSpeed);
    }

    ShakeCamera(CrashShake(forwardSpeed));
    StopFlying();
    _pigPartsHolder->HitWings();
    RaiseGroundOrFinish();
    PlayLandSound();
}

// Keeps the body moving and raises no end event. The new velocity is the part of the old one that
// runs along the nose laid flat on the ground: with level ground, the nose along z and a velocity
// of (3, -8, 20), the pig slides at 20 along z. Backward motion becomes a standstill.
void PigController::StartSledRide(Vector3 velocity, Vector3 groundNormal) {
    _flight.sledOnGround = true;
    _flight.LoseLift();
    _sledRide.Begin(_rb->Position().z);
    const Vector3 heading = Normalized(ProjectOnPlane(Nose(), groundNormal));
    _rb->SetVelocity(heading * std::max(0.0f, Dot(velocity, heading)));
    _rb->SetAngularVelocity(VectorZero);

    if (_sledReferences) _sledReferences->PlayAll();
    ShakeCamera(1);
    if (_cameraController) _cameraController->StartSledShake();
    StopDustParticles(false);
    _pigPartsHolder->HitWings();
    _nearCrashDetector->ResetCandidates();
    PlayLandSound();
}

/// An aircraft whose wings cannot be seen has none to clip, and is torn off whole.
void PigController::OnAircraftHit(Collider& obstacle) {
    if (!_currentWingLeft || !_currentWingRight || _currentWingLeft->IsDetached()) return;
    if (!_currentWingLeft->TryGetVisibleCenter() && !_currentWingRight->TryGetVisibleCenter())
        TearOffInFlight(*_currentWingLeft, true, obstacle);
}

void PigController::OnWingHit(PigHitPart& part, Collider& obstacle) {
    if (!CrashBreakup::Enabled()) {
        if (!CanBeHit()) return;
        GoLimpAndDropWings();
        RaiseGroundOrFinish();
        return PlayLandSound();
    }

    PigWing* wing = _currentWingLeft.Get();
    PigWing* other = _currentWingRight.Get();
    // Starts from the left wing and swaps if the part is not its own; the next check drops a part
    // that belongs to neither.
    if (!wing || &wing->HitPart() != &part) std::swap(wing, other);
    if (!wing || &wing->HitPart() != &part || wing->IsDetached()) return;
    // Both go when there is no other wing, or when the other is still attached but cannot be seen.
    TearOffInFlight(*wing, !other || (!other->IsDetached() && !other->TryGetVisibleCenter()), obstacle);
}

void PigController::TearOffInFlight(PigWing& wing, bool bothGo, Collider& obstacle) {
    if (_flight.crashed) return;
    _pigPartsHolder->TearOffWing(wing, bothGo, _rb->IsKinematic() ? VectorZero : _rb->Velocity());
    // The wing comes off visually even after a finish, but the flight's state changes only while
    // the pig is still flying.
    if (!GetNode().IsActive() || _flight.finished || _rb->IsKinematic()) return;

    const bool hadOwnFlightPose = !GetAnimationOverride(PigAnimationTriggerType::Flight).empty();
    // The flags add up over several hits. If the left wing went earlier and the right is struck
    // alone now, both are lost, NoWings turns true and the plain flight pose can take over.
    _parts.leftWingLost |= bothGo || _currentWingLeft == &wing;
    _parts.rightWingLost |= bothGo || _currentWingRight == &wing;
    _parts.hasLeftWing &= !_parts.leftWingLost;
    _parts.hasRightWing &= !_parts.rightWingLost;
    if (NoWings() && hadOwnFlightPose) _pigAnimator->CrossFadeToFlight();

    _flight.LoseLift();
    _nearCrashDetector->MarkStruck(obstacle);
    PlayHaptic();
    PlayHitBurp();
    ShakeCamera(1);
}

// Does not set the crashed flag; the kinematic body is what makes CanBeHit refuse a second hit.
void PigController::OnProjectileHit(bool bossHit, bool fallsToGround) {
    if (!CanBeHit()) return;
    _wasBossHit |= bossHit;

    const bool falls = (bossHit || fallsToGround) && CrashBreakup::Enabled();
    AfterHit after = AfterHit::Stays;
    if (falls && !IsRaceBot()) {
        _pigAnimator->CrossFadeToFlight();
        after = AfterHit::DropsAndGoesLimp;
    } else if (falls && bossHit) {
        _pigAnimator->TriggerFall();
        after = AfterHit::Drops;
    } else {
        // Also reached by a race bot that was told to fall but not by a boss, so it goes limp
        // without dropping.
        ActivateRagdoll();
    }

    _rb->SetKinematic(true);
    StopFlying();
    StopSledEffects();
    if (CrashBreakup::Enabled())
        _pigPartsHolder->BreakApart(VectorZero);
    else
        _pigPartsHolder->HitWings();
    DropOff(after);
    OnHitByProjectile.Raise();
    RaiseGroundOrFinish();
    PlayLandSound();
}

void PigController::StopFlying() {
    _flight.LoseLift();
    StopBoost();
    StopDustParticles(false);
    _nearCrashDetector->ResetCandidates();
}

void PigController::GoLimpAndDropWings() {
    ActivateRagdoll();
    StopFlying();
    _pigPartsHolder->HitWings();
}

void PigController::PlayHitBurp() const {
    PlaySound(_skinReferences ? std::string_view(_skinReferences->HitBurpSound())
                              : SkinReferences::DefaultHitBurpSound);
}

void PigController::PlayHitSounds() const {
    PlayHitBurp();
    PlaySound("PigHit");
}

// Returns true for a flight finished earlier too, not only for one that this call finishes.
bool PigController::TryFinishByPath() {
    if (!_flight.finished && _finish.Advance(_rb->Position())) ReachFinishLine();
    return _flight.finished;
}

void PigController::ReachFinishLine() {
    // The exchange lets just the first caller through, whether it came from the trigger or from
    // the path check.
    if (std::exchange(_flight.finished, true)) return;
    _finish.Timer().Stop();
    _finish.StopTracking();
    _parts.hasPropeller = false;
    StopSledEffects();
    _particleSystemFinish->Play();
    OnFinishLineCrossed.Raise();
    // The pig flies on for half a second before it goes limp; CancelFinishFlow must stop this wait
    // if the pig is put back sooner.
    FinishFlowAsync(_finishFlowCts.Restart()).Forget();
}

Task<> PigController::FinishFlowAsync(CancellationToken ct) {
    constexpr float FlyOnSeconds = 0.5f;
    co_await Delay(FlyOnSeconds, ct);
    GoLimpAndDropWings();
}

void PigController::RaiseGroundOrFinish() {
    // The path gets the last word, so a crash beyond the line counts as a finish and OnGround
    // stays silent.
    if (TryFinishByPath()) return;
    _finish.StopTracking();
    OnGround.Raise();
}

void PigController::ForceFinishForCheat() {
    // Taking the latch also keeps later calls of ReachFinishLine and RaiseGroundOrFinish from
    // raising their events.
    if (std::exchange(_flight.finished, true)) return;
    _parts.hasPropeller = false;
    _rb->SetKinematic(true);
    StopFlying();
    StopSledEffects();
}

} // namespace Vostrelin
