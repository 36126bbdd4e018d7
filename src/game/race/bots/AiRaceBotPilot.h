#pragma once

#include "engine/core/RandomGenerator.h"
#include "game/flight/bots/BotDanger.h"
#include "game/flight/model/FlightModel.h"
#include "game/race/bots/IRaceBotPilot.h"

namespace Vostrelin {

class BotPilot;
class BotSight;
class LevelController;
class LevelHolder;
class UpgradeController;
struct PigFlightRuntimeConfig;

/// Flies a race bot with the AI pilot: a fresh pilot for every attempt, and one budget of thinking for all bots in a
/// rendered frame. The budget counts the pilots' physics queries, not their time, so that a round flies the same
/// whatever else the machine is doing: the same seeds give the same crashes and the same finishes.
class AiRaceBotPilot final : public IRaceBotPilot {
public:
    /// Counted queries allowed per rendered frame, for all bots together: about 4 ms of thinking on a player's machine.
    static constexpr int FrameBudgetQueries = 400;
    /// A pilot kept from sensing this many frames senses whatever the budget says...
    static constexpr int StarvedFrames = 3;
    /// ...with at least this many queries to do it.
    static constexpr int StarvedTickQueries = 100;

    /// The model flies `config`, which the pilot keeps alive.
    AiRaceBotPilot(std::shared_ptr<const PigFlightRuntimeConfig> config, std::vector<BotDanger> dangers,
                   std::shared_ptr<const BotSight> sight);
    ~AiRaceBotPilot() override;

    RaceBotLaunch PlanLaunch(const RaceBotContext& context) override;
    Vector2 Steer(const RaceBotSensors& sensors) override;

    /// The shot of an attempt seed; the generator goes on to draw the personality.
    static RaceBotLaunch PlanOf(RandomGenerator& random);
    /// Forgets the frame's spending, as a new game instance starts.
    static void ResetBudget();

private:
    std::shared_ptr<const PigFlightRuntimeConfig> _config;
    FlightModel _model;
    std::vector<BotDanger> _dangers;
    std::shared_ptr<const BotSight> _sight;
    static inline int64_t _budgetFrame = -1;
    static inline int _spentQueries = 0;
    std::unique_ptr<BotPilot> _pilot;
    float _time = 0;
    int64_t _sensedFrame = -1;
    int64_t _waitingSince = -1;
};

/// Makes the AI pilots of a race. Bots seated in one frame share what they can see of the level.
class AiRaceBotPilotFactory final : public IRaceBotPilotFactory {
public:
    AiRaceBotPilotFactory(UpgradeController& upgrades, LevelController& level);

    std::shared_ptr<IRaceBotPilot> Create(const RaceBotContext& context) override;

private:
    UpgradeController& _upgrades;
    LevelController& _level;
    Ref<LevelHolder> _sightLevel;
    int64_t _sightFrame = -1;
    std::shared_ptr<const BotSight> _sight;
};

} // namespace Vostrelin
