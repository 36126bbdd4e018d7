#pragma once

#include "engine/ui/PointerHandler.h"
#include "game/common/Game.h"

namespace Vostrelin {

class GoatBob;
class ParticleSpeedToggle;
class ShowcaseSkinCarousel;

/// Lets the player see the shown skin fly with nitro for a few seconds after each press.
class ShowcaseNitroButton final : public Component, public PointerHandler {
public:
    bool IsNitroOn() const { return _stopAt.has_value(); }

    void Describe(Fields& f) override;

private:
    void OnPointerDown(const PointerEvent& event) override;
    void OnDisable() override;
    void Update() override;
    void SetNitro(bool active);
    void StopNitro();

    Ref<ShowcaseSkinCarousel> _carousel;
    Ref<ParticleSpeedToggle> _wind;
    Ref<GoatBob> _bob;
    std::string _nitroTrigger = "Nitro";
    std::string _idleTrigger = "IdleFly";
    float _nitroSeconds = 3;

    /// On the unscaled clock; empty when no stop is pending.
    std::optional<float> _stopAt;
};

} // namespace Vostrelin
