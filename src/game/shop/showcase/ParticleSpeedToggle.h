#pragma once

#include "game/common/Game.h"

namespace Engine {
class ParticleSystem;
}

namespace Vostrelin {

/// The showcase's wind: a calm drift, or fast and fiery with nitro.
class ParticleSpeedToggle final : public Component {
public:
    void SetFast(bool fast);

    void Describe(Fields& f) override;

private:
    void Construct() override { SetFast(false); }

    Ref<ParticleSystem> _particles;
    float _normalSpeed = 3;
    float _fastSpeed = 8;
    Color _normalColor{1, 1, 1, 1};
    Color _nitroColor{1, 0.45f, 0.12f, 1};
    /// Seconds of travel that a streak shows, calm and fast.
    float _normalStretch = 0.06f;
    float _nitroStretch = 0.14f;
};

} // namespace Vostrelin
