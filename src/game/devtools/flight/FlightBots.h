#pragma once

#include "engine/animation/Animator.h"
#include "game/flight/bots/BotDanger.h"
#include "game/flight/bots/BotFlight.h"

#include <map>

namespace Engine {
class Animator;
struct Material;
} // namespace Engine

namespace Vostrelin {

class BotFlight;
class BotPilot;
class FlightModel;
class LevelController;
class PigController;
class SkinsService;
class WingsReferences;
class LevelConfig;
struct PigFlightConfig;
struct PigFlightRuntimeConfig;

/// For testers: five translucent AI bots that set off beside the player's pig at every launch, to watch the race
/// bots' pilot fly the real city. They sense the level but nothing in it reacts to them.
class FlightBots final : public Component {
public:
    static constexpr int Count = 5;
    /// The upgrade level at which their wings are dressed.
    static constexpr int VisualLevel = 20;
    static constexpr float Alpha = 0.8f;
    static constexpr float RollSpeed = 10;
    static constexpr std::string_view Rotator = "Rotator";

    void Prepare();
    void Spawn();
    void Clear();
    /// Bots of the last launch, in order.
    const std::vector<Ref<Node>>& Bots() const { return _bots; }

private:
    struct Animated {
        Ref<BotFlight> flight;
        Ref<Animator> animator;
        Ref<Node> rotator;
        std::shared_ptr<PigFlightRuntimeConfig> config;
        std::shared_ptr<FlightModel> model; ///< What the flight and the pilot fly by.
    };

    void Construct() override;
    void Update() override;
    void OnDestroy() override;
    Node* Template(const LevelConfig& level);

    Ref<PigController> _pig;
    Injected<LevelController> _levels{*this};
    Injected<SkinsService> _skins{*this};
    std::vector<Ref<Node>> _bots;
    std::vector<Animated> _animated;
    std::vector<BotDanger> _dangers;
    Ref<Node> _template;
    const LevelConfig* _templateLevel = nullptr;
    std::string _flyOverride;
};

} // namespace Vostrelin
