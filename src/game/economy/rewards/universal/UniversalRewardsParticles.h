#pragma once

#include "game/common/Game.h"

namespace Engine {
class ParticleSystem;
}

namespace Vostrelin {

/// One emitter of the burst, which remembers where it was laid out.
class UniversalRewardsParticle final : public Component {
public:
    Engine::ParticleSystem& Emitter() const { return *_particleSystem; }
    /// Somewhere within `max` of where it was laid out, however often it is moved.
    void SetRandomAnchorPosition(Vector2 max);

    void Describe(Fields& f) override;

private:
    void OnCreate() override;

    Ref<Engine::ParticleSystem> _particleSystem;
    Vector2 _startAnchorPosition{0};
};

/// The burst that greets the rewards: each emitter plays once, a little off its place, and goes out after a while.
class UniversalRewardsParticles final : public Component {
public:
    /// Starts every emitter in the same frame.
    void StartParticles();
    void SpawnParticles(int index);

    void Describe(Fields& f) override;

private:
    void OnDestroy() override { _cancellationTokenSource.Cancel(); }
    Task<> TurnOffParticle(Ref<UniversalRewardsParticle> particle, CancellationToken ct);

    std::vector<Ref<UniversalRewardsParticle>> _particles;
    Vector2 _randomPositionMaxPosition{0};
    float _despawnDelay = 1;
    CancellationSource _cancellationTokenSource;
};

} // namespace Vostrelin
