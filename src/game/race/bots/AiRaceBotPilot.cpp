#include "game/race/bots/AiRaceBotPilot.h"

#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/flight/bots/BotPilot.h"
#include "game/flight/bots/BotSight.h"
#include "game/levels/LevelHolder.h"

namespace Vostrelin {

AiRaceBotPilot::AiRaceBotPilot(std::shared_ptr<const PigFlightRuntimeConfig> config, std::vector<BotDanger> dangers,
                               std::shared_ptr<const BotSight> sight)
    : _config(std::move(config)), _model(*_config), _dangers(std::move(dangers)), _sight(std::move(sight)) {}

AiRaceBotPilot::~AiRaceBotPilot() = default;

RaceBotLaunch AiRaceBotPilot::PlanOf(RandomGenerator& random) {
    const auto r1 = static_cast<float>(random.NextDouble());
    const auto r2 = static_cast<float>(random.NextDouble());
    const auto r3 = static_cast<float>(random.NextDouble());
    return {r1 * 0.9f + 0.3f, r2 * 0.15f + 0.85f, (r3 - 0.5f) * 0.4f};
}

RaceBotLaunch AiRaceBotPilot::PlanLaunch(const RaceBotContext& context) {
    RandomGenerator random(context.Seed);
    return PlanOf(random);
}

Vector2 AiRaceBotPilot::Steer(const RaceBotSensors&) {
    return {0, 0};
}

void AiRaceBotPilot::ResetBudget() {
    _budgetFrame = -1;
    _spentMs = 0;
}

AiRaceBotPilotFactory::AiRaceBotPilotFactory(UpgradeController& upgrades, LevelController& level)
    : _upgrades(upgrades), _level(level) {}

std::shared_ptr<IRaceBotPilot> AiRaceBotPilotFactory::Create(const RaceBotContext&) {
    return std::make_shared<AiRaceBotPilot>(std::make_shared<PigFlightRuntimeConfig>(), std::vector<BotDanger>{},
                                            nullptr);
}

} // namespace Vostrelin
