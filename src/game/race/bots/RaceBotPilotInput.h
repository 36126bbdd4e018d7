#pragma once

#include "game/flight/pig/PigSteering.h"

#include <memory>

namespace Engine {
class Collider;
}

namespace Vostrelin {

class IRaceBotPilot;
class PigController;

/// Plugs a pilot into a bot pig's physics step in place of the joystick.
class RaceBotPilotInput final : public IPigInputSource {
public:
    static constexpr float HalfSpanScale = 1.1f;

    RaceBotPilotInput(Ref<PigController> pig, std::shared_ptr<IRaceBotPilot> pilot);

    bool Active() const override;
    /// Once a physics step in flight; each axis within −1..1.
    Vector2 Read() override;
    /// A collider of the pig, and whether it belongs to a part that a hit can knock off.
    struct Part {
        Ref<Collider> collider;
        bool hitPart = false;
    };
    /// Measures the body's half span now, for the pilot's clearance. Called as the bot is seated, in the pose of its
    /// model, so that the clearance does not hang on where its animations, which stop out of sight, have left it.
    /// Without both wings it is measured at the first read that finds them.
    void MeasureBody();
    /// Another input for the same body takes its measure.
    void KeepMeasureOf(const RaceBotPilotInput& before);
    /// Metres from the body's centre to the farthest point of its wings and body along its right axis.
    static float MeasureHalfSpan(const Node& pig, std::span<const Part> parts);

private:
    void GatherColliders();

    Ref<PigController> _pig;
    std::shared_ptr<IRaceBotPilot> _pilot;
    Vector2 _stick{0};
    std::vector<Part> _parts;
    float _halfSpan = 0;
    bool _halfSpanMeasured = false;
};

} // namespace Vostrelin
