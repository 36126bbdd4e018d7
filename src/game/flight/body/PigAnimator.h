#pragma once

#include "game/common/Game.h"
#include "game/flight/body/PigAnimationTriggerType.h"

namespace Engine {
class Animator;
class ParticleSystem;
} // namespace Engine

namespace Vostrelin {
class PigController;
enum class UpgradeCategory;

/// Drives a skin's animator by the pig's moods, letting its wings or sled substitute their own triggers. Every
/// trigger is logged with the animator's state at that moment.
class PigAnimator final : public Component {
public:
    static constexpr std::string_view FlightStateName = "Blend Tree";
    static constexpr std::string_view GetUpState = "Arm_Pig_GetUp";
    static constexpr std::string_view StandingIdleState = "Arm_Pig_Idle_Grunt";

    void SetPigController(PigController& pig);
    /// Null on a skin that has none; every operation here then does nothing but log.
    Ref<Engine::Animator> Animator() const { return _animator; }

    void TriggerRun();
    void TriggerFlight();
    void TriggerIdle();
    void TriggerSit();
    void TriggerSitHold();
    void TriggerPull();
    void TriggerPullReverse();
    void TriggerPullStart();
    void PlayEat();
    void TriggerTurn(bool right);
    void TriggerFall(float velocity);
    void TriggerFall();

    void ResetSitTriggers();
    void ResetIdleTrigger();

    /// Never restarts the flight pose.
    void CrossFadeToFlight();
    void CrossFadeToStandingIdle();
    /// False, with the animator left disabled, when the skin cannot get up.
    bool PlayGetUp();
    void EaseToSlowFlight(float deltaTime);
    void SetAnimatorEnable(bool value);
    /// Back to the default state.
    void ResetAnimator();

    void PlayUpgradeEffect(UpgradeCategory category);
    using Particles = std::vector<Ref<ParticleSystem>>;
    /// Moves each system onto its mount and plays it from the start: the leg systems go to the leg mounts by index,
    /// and those beyond the last mount stay where they are.
    void AttachAndPlayPartUpgradeParticles(const Particles& head, const Particles& legs, const Particles& body) const;

    void Describe(Fields& f) override;

private:
    std::string GetTriggerWithOverride(const std::string& defaultTrigger, PigAnimationTriggerType triggerType) const;
    void Fire(std::string_view label, std::string_view trigger);
    void ResetTrigger(std::string_view trigger);

    Ref<Engine::Animator> _animator;
    std::string _runTriggerName;
    std::string _flyTriggerName;
    std::string _idleTriggerName;
    std::string _fallTriggerName;
    std::string _velocityFloatName;
    std::string _pullTriggerName = "OnPull";
    std::string _shootReverseTriggerName = "ShootReverse";
    std::string _pullStartTriggerName = "OnPullStart";
    std::string _eatTriggerName = "Eat";
    std::string _sitTriggerName = "Sit";
    std::string _sitHoldTriggerName = "SitHold";
    Ref<Node> _pigUpgradeFx;
    Ref<Node> _slingshotUpgradeFx;
    Ref<Node> _moneyUpgradeFx;
    Ref<Node> _headParticlePoint;
    Ref<Node> _bodyParticlePoint;
    std::vector<Ref<Node>> _legParticlePoints = std::vector<Ref<Node>>(4); ///< One for each leg.

    Ref<PigController> _pigController;
    std::string _lastIdleTrigger;
    std::string _lastSitTrigger;
};

} // namespace Vostrelin
