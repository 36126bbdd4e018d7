/*
 * Plays a burst of particle emitters and switches each one off after a delay. StartParticles
 * restarts the shared cancellation source and spawns the emitters one by one; each gets a timer of
 * its own that deactivates its node. The timers take their token from that source, so the restart
 * has to come before the first spawn.
 */
#include "game/economy/rewards/universal/UniversalRewardsParticles.h"

#include "engine/core/Random.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {

REGISTER_COMPONENT(UniversalRewardsParticle);
REGISTER_COMPONENT(UniversalRewardsParticles);

void UniversalRewardsParticle::Describe(Fields& f) {
    f("_particleSystem", _particleSystem);
}

void UniversalRewardsParticle::OnCreate() {
    _startAnchorPosition = UiRect::Of(GetNode()).AnchoredPosition();
}

void UniversalRewardsParticle::SetRandomAnchorPosition(Vector2 max) {
    const Vector2 offset{Random::Range(-max.x, max.x), Random::Range(-max.y, max.y)};
    // The offset is added to the remembered place and not the current one, so repeated bursts do
    // not drift. With a max of 10 by 5, x stays within 10 and y within 5 of it.
    UiRect::Of(GetNode()).SetAnchoredPosition(_startAnchorPosition + offset);
}

void UniversalRewardsParticles::Describe(Fields& f) {
    f("_particles", _particles);
    f("_randomPositionMaxPosition", _randomPositionMaxPosition);
    f("_despawnDelay", _despawnDelay);
}

void UniversalRewardsParticles::StartParticles() {
    const CancellationToken ct = _cancellationTokenSource.Restart(DestroyToken());
    for (int index = 0; index < std::ssize(_particles) && !ct.IsCancelled(); ++index)
        SpawnParticles(index);
}

void UniversalRewardsParticles::SpawnParticles(int index) {
    // A bad index throws here; a negative one turns into a huge size_t and throws as well.
    const Ref<UniversalRewardsParticle> particle = _particles.at(static_cast<size_t>(index));
    if (!particle) return;
    particle->GetNode().SetActive(true);
    particle->SetRandomAnchorPosition(_randomPositionMaxPosition);
    particle->Emitter().Play();
    TurnOffParticle(particle, _cancellationTokenSource.Token()).Forget();
}

Task<> UniversalRewardsParticles::TurnOffParticle(Ref<UniversalRewardsParticle> particle, CancellationToken ct) {
    // A cancelled wait leaves the node as it is, so an old timer does not switch off an emitter
    // that has been started again.
    if ((co_await Delay(_despawnDelay, ct).Settled()).Failed()) co_return;
    if (particle) particle->GetNode().SetActive(false);
}

} // namespace Vostrelin
