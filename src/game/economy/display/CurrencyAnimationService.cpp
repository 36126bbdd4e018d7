/*
 * Shows currency flying to a target as particles and tells the caller when the first and the last
 * one land. A flight creates its own emitter from the configured or the caller's prefab, adjusts
 * it to the payload, plays it, and destroys it once the flight is over. The returned task lasts
 * until then, so a caller can wait for the landing or use the callbacks.
 */
#include "game/economy/display/CurrencyAnimationService.h"

#include "engine/render/effects/ParticleSystem.h"
#include "game/economy/display/CurrencyDisplayConfig.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/icons/IconService.h"

#include <cmath>

namespace Vostrelin {

namespace {

// The lower bound for an emission's duration and a particle's lifetime.
constexpr float MinSeconds = 0.01f;

/// Swaps the emission for evenly spaced single particles, no more than it would have emitted.
void SetExactCount(ParticleSettings& settings, int requested) {
    const float duration = std::max(settings.duration, MinSeconds);
    // An emitter that would emit without end gives one particle.
    const float own = settings.rate * duration;
    // With a rate of 20 over 2 seconds the limit is 40: a request for 5 gives 5, one for 100 gives
    // 40, and one for 0 still gives 1, so that a particle lands.
    const int count = std::max(1, std::min(requested, std::isfinite(own) ? RoundToInt(own) : 1));
    settings.rate = 0;
    settings.rateOverDistance = 0;
    settings.bursts.clear();
    // Four particles over 2 seconds start at 0, 0.5, 1 and 1.5, so the last one starts before the
    // duration ends.
    for (int i = 0; i < count; ++i)
        settings.bursts.push_back({duration * static_cast<float>(i) / static_cast<float>(count), 1});
}

} // namespace

CurrencyAnimationService::CurrencyAnimationService(IconService& icons, Lazy<UILayerProvider> layers,
                                                   CurrencyDisplayConfig& config)
    : _icons(icons), _layers(layers), _particles(config.particles) {}

// The arguments are taken by value because the coroutine still uses its own copies after it is
// suspended.
Task<> CurrencyAnimationService::AnimateCurrencyFlight(Currency currency, Ref<Node> attractor, AnimationPayload payload,
                                                       std::function<void()> onFirstParticleLanded,
                                                       std::function<void()> onLastParticleLanded) {
    // With nothing to show, both callbacks run at once, so callers that wait for a landing still
    // carry on.
    if (!HasParticles()) {
        if (onFirstParticleLanded) onFirstParticleLanded();
        if (onLastParticleLanded) onLastParticleLanded();
        co_return;
    }

    const Ref<ParticleSystem> emitter = CreateEmitter(currency, payload);
    const CompletionSource<> landed;
    emitter->SetAttractor(attractor);
    if (onFirstParticleLanded) emitter->OnFirstParticleFinished.Subscribe(this, onFirstParticleLanded);
    if (onLastParticleLanded) emitter->OnLastParticleFinished.Subscribe(this, onLastParticleLanded);
    // Subscribed before `Play`, so that an early landing is not missed.
    emitter->OnLastParticleFinished.Subscribe(this, [landed] { landed.TrySetResult(); });
    emitter->Play();

    // An emitter that is destroyed or disabled, for instance with its parent, may never report its
    // last particle; the extra conditions end the wait then, and the callbacks may not have run.
    co_await WaitUntil([=] { return landed.IsDone() || !emitter || !emitter->IsActiveAndEnabled(); });
    if (emitter) emitter->GetNode().Destroy();
}

Ref<ParticleSystem> CurrencyAnimationService::CreateEmitter(Currency currency, const AnimationPayload& payload) {
    const Ref<Node> parent = payload.CustomParent ? payload.CustomParent : Ref<Node>(_layers->GetNode());
    const auto emitter =
        Instantiate<ParticleSystem>(payload.CustomParticlesPrefab ? payload.CustomParticlesPrefab : _particles, parent);
    Node& node = emitter->GetNode();
    // Set after parenting: the scale is relative to the parent, while the spawn position is in
    // world space.
    node.SetLocalScale(VectorOne);
    node.SetPositionAndRotation(payload.SpawnWorldPosition, Euler(0, 0, 0));

    ParticleSettings& settings = emitter->settings;
    // The prefab's own sprite stays both when the payload asks for it and when the currency has no
    // icon.
    if (const Sprite icon = payload.KeepParticleSprite ? Sprite() : _icons.Get(currency)) settings.sprite = icon;
    if (payload.ExactParticleCount) SetExactCount(settings, *payload.ExactParticleCount);
    if (payload.Lifetime) settings.lifetime = std::max(*payload.Lifetime, MinSeconds);
    return emitter;
}

} // namespace Vostrelin
