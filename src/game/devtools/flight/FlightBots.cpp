#include "game/devtools/flight/FlightBots.h"

#include "game/flight/PigController.h"
#include "game/flight/bots/BotFlight.h"
#include "game/levels/LevelController.h"

namespace Vostrelin {

REGISTER_COMPONENT(FlightBots);

struct FlightBots::Animated {
    Ref<BotFlight> flight;
};

void FlightBots::Prepare() {}
void FlightBots::Spawn() {}
void FlightBots::Clear() {}
void FlightBots::Construct() {}
void FlightBots::Update() {}
void FlightBots::OnDestroy() {}
Node* FlightBots::Template(const LevelConfig&) {
    return nullptr;
}

} // namespace Vostrelin
