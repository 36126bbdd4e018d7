/*
 * Moves the pig through each physics step. FixedUpdate chooses between dropping, flight on two
 * wings, tumbling on one, the sled ride and the wingless dive. The formulas live in FlightModel,
 * which works on a FlightState taken from the body, and the methods here apply the results as
 * accelerations or write them back as velocity and rotation. They share _flight for the phase of
 * the flight and _boostEnergy01 for the boost. Most of them dereference _config unchecked and rely
 * on FixedUpdate having tested it.
 */
#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/legacy/LegacyCityPhysics.h"
#include "game/flight/PigController.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/flight/body/PigAnimator.h"
#include "game/flight/body/effects/PigParticlesBoost.h"
#include "game/flight/body/effects/PigShakeBoost.h"
#include "game/flight/body/wings/PigWing.h"
#include "game/flight/bonus/WindBoost.h"
#include "game/flight/model/FlightModel.h"
#include "game/flight/sled/SledReferences.h"
#include "game/levels/markers/TextRecord.h"

// Everything here runs in every physics step of every pig, and allocates nothing.
namespace Vostrelin {
namespace {

// A snapshot: take a new one after changing the body, since it does not follow later writes. Its
// time counts from the launch.
FlightState StateOf(RigidBody& body, float launchTime) {
    return {.velocity = body.Velocity(), .rotation = body.Rotation(), .time = Time::Now() - launchTime};
}

} // namespace

void PigController::FixedUpdate() {
    UpdateText();
    TryFinishByPath();
    // The text and the path finish above this guard also run for an idle or kinematic pig.
    if (!_config || _flight.idle || _rb->IsKinematic()) return;

    const float dt = Time::FixedDeltaTime();
    // Taken before the steps below change the velocity.
    _flight.preStepVelocity = _rb->Velocity();
    if (_flight.IsDropping()) return StepDropOff(dt);

    _finish.Timer().Tick(dt);
    _steering.HandleControls(dt);
    if (_tuning.debugAoa) LogDebugOnce(dt);
    // A scripted pig still has its finish timer and steering updated, but gets no forces from
    // here.
    if (_isScripted) return;

    ApplyGravity();
    ApplyWindForce();
    // With two wings, thrust and boost are applied inside StepTwoWings, after drag and lift and
    // with the thrust blended in. The other modes have no lift to wait for and take full thrust.
    if (HasBothWings()) {
        StepTwoWings(dt);
    } else {
        ApplyPropellerThrustIfAny(1);
        HandleBoostHold(dt);
        if (HasAtLeastOneWing())
            ApplyOneWingChaos(dt);
        else if (_flight.sledOnGround)
            return ApplySledPhysics(dt);
        else
            ApplyNoWingInstability(dt);
    }
    ApplyCheatSpeed();
    ApplyLegacySpeedCap();
}

void PigController::UpdateText() const {
    if (!_textRecord) return;
    _textRecord->UpdateGlide(_flight.glide01);
    _textRecord->UpdateDistance(GetNode().Position().z * _distanceMultiplier);
}

// A dropping pig gets gravity and no spin. If it is to go limp, it does so once it has barely
// moved for a quarter of a second; a faster step starts the count again. With steps of 0.02 s,
// twelve slow steps give 0.24 s and the thirteenth, at 0.26 s, triggers it.
void PigController::StepDropOff(float dt) {
    constexpr float FallWedgedSpeed = 0.5f;
    constexpr float FallWedgedMaxSeconds = 0.25f;
    ApplyGravity();
    _rb->SetAngularVelocity(VectorZero);
    if (_flight.drop != AfterHit::DropsAndGoesLimp) return;

    _pigAnimator->EaseToSlowFlight(dt);
    _flight.wedgedSeconds = Length(_rb->Velocity()) > FallWedgedSpeed ? 0 : _flight.wedgedSeconds + dt;
    if (_flight.wedgedSeconds < FallWedgedMaxSeconds) return;
    // Changed before the ragdoll starts, so the check above stops a second trigger.
    _flight.drop = AfterHit::Stays;
    RagdollThenStandUp();
}

void PigController::StepTwoWings(float dt) {
    const float blend = FlightModel(*_config).LiftBlend(Time::Now() - _flight.launchTime);
    // Set before ApplyDragLift, which reads it to decide whether glide and stall are worked out.
    _flight.active = blend >= 1;
    // Left out inside wind zones, where aligning the path with the nose would work against a
    // sideways wind.
    if (_activeWindZones.empty()) _rb->SetVelocity(FlightModel::AlignSideslip(_rb->Velocity(), _rb->Rotation(), dt));
    ApplyDragLift(blend);
    ApplyPropellerThrustIfAny(blend);
    HandleBoostHold(dt);
    ApplyHybridControl_NoSpeedLoss(dt);
    ApplyLaunchAssist(dt);
    ApplyStallTutorialStabilize();
}

void PigController::ApplySledPhysics(float dt) {
    const auto outcome = _sledRide.Step(*_rb, FlightModel(*_config).Gravity(), _steering.Stick().x, dt);
    if (outcome == SledRide::Outcome::Sliding && _sledReferences) _sledReferences->UpdateWeights(_sledRide.Weights());
    if (outcome != SledRide::Outcome::Stopped) return;

    // A kinematic body makes FixedUpdate return early from the next step on, so this ending runs
    // once per ride.
    _rb->SetKinematic(true);
    StopBoost();
    StopSledEffects();
    if (CrashBreakup::Enabled() && !IsRaceBot()) HoldLabelOverSledAtFrameEnd().Forget();
    RaiseGroundOrFinish();
    PlayLandSound();
}

void PigController::Accelerate(Vector3 acceleration) const {
    _rb->AddForce(acceleration, ForceMode::Acceleration);
}

void PigController::ApplyGravity() const {
    Accelerate(Physics::Gravity() * _config->gravityScale);
}

void PigController::ApplyWindForce() const {
    // Overlapping zones add up, one push each; a destroyed zone that is still listed is skipped.
    for (const Ref<WindBoost>& zone : _activeWindZones)
        if (zone) Accelerate(FlightModel::Wind(_rb->Velocity(), Nose(), zone->WindWorldVelocity()));
}

float PigController::ComputeAeroStallSpeed() const {
    return _config ? FlightModel(*_config).StallSpeed() : 0;
}

// If the model gives no forces, nothing is applied and the stress, glide and stall levels keep
// their last values.
void PigController::ApplyDragLift(float blend) {
    constexpr float StressPerRadian = 2.5f;
    constexpr float NoGlideAoaDeg = 60;
    const FlightState state = StateOf(*_rb, _flight.launchTime);
    const std::optional<AeroForces> aero = FlightModel(*_config).Aero(state, _tuning.aoaClampDeg);
    if (!aero) return;

    Accelerate((aero->lift + aero->drag) * blend);
    const float speed = Length(state.velocity);
    if (_tuning.debugAoa) {
        // The drag before its fade at low speed, and the lift with its sign, as the coefficients give them.
        const float dragScale = Clamp01(speed / std::max(_config->minLiftSpeed, 1.0f));
        Log::Info("AOA(deg)={:.1f} speed={:.2f} dragF={:.2f} liftF={:.2f}", aero->aoaDeg, speed,
                  Length(aero->drag) / dragScale, Sign(aero->aoaDeg) * Length(aero->lift));
    }

    const float aoaDeg = std::abs(aero->aoaDeg);
    // At 10 degrees, about 0.175 rad, the stress is about 0.44; it is full from 0.4 rad, about 23
    // degrees.
    _stressLevel01 = Clamp01(StressPerRadian * aoaDeg * DegToRad);
    // Stress is updated while the lift is still blending in; glide and stall are worked out only
    // once the blend has reached 1.
    if (!_flight.active) return _flight.LoseLift();

    const float stallDeg = _config->stallAngleRad * RadToDeg;
    const float stallSpeed = ComputeAeroStallSpeed();
    // An angle of 15 degrees gives a glide of 0.75, and 60 degrees or more gives 0.
    _flight.glide01 = Clamp01(1 - aoaDeg / NoGlideAoaDeg);
    // The worse of two warnings counts: angle nearing the stall angle, or speed falling towards
    // the stall speed. With a stall angle of 20 degrees and a start of 0.5, 15 degrees gives 0.5.
    // With a stall speed of 20 and a multiplier of 1.5, the range runs down from 30 to 20, so a
    // speed of 25 also gives 0.5.
    _flight.stall01 = std::max(InverseLerp(stallDeg * _tuning.stallWarnAoaStart01, stallDeg, aoaDeg),
                               InverseLerp(stallSpeed * _tuning.stallWarnSpeedMult, stallSpeed, speed));
}

// Does not ask for a propeller part: propThrust alone decides, and zero gives no thrust. A
// finished pig or one that lost a wing gets none.
void PigController::ApplyPropellerThrustIfAny(float blend) const {
    if (!_flight.finished && !LostWingInFlight()) Accelerate(Nose() * (_config->propThrust * blend));
}

bool PigController::CanUseNitro() const {
    return !LostWingInFlight() && !_rb->IsKinematic() && !_flight.finished;
}

void PigController::SetBoostHolding(bool holding) {
    if (!_config || _config->nitroPower <= 0) return;
    // A refusal also ends a boost in progress, so a release made when the boost could not start
    // still switches it off.
    if (!FlightModel(*_config).CanStartBoost(_boostEnergy01, Length(_rb->Velocity()))) return StopBoost();
    _boostHolding = holding;
    ShowBoost(holding);
    OnBoostActiveChanged.Raise(holding);
    SetNitroJitter(holding);
}

// Ends the boost when a wing is lost or the model has no push left to give. Below a speed of 0.1,
// whose square is the 0.01 tested, the push follows the nose because the path has no usable
// direction.
void PigController::HandleBoostHold(float dt) {
    if (_config->nitroPower <= 0 || !_boostHolding) return;
    const Vector3 velocity = _rb->Velocity();
    const std::optional<float> push =
        LostWingInFlight() ? std::nullopt : FlightModel(*_config).BurnBoost(_boostEnergy01, Length(velocity), dt);
    if (!push) return StopBoost();

    _pigShakeBoost->SetShake(_boostEnergy01);
    OnBoostChange01.Raise(_boostEnergy01);
    // A pig that tumbles is pushed along its path, not wherever its nose happens to point.
    Accelerate((HasBothWings() || SqrLength(velocity) < 0.01f ? Nose() : Normalized(velocity)) * *push);
}

void PigController::StopBoost() {
    // The event and the wing jitter go off only if a boost was held, so repeated calls raise
    // nothing more; the particles and shake are stopped regardless.
    if (std::exchange(_boostHolding, false)) {
        OnBoostActiveChanged.Raise(false);
        SetNitroJitter(false);
    }
    ShowBoost(false);
}

void PigController::ShowBoost(bool boosting) const {
    if (_pigParticlesBoost) _pigParticlesBoost->SetBoost(boosting);
    if (!boosting) _pigShakeBoost->StopShake();
}

void PigController::SetNitroJitter(bool jitters) const {
    for (PigWing* wing : {_currentWingLeft.Get(), _currentWingRight.Get()})
        if (wing) wing->SetNitroJitter(jitters);
}

/// Turns the nose and the path together, so that steering costs no speed.
void PigController::ApplyHybridControl_NoSpeedLoss(float dt) {
    const Vector2 stick = _steering.Stick();
    FlightState state = StateOf(*_rb, _flight.launchTime);
    FlightModel(*_config).Control(state, stick, dt, _tuning.maxPitchUpDeg,
                                  PitchDownLimit(Time::Now() < _lesson.pitchAssistEndTime));
    _rb->SetRotation(state.rotation);
    _rb->SetVelocity(state.velocity);
    // The rotation has just been set outright, so spin left in the body would turn it further.
    _rb->SetAngularVelocity(VectorZero);
    // The roll goes to the visual root and not to the body. With maxVisualRoll at 30, a stick at
    // 0.5 to the side gives -15 degrees.
    ShowRollAndSpeed(-_config->maxVisualRoll * stick.x, Velocity(), dt);
}

void PigController::ShowRollAndSpeed(float rollDeg, float speed, float dt) const {
    constexpr float SlowFlightSpeed = 50, FastFlightSpeed = 125;
    if (_visualRoot)
        _visualRoot->SetLocalRotation(
            Lerp(_visualRoot->LocalRotation(), AngleAxis(rollDeg, Axis::Forward), dt * _tuning.visualRollSpeed));
    if (const Ref<Animator> animator = _pigAnimator->Animator())
        animator->SetFloat("FlySpeed", InverseLerp(SlowFlightSpeed, FastFlightSpeed, speed));
}

void PigController::LevelVisualRoll() const {
    if (_visualRoot) _visualRoot->SetLocalRotation(NoRotation);
}

void PigController::ApplyLaunchAssist(float dt) {
    // The stick is heeded first, so the player's input counts in the same step.
    _launchAssist.YieldTo(_steering.Stick().y, _steering.WasTouched());
    const FlightState state = StateOf(*_rb, _flight.launchTime);
    // The turn is about the pig's own right axis as it points in the world, which is why it is
    // multiplied from the left. Normalizing keeps rounding errors from building up over many
    // steps.
    if (const float degrees = _launchAssist.Step(*_config, state, _tuning.maxPitchDownDeg, dt); degrees != 0)
        _rb->SetRotation(Normalized(AngleAxis(degrees, state.Right()) * state.rotation));
}

// Adds spin in body axes, turned into world space by the rotation. It grows with speed: none up to
// 2, half at 11, full from 20.
void PigController::ApplyOneWingChaos(float dt) const {
    constexpr float CalmSpeed = 2, FullWobbleSpeed = 20;
    const float t = Time::Now();
    const Vector3& phase = _flight.chaosPhases;
    // Three sines of unrelated frequency give a wobble without an obvious rhythm, within twice
    // oneWingChaos since 1 + 0.65 + 0.35 = 2. The phases are set at launch, so flights differ.
    const float chaos = _config->oneWingChaos * (std::sin(7.1f * t + phase.x) + 0.65f * std::sin(13.4f * t + phase.y) +
                                                 0.35f * std::sin(21.8f * t + phase.z));
    // Roll and yaw change sign with the wing that is left.
    const float side = _parts.hasLeftWing ? 1.0f : -1.0f;
    const Vector3 spin = Axis::Forward * (_config->oneWingRollTorque * side + chaos * 0.9f) +
                         Axis::Up * (-_config->oneWingYawTorque * side + chaos * 0.6f);
    const float strength = InverseLerp(CalmSpeed, FullWobbleSpeed, Length(_rb->Velocity()));

    // The body's own spin limit is set to match the clamp below, so it does not cut the wobble
    // shorter.
    _rb->SetMaxAngularSpeed(_config->oneWingMaxAngVel);
    _rb->SetAngularVelocity(
        ClampMagnitude(_rb->AngularVelocity() + _rb->Rotation() * spin * (strength * dt), _config->oneWingMaxAngVel));
}

void PigController::ApplyNoWingInstability(float dt) const {
    constexpr float NoseDiveRate = 4;
    if (LostWingInFlight()) _pigAnimator->EaseToSlowFlight(dt);
    // At a speed of 0.1 or less the velocity gives no dependable direction to look along.
    if (SqrLength(_rb->Velocity()) <= 0.01f) return;
    _rb->SetAngularVelocity(VectorZero);
    // Turns the nose towards the path by a share of the remaining angle: 8 percent per step of
    // 0.02 s.
    _rb->MoveRotation(Slerp(_rb->Rotation(), LookRotation(_rb->Velocity()), dt * NoseDiveRate));
}

void PigController::ApplyCheatSpeed() const {
    // Keeps the direction and replaces the speed. The floor of 0.1 matters because a target of
    // zero would erase the direction for later steps.
    if (const Vector3 velocity = _rb->Velocity(); _tuning.cheatSpeed && SqrLength(velocity) > 0.0001f)
        _rb->SetVelocity(Normalized(velocity) * std::max(_tuning.cheatSpeedTarget, 0.1f));
}

/// Outside the legacy physics nothing caps the speed: drag alone bounds it.
void PigController::ApplyLegacySpeedCap() const {
    // The cap would otherwise undo the speed that ApplyCheatSpeed has just set.
    if (_tuning.cheatSpeed || !_config->legacySpeedCap) return;
    _rb->SetVelocity(
        LegacyCityPhysics::CapVelocity(_rb->Velocity(), _config->maxFlightSpeed, _config->legacyMaxFallSpeed));
}

void PigController::LogDebugOnce(float dt) {
    _debugLogTimer += dt;
    if (_debugLogTimer < 1) return;
    _debugLogTimer = 0;

    const FlightModel model(*_config);
    const FlightState state = StateOf(*_rb, _flight.launchTime);
    // Where the model gives no forces, zeros are logged.
    const AeroForces aero = model.Aero(state, _tuning.aoaClampDeg).value_or(AeroForces{});
    const float dragScale = Clamp01(Length(state.velocity) / std::max(_config->minLiftSpeed, 1.0f));
    Vector3 wind = VectorZero;
    // Repeats the sum of ApplyWindForce, so a change to one belongs in the other.
    for (const Ref<WindBoost>& zone : _activeWindZones)
        if (zone) wind += FlightModel::Wind(state.velocity, Nose(), zone->WindWorldVelocity());
    Log::Error("[PigController] speed={:.1f} forward={:.1f} aoa={:.1f} dragScale={:.2f}\n"
               "velocity=({:.1f}, {:.1f}, {:.1f})\ngravity={:.1f} drag={:.1f} lift={:.1f}\n"
               "wind={:.1f} windZones={} flightActive={} leftWing={} rightWing={}",
               Length(state.velocity), Velocity(), aero.aoaDeg, dragScale, state.velocity.x, state.velocity.y,
               state.velocity.z, model.Gravity(), Length(aero.drag), Length(aero.lift), Length(wind),
               _activeWindZones.size(), _flight.active, _parts.hasLeftWing, _parts.hasRightWing);
}

} // namespace Vostrelin
