/*
 * Switches a set of effects and colliders on and off on a timer. Enabling the component starts
 * RunAsync, which turns everything off, waits out the start delay and then alternates bursts with
 * pauses until its token is cancelled, or stops after one burst when looping is off. With the
 * defaults a cycle lasts 4.8 seconds, 1.8 of them active.
 */
#include "engine/physics/Collider.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A hazard that works in bursts: its effects and its colliders come on together, and go off together.
class PeriodicParticleEmitter final : public Component {
public:
    void Describe(Fields& f) override;

private:
    // Each enabling restarts the source, so that an earlier run does not go on switching the same
    // objects beside the new one.
    void OnEnable() override { RunAsync(_run.Restart(DestroyToken())).Forget(); }

    Task<> RunAsync(CancellationToken ct) {
        // A run cut off in mid-burst can leave things on, so each run begins from a known state.
        StopAll();
        if (_startDelay > 0) co_await Delay(_startDelay, ct);
        while (true) {
            co_await PlayBurstAsync(ct);
            if (!_loop) co_return;
            if (_interval > 0) co_await Delay(_interval, ct);
        }
    }

    Task<> PlayBurstAsync(CancellationToken ct) {
        SetEffectObjectsActive(true);
        SetCollidersEnabled(true);
        co_await Delay(_activeDuration, ct);
        StopAll();
    }

    void StopAll() const {
        // Colliders go off before the effects and come on after them, so they are not enabled
        // while the effects are hidden.
        SetCollidersEnabled(false);
        SetEffectObjectsActive(false);
    }

    void SetCollidersEnabled(bool isEnabled) const {
        for (const auto& collider : _damageColliders)
            if (collider) collider->SetEnabled(isEnabled);
    }

    void SetEffectObjectsActive(bool isActive) const {
        for (const auto& effect : _effectObjects)
            if (effect) effect->SetActive(isActive);
    }

    std::vector<Ref<Node>> _effectObjects;
    std::vector<Ref<Collider>> _damageColliders;
    float _startDelay = 1;
    float _activeDuration = 1.8f;
    float _interval = 3;
    bool _loop = true;
    CancellationSource _run;
};

REGISTER_COMPONENT(PeriodicParticleEmitter);

void PeriodicParticleEmitter::Describe(Fields& f) {
    f("_effectObjects", _effectObjects);
    f("_damageColliders", _damageColliders);
    f("_startDelay", _startDelay);
    f("_activeDuration", _activeDuration);
    f("_interval", _interval);
    f("_loop", _loop);
}

} // namespace Vostrelin
