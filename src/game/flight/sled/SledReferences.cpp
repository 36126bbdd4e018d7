/*
 * Drives the particle sprays and the slide sound of a sled. PlayAll starts both, UpdateWeights
 * then sets the emission rates from the surface weights, and StopAll ends both. Creation and
 * disabling go through StopAll too. Weights and trails are matched by index.
 */
#include "game/flight/sled/SledReferences.h"

#include "engine/render/effects/ParticleSystem.h"

namespace Vostrelin {

REGISTER_COMPONENT(SledReferences);

void SledReferences::TrailParticle::Describe(Fields& f) {
    f("particles", particles);
    f("maxEmissionRate", maxEmissionRate);
    f("activationThreshold", activationThreshold);
    f("activationBoost", activationBoost);
}

void SledReferences::Describe(Fields& f) {
    f("_trails", _trails);
    f("_noWingsTriggerOverride", _noWingsTriggerOverride);
    f("_slideSound", _slideSound);
}

void SledReferences::UpdateWeights(std::span<const float> weights) {
    const size_t count = std::min(_trails.size(), weights.size());
    // Rates drop to 0 before any is raised, because the maximum taken below could otherwise never
    // let one fall. Trails beyond the last weight keep their rate.
    for (const TrailEntry& trail : std::span(_trails).first(count))
        for (const TrailParticle& spray : trail.particles)
            spray.particles->settings.rate = 0;
    // Surfaces may share a spray, which then follows the strongest of them.
    for (size_t i = 0; i < count; ++i)
        for (const TrailParticle& spray : _trails[i].particles) {
            // With the defaults, a weight of 0.1 counts as 0.6 and emits 30, while 0.09 emits 4.5.
            const float boost = weights[i] >= spray.activationThreshold ? spray.activationBoost : 0;
            float& rate = spray.particles->settings.rate;
            rate = std::max(rate, spray.maxEmissionRate * Clamp01(weights[i] + boost));
        }
}

void SledReferences::PlayAll() {
    for (const TrailEntry& trail : _trails)
        for (const TrailParticle& spray : trail.particles)
            spray.particles->Play();
    // A repeated call does not start a second loop over a playing one.
    if (!_slide.IsPlaying()) _slide = Audio::Loop(_slideSound);
}

void SledReferences::StopAll() {
    constexpr float FadeSeconds = 0.2f;
    for (const TrailEntry& trail : _trails)
        for (const TrailParticle& spray : trail.particles) {
            spray.particles->settings.rate = 0;
            spray.particles->Stop(Children::Skip);
        }
    // The handle is emptied at once, while the old sound fades out.
    std::exchange(_slide, {}).Stop(FadeSeconds);
}

} // namespace Vostrelin
