/*
 * Takes the pig from the slingshot into the air and back to its start pose. While it is held or
 * returned, the body is kinematic and its node is moved directly or by tweens; Launch hands it to
 * physics. OnSlingshotRelease draws the random values and calls Launch, which needs _config.
 * ResetPigAfterFly clears the flight through ClearFlight before it places the pig, and the
 * animator restarts a frame later.
 */
#include "engine/animation/Tweens.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/common/scene/RigidbodyExtensions.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/PigController.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/flight/body/PigAnimator.h"
#include "game/flight/body/PigPartsHolder.h"
#include "game/flight/body/wings/PigWing.h"
#include "game/flight/model/FlightModel.h"
#include "game/levels/markers/TextRecord.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {
namespace {

/// To a pose in the parent's space.
void Hop(Node& node, Vector3 position, Quaternion rotation, float seconds) {
    constexpr float Height = 3;
    Tweens::Value(0.0f, 1.0f, seconds,
                  [&node, start = node.LocalPosition(), position](float t) {
                      // The sine adds an arc that is zero at both ends and 3 at t = 0.5, so the
                      // node lands exactly on the target.
                      node.SetLocalPosition(Lerp(start, position, t) + Axis::Up * (Height * std::sin(Pi * t)));
                  })
        .SetEase(Ease::InOutSine)
        .SetTarget(node);
    Tweens::LocalRotate(node, rotation, seconds).SetEase(Ease::OutSine);
}

} // namespace

// A returnSeconds of zero or less places the pig at once; a positive one makes it hop there, in no
// less than 0.01 s.
void PigController::OnSlingshot(Node& holder, std::optional<Quaternion> targetLocalRotation, float returnSeconds) {
    constexpr float MinTravelSeconds = 0.01f;
    _flight.active = false;
    _rb->SetKinematic(true);
    SetBodyInterpolation(false);
    ResetRigidbodyState();
    RestoreSkinLocalPose();

    Node& node = GetNode();
    // The parent is set first because both the hop and the direct placement work in the holder's
    // space.
    node.SetParent(holder);
    Tweens::Kill(node);
    const Quaternion rotation = targetLocalRotation.value_or(NoRotation);
    if (returnSeconds > 0) {
        Hop(node, VectorZero, rotation, std::max(returnSeconds, MinTravelSeconds));
    } else {
        node.SetLocalPosition(VectorZero);
        node.SetLocalRotation(rotation);
    }

    _pigPartsHolder->ToggleRagdoll(*_rb, false);
    TriggerIdleAnimation();
    OnPlacedOnSlingshot.Raise();
}

void PigController::PlayPullStartAnimation() {
    _pigAnimator->TriggerPullStart();
}

void PigController::PlayPullAnimation() {
    _pigAnimator->TriggerPull();
}

void PigController::PlayTriggerReversePullAnimation() {
    _pigAnimator->TriggerPullReverse();
}

void PigController::ReturnToLobbyPosition() {
    Tweens::Kill(GetNode());
    // At the root of the scene local and world poses agree, so the stored start pose can serve as
    // the hop's target.
    GetNode().SetParent({});
    Hop(GetNode(), _startPosition, _startRotation, DefaultSlingshotReturnSeconds);
    TriggerIdleAnimation();
}

// Aims from the band to a point 2.5 above the start. A band pulled 5 straight back at the same
// height gives a climb of about 27 degrees, from 2.5 up over 5 forward.
Vector3 PigController::LaunchDirection(Vector3 startPoint, Vector3 bandPoint) {
    constexpr float AimLift = 2.5f;
    return Normalized(startPoint + Axis::Up * AimLift - bandPoint);
}

// Chance is settled here and passed on, so Launch itself takes a fixed strength and fixed wobble
// phases.
void PigController::OnSlingshotRelease(Vector3 startPoint, Vector3 bandPoint, float pull01, float randomOvershoot,
                                       float randomOvershootPower) {
    if (!_config) return;
    const float overshoot = Random::Value() < randomOvershoot ? randomOvershootPower : 1;
    const auto phase = [] { return Random::Range(0.0f, MaxChaosPhase); };
    Launch(LaunchDirection(startPoint, bandPoint), pull01, overshoot, Vector3{phase(), phase(), phase()});
}

