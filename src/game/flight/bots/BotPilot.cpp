#include "game/flight/bots/BotPilot.h"

#include "game/economy/upgrades/PigFlightRuntimeConfig.h"

namespace Vostrelin {

BotPilot::BotPilot(const BotPersonality& personality, const FlightModel& model, int seed,
                   const std::vector<BotDanger>* dangers, const BotSight* sight)
    : _personality(personality), _model(model), _dangers(dangers), _sight(sight), _random(seed) {}

BotPilot::~BotPilot() = default;

BotPilot::Decision BotPilot::Decide(FlightState, float) {
    return {};
}

void BotPilot::SetBodyHalfSpan(float metres) {
    _clearance = std::clamp(metres + 1.5f, 1.5f, 10.0f);
}

} // namespace Vostrelin
