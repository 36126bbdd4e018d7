/*
 * Swings at the target and keeps the giant's melee touch active until the clip reports its end or
 * the target is gone. ExecuteAsync drives the real attack and reports it, while PlayReplica and
 * EndReplica show the same swing without reports. Both listen to the giant's animation events, so
 * whatever ends a swing must also drop the subscription.
 */
#include "engine/animation/Animator.h"
#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

namespace {

struct MeleeAttackStepSettings final : GiantAiStepSettings {
    const std::string& AttackTrigger() const { return _attackTrigger; }

    std::unique_ptr<GiantAiStep> CreateStep() const override;
    void Describe(Fields& f) override { f("_attackTrigger", _attackTrigger); }

private:
    std::string _attackTrigger = "Hit";
};

/// A swing, during which the giant's touch is a hit.
class MeleeAttackStep final : public GiantAiStep {
public:
    explicit MeleeAttackStep(MeleeAttackStepSettings settings) : _settings(std::move(settings)) {}

    Task<> ExecuteAsync(CancellationToken ct) override {
        _finished = false;
        if (_giant->TargetGone()) co_return;
        // Subscribed before the trigger is set, so that the clip's end can't be missed.
        _giant->AnimationEventTriggered.Subscribe(this, &MeleeAttackStep::OnAnimEvent);
        _giant->SetMeleeActive(true);
        _giant->FacePig();
        _giant->SetWalking(false);
        _giant->GetAnimator().SetTrigger(_settings.AttackTrigger());
        _giant->ReportStep(*this);
        // Runs however the coroutine ends, also when it is destroyed in the middle of the wait.
        // The early return above comes before it, so a swing that never began reports no end.
        const ScopeExit end([this] {
            _giant->AnimationEventTriggered.Unsubscribe(this);
            _giant->SetMeleeActive(false);
            _giant->ReportStepEnded(*this);
        });
        co_await WaitWhile([this] { return !_finished && !_giant->TargetGone(); }, ct);
    }
    void Reset() override {
        _finished = false;
        // With no giant there is no touch or subscription to undo.
        if (!_giant) return;
        _giant->SetMeleeActive(false);
        _giant->AnimationEventTriggered.Unsubscribe(this);
    }
    bool IsAttack() const override { return true; }

    void PlayReplica() override {
        // A replica may be played again before the last one ended; dropping the old subscription
        // first keeps it to one.
        _giant->AnimationEventTriggered.Unsubscribe(this);
        _giant->AnimationEventTriggered.Subscribe(this, &MeleeAttackStep::OnReplicaAnimEvent);
        _giant->SetMeleeActive(true);
        _giant->GetAnimator().SetTrigger(_settings.AttackTrigger());
    }
    void EndReplica() override {
        _giant->AnimationEventTriggered.Unsubscribe(this);
        _giant->SetMeleeActive(false);
    }

private:
    void OnAnimEvent(AnimationEventType type) {
        if (type != AnimationEventType::AttackFinished) return;
        _finished = true;
        _giant->AnimationEventTriggered.Unsubscribe(this);
    }
    void OnReplicaAnimEvent(AnimationEventType type) {
        if (type == AnimationEventType::AttackFinished) EndReplica();
    }

    MeleeAttackStepSettings _settings;
    bool _finished = false;
};

std::unique_ptr<GiantAiStep> MeleeAttackStepSettings::CreateStep() const {
    return std::make_unique<MeleeAttackStep>(*this);
}

REGISTER_TYPE(GiantAiStepSettings, MeleeAttackStepSettings);

} // namespace

} // namespace Vostrelin
