#pragma once

#include "engine/audio/Audio.h"
#include "game/common/Game.h"

#include <span>

namespace Engine {
class ParticleSystem;
}

namespace Vostrelin {

/// The root of a sled's template: the spray that it throws up on each surface, and its rider's pose.
class SledReferences final : public Component {
public:
    struct TrailParticle {
        Ref<ParticleSystem> particles;
        float maxEmissionRate = 50;
        /// From this weight on, a surface counts for `activationBoost` more.
        float activationThreshold = 0.1f;
        float activationBoost = 0.5f;

        void Describe(Fields& f);
    };
    struct TrailEntry {
        std::vector<TrailParticle> particles;

        void Describe(Fields& f) { f("particles", particles); }
    };

    void UpdateWeights(std::span<const float> weights);
    void PlayAll();
    void StopAll();
    /// Fired in place of the sit-hold trigger, unless it is empty.
    const std::string& NoWingsTriggerOverride() const { return _noWingsTriggerOverride; }
    Node& SledTransform() const { return GetNode(); }

    void Describe(Fields& f) override;

private:
    void OnCreate() override { StopAll(); }
    void OnDisable() override { StopAll(); }

    std::vector<TrailEntry> _trails; ///< One for each surface profile.
    std::string _noWingsTriggerOverride;
    std::string _slideSound;
    SoundHandle _slide;
};

} // namespace Vostrelin
