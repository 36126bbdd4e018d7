/*
 * Takes its launch plan from the AI pilot's code, while its factory hands each pilot an empty
 * route.
 */
#include "game/race/bots/WaypointRaceBotPilot.h"

#include "game/race/bots/AiRaceBotPilot.h"

namespace Vostrelin {

RaceBotLaunch WaypointRaceBotPilot::PlanLaunch(const RaceBotContext& context) {
    // Seeded anew at each call, so equal seeds start equal draws.
    RandomGenerator random(context.Seed);
    return AiRaceBotPilot::PlanOf(random);
}

std::shared_ptr<IRaceBotPilot> WaypointRaceBotPilotFactory::Create(const RaceBotContext& context) {
    return std::make_shared<WaypointRaceBotPilot>(PointsFor(context.CityIndex));
}

std::vector<Vector3> WaypointRaceBotPilotFactory::PointsFor(int) {
    return {};
}

} // namespace Vostrelin