// Requires _config. The flight state is set before the body is released, since the physics step
// reads the launch time and phases.
void PigController::Launch(Vector3 direction, float pull01, float overshoot, Vector3 chaos) {
    _flight.idle = false;
    _flight.active = false;
    _flight.launchTime = Time::Now();
    _flight.chaosPhases = chaos;
    _launchPull01 = pull01;
    _wasBossHit = false;
    _steering.BeginFlight();
    _finish.Timer().Start();
    ArmLaunchAssist();

    // A hop still running would go on writing the pose against the physics.
    Tweens::Kill(GetNode());
    GetNode().SetParent({});
    GetNode().SetRotation(LookRotation(direction));
    // Has to precede AddForce, as a kinematic body does not respond to forces.
    _rb->SetKinematic(false);
    SetBodyInterpolation(true);
    _pigPartsHolder->ToggleRagdoll(*_rb, false);
    _pigPartsHolder->SetFallGravityScale(CrashBreakup::Enabled() ? _config->gravityScale : 1);
    CancelStandUp();
    _finish.StartTracking(GetNode().Position());
    // A velocity change is independent of mass: a launch speed of 60 with an overshoot of 1.2 adds
    // 72 along the direction.
    _rb->AddForce(direction * (FlightModel(*_config).LaunchSpeed(pull01) * overshoot), ForceMode::VelocityChange);

    TriggerFlightAnimation();
    StartDustParticlesDelayed();
    if (_textRecord) _textRecord->StartGlide();
    _pigPartsHolder->ActivateTrails();
    OnLaunch.Raise();
    for (PigWing* wing : {_currentWingLeft.Get(), _currentWingRight.Get()})
        if (wing) wing->TriggerLaunchJitter();
    if (_baseConfig) PlaySound(_baseConfig->launchSound);
}

void PigController::ArmLaunchAssist() {
    _launchAssist.Disarm();
    // Waiting for the stall tutorial holds back the arc and the trim alike.
    if (_upgradeController && _upgradeController->LaunchArcWaitsForStallTutorial()) return;
    if (_config->launchArcK > 0) _launchAssist.ArmArc();
    // The trim is for pigs with an upgrade controller and no steering source; the others keep at
    // most the arc.
    if (!_upgradeController || _steering.HasSource()) return;
    if (const auto trim = _upgradeController->GetLaunchTrim(_config->legacyPhysics)) _launchAssist.ArmTrim(*trim);
}

void PigController::StartDustParticlesDelayed() {
    // Restarting the token source cancels a puff still waiting from an earlier launch.
    if (_dustParticles && HasBothWings()) PlayDustDelayedAsync(_dustCts.Restart()).Forget();
}

Task<> PigController::PlayDustDelayedAsync(CancellationToken ct) {
    co_await Delay(1, ct);
    if (_dustParticles) _dustParticles->Play();
}

void PigController::StopDustParticles(bool clearAll) {
    // Cancelled before the null check and the stop, so a delayed puff cannot start afterwards.
    _dustCts.Cancel();
    if (!_dustParticles) return;
    _dustParticles->Stop();
    if (clearAll) _dustParticles->Clear();
}

void PigController::ResetPigAfterFly() {
    GetNode().SetActive(true);
    // Must come before the pose is set: it ends tweens that would move the pig away and detaches
    // it from the slingshot.
    ClearFlight();
    GetNode().SetPositionAndRotation(_startPosition, _startRotation);
    if (_textRecord) _textRecord->StopGlide();
    RestoreAnim().Forget();
    _steering.ResetJoystick();
    OnResetAfterFly.Raise();
}

/// Leaves an idle, kinematic pig at the root of the scene, with nothing of its last flight still running.
void PigController::ClearFlight() {
    CancelFinishFlow();
    _finish.Timer().Reset();
    _finish.StopTracking();
    ClearWindZones();
    StopSledEffects();
    StopBoost();
    StopDustParticles(true);
    CancelStandUp();
    _flight = {};
    _boostEnergy01 = 1;

    Tweens::Kill(GetNode());
    GetNode().SetParent({});
    _rb->SetKinematic(true);
    SetBodyInterpolation(false);
    ResetRigidbodyState();
    LevelVisualRoll();
    RestoreSkinLocalPose();
    // Lost wings are recorded in _parts and not in _flight, so resetting _flight does not bring
    // them back.
    RestoreLostWings();
}

void PigController::ResetRigidbodyState() {
    ClearBodyDamping();
    RigidbodyExtensions::ResetVelocity(_rb);
    _launchAssist.Disarm();
    _rb->WakeUp();
}

// Puts the skin back under its root if it was moved elsewhere, then sets the offset stored by
// ApplySkin. Without a skin it does nothing.
void PigController::RestoreSkinLocalPose() const {
    if (!_skinReferences) return;
    Node& skin = _skinReferences->GetNode();
    if (skin.Parent() != _skinsRoot) skin.SetParent(_skinsRoot, Keep::LocalPose);
    skin.SetLocalPosition(_skinLocalPosition);
    skin.SetLocalRotation(NoRotation);
}

Task<> PigController::RestoreAnim() {
    if (!_pigPartsHolder) co_return;
    _pigPartsHolder->ToggleRagdoll(*_rb, false);
    co_await NextFrame(DestroyToken());
    GetNode().SetLocalScale(VectorOne);
    // Runs when the coroutine's scope ends, so the animator restarts after the wings are reset,
    // even if that throws.
    const ScopeExit restart([this] { RestartAnimator(); });
    _pigPartsHolder->ResetWings();
}

void PigController::RestartAnimator() {
    if (!_pigAnimator) return;
    _pigAnimator->ResetAnimator();
    ResetAnimatorHandoffState();
    TriggerIdleAnimation();
}

} // namespace Vostrelin
