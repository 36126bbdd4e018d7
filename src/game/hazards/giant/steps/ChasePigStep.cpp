/*
 * Walks the giant towards its target frame by frame, and ends when the target is within attack
 * range, gone or lost. The step reads its tuning from its own copy of the settings and leaves the
 * movement itself to the giant.
 */
#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

namespace {

struct ChasePigStepSettings final : GiantAiStepSettings {
    float ChaseSpeedMultiplier() const { return _chaseSpeedMultiplier; }
    float AttackRange() const { return _attackRange; }
    bool StayOnPatrolLine() const { return _stayOnPatrolLine; }

    std::unique_ptr<GiantAiStep> CreateStep() const override;
    void Describe(Fields& f) override {
        f("_chaseSpeedMultiplier", _chaseSpeedMultiplier);
        f("_attackRange", _attackRange);
        f("_stayOnPatrolLine", _stayOnPatrolLine);
    }

private:
    float _chaseSpeedMultiplier = 2;
    float _attackRange = 80;
    bool _stayOnPatrolLine = false;
};
REGISTER_TYPE(GiantAiStepSettings, ChasePigStepSettings);

/// Walks at the target until it is in reach, or gone.
class ChasePigStep final : public GiantAiStep {
public:
    explicit ChasePigStep(ChasePigStepSettings settings) : _settings(std::move(settings)) {}

    Task<> ExecuteAsync(CancellationToken ct) override {
        constexpr float LeastVisibleStep = 0.01f;
        const float speed = _giant->MoveSpeed() * _settings.ChaseSpeedMultiplier();
        _giant->SetWalking(true);
        // Tested again after every frame's wait, before the position is read, since reading it
        // needs a target.
        for (; _giant->HasTarget() && !_giant->TargetGone(); co_await NextFrame(ct)) {
            const Vector3 target = _giant->TargetPosition();
            const Vector3 offset = _giant->OffsetTo(target);
            if (Length(offset) <= _settings.AttackRange()) break;
            // Right under the target there is no way to face.
            if (SqrLength(offset) > 0.01f) _giant->GetNode().SetRotation(LookRotation(offset));
            const Vector3 way = _settings.StayOnPatrolLine() ? _giant->ToPatrolLine(target) : offset;
            // Never longer than the way left, so it can't overshoot: a move speed of 5, doubled,
            // gives at most 0.2 in a 0.02 s frame.
            const Vector3 step = ClampMagnitude(way, speed * Time::DeltaTime());
            // On the patrol line the giant may already stand as near as it can get, so the walk is
            // switched off there while the chase goes on.
            _giant->SetWalking(Length(step) > LeastVisibleStep);
            _giant->Walk(step, _verticalVelocity);
        }
        _giant->SetWalking(false);
    }
    void Reset() override {
        _verticalVelocity = 0;
        _giant->SetWalking(false);
    }

private:
    ChasePigStepSettings _settings;
    float _verticalVelocity = 0;
};

std::unique_ptr<GiantAiStep> ChasePigStepSettings::CreateStep() const {
    return std::make_unique<ChasePigStep>(*this);
}

} // namespace

} // namespace Vostrelin
