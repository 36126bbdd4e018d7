#pragma once

#include "game/hazards/giant/GiantAiStep.h"

namespace Vostrelin {

class GiantProjectile;
enum class AnimationEventType;

struct ThrowAttackStepSettings final : GiantAiStepSettings {
    std::string _attackTrigger = "Throw";
    Template _projectileTemplate;
    float _projectileSpeed = 120;
    float _maxLifetime = 50;
    float _predictionTime = 0.3f;
    Vector3 _rotationOffset = VectorZero;
    /// Aims once, as the throw starts, and not again at the release.
    bool _isPredictOnSeePig = false;
    float _skipThrowZOffset = 0;
    bool _repeatWhilePigAhead = false;
    float _repeatDelay = 0;

    std::unique_ptr<GiantAiStep> CreateStep() const override;
    void Describe(Fields& f) override;
};

/// Throws a projectile in a straight line at where the target will be. The clip's events time it.
class ThrowAttackStep final : public GiantAiStep {
public:
    static constexpr float DefaultWindupSeconds = 1.5f;

    explicit ThrowAttackStep(ThrowAttackStepSettings settings) : _settings(std::move(settings)) {}

    Task<> ExecuteAsync(CancellationToken ct) override;
    void Reset() override;
    void PlayReplica() override;
    float SecondsToStrike() const override;
    bool IsAttack() const override { return true; }
    /// On a puppet: the projectile that the host launched `elapsed` seconds ago.
    void LaunchReplica(Vector3 from, Vector3 target, float elapsed) const;

private:
    float FindWindupSeconds() const;
    Task<> ThrowOnceAsync(CancellationToken ct);
    bool HasPigPassed() const;
    bool ShouldRepeat() const;
    void OnAnimEvent(AnimationEventType type);
    void Spawn();
    void Launch();
    void DestroyProjectile();
    GiantProjectile& Arm(Node& projectile) const;
    Vector3 PredictPigPosition() const;
    static std::optional<Vector3> ClearOfTailwinds(Vector3 from, Vector3 aim);

    ThrowAttackStepSettings _settings;
    Ref<GiantProjectile> _projectile; ///< The latest, until it hits.
    Vector3 _aimPoint = VectorZero;
    bool _isFinished = false;
    /// Worked out at the first ask: the giant's clips stay as they are for the step's life.
    mutable std::optional<float> _windupSeconds;
};

} // namespace Vostrelin
