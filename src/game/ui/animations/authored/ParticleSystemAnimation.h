#pragma once

#include "engine/render/effects/ParticleSystem.h"
#include "game/ui/animations/ComponentAnimation.h"
#include "game/ui/animations/OtherTarget.h"

namespace Vostrelin {

/// Plays a particle system, in either direction, and waits `_duration` beyond its own. Cancelling ends a play normally.
class ParticleSystemAnimation : public ComponentAnimation<ParticleSystem> {
public:
    Task<> Forward(CancellationToken token) override {
        if (!_reference) co_return;
        _reference->Play();
        co_await Delay(_reference->settings.duration + _duration, token).Settled();
    }

    Task<> Backward(CancellationToken token) override { return Forward(token); }

    Task<> Stop() override {
        if (_reference) _reference->Stop();
        return {};
    }

    /// Neither plays nor stops: it only sets the system's pace to the inverse of its particles' lifetime.
    void Skip(AnimationState) override {
        if (!_reference) return;
        ParticleSettings& settings = _reference->settings;
        if (settings.lifetime.max > 0) settings.simulationSpeed = 1 / settings.lifetime.max;
    }
};

using ParticleSystemOtherAnimation = OtherTarget<ParticleSystemAnimation, "_particleSystem">;

} // namespace Vostrelin
