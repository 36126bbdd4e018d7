#include "engine/animation/Animator.h"
#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

namespace {

/// A swing, during which the giant's touch is a hit.
class MeleeAttackStep final : public GiantAiStep {
public:
    explicit MeleeAttackStep(std::string attackTrigger) : _attackTrigger(std::move(attackTrigger)) {}

    Task<> ExecuteAsync(CancellationToken ct) override {
        if (_giant->TargetGone()) co_return;
        _giant->FacePig();
        _giant->SetWalking(false);
        PlayReplica();
        _giant->ReportStep(*this);
        const ScopeExit end([this] {
            EndReplica();
            _giant->ReportStepEnded(*this);
        });
        co_await WaitWhile([this] { return _giant->IsMeleeActive() && !_giant->TargetGone(); }, ct);
    }
    void Reset() override { EndReplica(); }
    bool IsAttack() const override { return true; }

    void PlayReplica() override {
        _giant->AnimationEventTriggered.Subscribe(this, &MeleeAttackStep::OnAnimEvent);
        _giant->SetMeleeActive(true);
        _giant->GetAnimator().SetTrigger(_attackTrigger);
    }
    void EndReplica() override {
        _giant->AnimationEventTriggered.Unsubscribe(this);
        _giant->SetMeleeActive(false);
    }

private:
    void OnAnimEvent(AnimationEventType type) {
        if (type == AnimationEventType::AttackFinished) EndReplica();
    }

    std::string _attackTrigger;
};

struct MeleeAttackStepSettings final : GiantAiStepSettings {
    std::string _attackTrigger = "Hit";

    std::unique_ptr<GiantAiStep> CreateStep() const override {
        return std::make_unique<MeleeAttackStep>(_attackTrigger);
    }
    void Describe(Fields& f) override { f("_attackTrigger", _attackTrigger); }
};
REGISTER_TYPE(GiantAiStepSettings, MeleeAttackStepSettings);

} // namespace

} // namespace Vostrelin
