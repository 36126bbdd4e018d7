/*
 * Turns the pig's moods into animator triggers and plays its upgrade effects. A mood's trigger
 * name passes through GetTriggerWithOverride, which asks the pig controller for a substitute, and
 * then to Fire, which logs the animator's state and sets the trigger; TriggerFall without a speed
 * skips Fire. Idle and sit cancel each other's pending triggers, using the names remembered from
 * the last time they fired. Flight, standing idle and getting up address animator states directly
 * instead of triggers.
 */
#include "game/flight/body/PigAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/render/effects/ParticleSystem.h"
#include "game/common/SnoutlyLogger.h"
#include "game/common/scene/TransformExtensions.h"
#include "game/economy/UpgradeCategory.h"
#include "game/flight/PigController.h"

namespace Vostrelin {
namespace {
using enum PigAnimationTriggerType;

constexpr float FlightCrossFadeSeconds = 0.25f;
constexpr float StandingIdleFadeSeconds = 0.4f;
constexpr float SlowFlightDampSeconds = 0.25f;
constexpr std::string_view FlySpeedParameter = "FlySpeed";
constexpr std::string_view TurnRightTrigger = "RotateRight";
constexpr std::string_view TurnLeftTrigger = "RotateLeft";

void AttachAndPlay(const Ref<ParticleSystem>& particles, const Ref<Node>& mount) {
    // A gap in the lists or an unset mount is passed over, leaving the system where it was.
    if (!particles || !mount) return;
    particles->GetNode().SetParent(mount);
    TransformExtensions::LocalReset(particles->GetNode(), false);
    particles->StopAndClear();
    particles->Play();
}

} // namespace

REGISTER_COMPONENT(PigAnimator);

void PigAnimator::Describe(Fields& f) {
    // Described as optional, unlike the fields below, which is why the methods check _animator for
    // null.
    f.Optional("_animator", _animator);
    f("_runTriggerName", _runTriggerName);
    f("_flyTriggerName", _flyTriggerName);
    f("_idleTriggerName", _idleTriggerName);
    f("_fallTriggerName", _fallTriggerName);
    f("_velocityFloatName", _velocityFloatName);
    f("_pullTriggerName", _pullTriggerName);
    f("_shootReverseTriggerName", _shootReverseTriggerName);
    f("_pullStartTriggerName", _pullStartTriggerName);
    f("_eatTriggerName", _eatTriggerName);
    f("_sitTriggerName", _sitTriggerName);
    f("_sitHoldTriggerName", _sitHoldTriggerName);
    f("_pigUpgradeFx", _pigUpgradeFx);
    f("_slingshotUpgradeFx", _slingshotUpgradeFx);
    f("_moneyUpgradeFx", _moneyUpgradeFx);
    f("_headParticlePoint", _headParticlePoint);
    f("_bodyParticlePoint", _bodyParticlePoint);
    f("_legParticlePoints", _legParticlePoints);
}

void PigAnimator::SetPigController(PigController& pig) {
    // Until this is set there is nobody to ask for overrides, so the default trigger names apply.
    _pigController = pig;
}

void PigAnimator::TriggerRun() {
    Fire("TriggerRun", GetTriggerWithOverride(_runTriggerName, Run));
}

void PigAnimator::TriggerFlight() {
    Fire("TriggerFlight", GetTriggerWithOverride(_flyTriggerName, Flight));
}

void PigAnimator::TriggerIdle() {
    // A sit request the animator has not yet acted on could otherwise pull the pig back out of
    // idle.
    ResetSitTriggers();
    // Remembered because the override can differ by the time of the reset; looking the name up
    // again would then miss the trigger that was really fired.
    _lastIdleTrigger = GetTriggerWithOverride(_idleTriggerName, Idle);
    Fire("TriggerIdle", _lastIdleTrigger);
}

void PigAnimator::TriggerSit() {
    ResetIdleTrigger();
    _lastSitTrigger = GetTriggerWithOverride(_sitTriggerName, Sit);
    Fire("TriggerSit", _lastSitTrigger);
}

void PigAnimator::TriggerSitHold() {
    ResetIdleTrigger();
    _lastSitTrigger = GetTriggerWithOverride(_sitHoldTriggerName, SitHold);
    Fire("TriggerSitHold", _lastSitTrigger);
}

void PigAnimator::TriggerPull() {
    Fire("TriggerPull", GetTriggerWithOverride(_pullTriggerName, Pull));
}

void PigAnimator::TriggerPullReverse() {
    // Shares the Pull override with TriggerPull and TriggerPullStart, so a substitute for that
    // mood replaces the trigger of all three.
    Fire("TriggerPullReverse", GetTriggerWithOverride(_shootReverseTriggerName, Pull));
}

void PigAnimator::TriggerPullStart() {
    Fire("TriggerPullStart", GetTriggerWithOverride(_pullStartTriggerName, Pull));
}

void PigAnimator::PlayEat() {
    Fire("PlayEat", GetTriggerWithOverride(_eatTriggerName, Eat));
}

void PigAnimator::TriggerTurn(bool right) {
    // Turns have no mood of their own, so wings or a sled cannot replace these names.
    Fire("TriggerTurn", right ? TurnRightTrigger : TurnLeftTrigger);
}

void PigAnimator::TriggerFall(float velocity) {
    // Set before the trigger, so the speed is already there when the fall begins.
    if (_animator) _animator->SetFloat(_velocityFloatName, velocity);
    Fire(fmt::format("TriggerFall({:.1f})", velocity), _fallTriggerName);
}

void PigAnimator::TriggerFall() {
    // Leaves the velocity parameter at its last value.
    if (_animator) _animator->SetTrigger(_fallTriggerName);
}

void PigAnimator::ResetSitTriggers() {
    // Clears both the names that apply now and the one last fired, which may come from an override
    // no longer in force.
    ResetTrigger(GetTriggerWithOverride(_sitTriggerName, Sit));
    ResetTrigger(GetTriggerWithOverride(_sitHoldTriggerName, SitHold));
    ResetTrigger(_lastSitTrigger);
}

void PigAnimator::ResetIdleTrigger() {
    ResetTrigger(GetTriggerWithOverride(_idleTriggerName, Idle));
    ResetTrigger(_lastIdleTrigger);
}

void PigAnimator::ResetTrigger(std::string_view trigger) {
    // The remembered names are empty until the first idle or sit, and an override name is never
    // empty here, so an empty one means there is nothing to cancel.
    if (_animator && !trigger.empty()) _animator->ResetTrigger(trigger);
}

std::string PigAnimator::GetTriggerWithOverride(const std::string& defaultTrigger,
                                                PigAnimationTriggerType triggerType) const {
    const std::string trigger = _pigController ? _pigController->GetAnimationOverride(triggerType) : "";
    // An empty override means the wings or sled have no trigger for this mood. The result is
    // returned by value: as a temporary it lives until the end of the calling statement, long
    // enough for Fire to take it as a view, but a view kept longer would dangle.
    return trigger.empty() ? defaultTrigger : trigger;
}

void PigAnimator::Fire(std::string_view label, std::string_view trigger) {
    std::string state = "no-animator";
    if (_animator) {
        const AnimationClip* clip = _animator->CurrentClip();
        // Read before the trigger is set, so the log shows what the animator was doing when the
        // request came. paramExists tells a misspelled name from a trigger that was set but led
        // nowhere.
        state = fmt::format("curClip='{}' t={:.2f} inTransition={} ", clip ? clip->name : "?",
                            _animator->CurrentState().normalizedTime, _animator->IsInTransition()) +
                fmt::format("animEnabled={} paramExists={}", _animator->IsEnabled(), _animator->HasParameter(trigger));
    }
    SnoutlyLogger::Log(
        fmt::format("[Anim] frame={} {} -> SetTrigger('{}') | {}", Time::FrameCount(), label, trigger, state));
    if (_animator) _animator->SetTrigger(trigger);
}

void PigAnimator::CrossFadeToFlight() {
    if (!_animator || !_animator->HasState(FlightStateName)) return;
    // During a transition the state that matters is the one being entered. Checking the current
    // state would start a second fade while the first is still blending into flight.
    const AnimatorStateInfo heading = _animator->IsInTransition() ? _animator->NextState() : _animator->CurrentState();
    if (heading.name != FlightStateName) _animator->CrossFade(FlightStateName, FlightCrossFadeSeconds);
}

void PigAnimator::CrossFadeToStandingIdle() {
    if (_animator && _animator->HasState(StandingIdleState))
        _animator->CrossFade(StandingIdleState, StandingIdleFadeSeconds);
}

bool PigAnimator::PlayGetUp() {
    if (!_animator) return false;
    const bool canGetUp = _animator->HasState(GetUpState);
    // Enabled before the calls below that start the get-up; a skin without that state has its
    // animator switched off instead.
    _animator->SetEnabled(canGetUp);
    if (!canGetUp) return false;
    _animator->speed = 1;
    // Clears what earlier states left behind, then Play starts the get-up directly, without a
    // fade.
    _animator->Rebind();
    _animator->Play(GetUpState);
    return true;
}

void PigAnimator::EaseToSlowFlight(float deltaTime) {
    // One call moves the parameter just part of the way to 0, so it has to be repeated frame after
    // frame.
    if (_animator) _animator->SetFloat(FlySpeedParameter, 0, SlowFlightDampSeconds, deltaTime);
}

void PigAnimator::SetAnimatorEnable(bool value) {
    if (_animator) _animator->SetEnabled(value);
}

void PigAnimator::ResetAnimator() {
    if (!_animator) return;
    _animator->Evaluate(0);
    _animator->Rebind();
}

void PigAnimator::PlayUpgradeEffect(UpgradeCategory category) {
    for (const auto& [shownFor, effect] :
         {std::pair{UpgradeCategory::Slingshot, _slingshotUpgradeFx}, std::pair{UpgradeCategory::Pig, _pigUpgradeFx},
          std::pair{UpgradeCategory::Income, _moneyUpgradeFx}}) {
        effect->SetActive(false); // Restarts one that is still showing.
        // A category that matches none of the three leaves all the effects off.
        effect->SetActive(shownFor == category);
    }
}

void PigAnimator::AttachAndPlayPartUpgradeParticles(const Particles& head, const Particles& legs,
                                                    const Particles& body) const {
    for (const Ref<ParticleSystem>& particles : head)
        AttachAndPlay(particles, _headParticlePoint);
    // The shorter list sets the limit: 3 systems on 4 mounts leave the last mount empty.
    for (std::size_t leg = 0; leg < std::min(legs.size(), _legParticlePoints.size()); ++leg)
        AttachAndPlay(legs[leg], _legParticlePoints[leg]);
    for (const Ref<ParticleSystem>& particles : body)
        AttachAndPlay(particles, _bodyParticlePoint);
}

} // namespace Vostrelin
