/*
 * Steers race bots by wrapping the general bot pilot in a per-attempt setup and a query budget
 * shared through static members. The factory builds each pilot with its own flight config and
 * danger list, planning a launch creates the inner pilot, and each physics step then asks it for a
 * stick. Planning must come before steering, which otherwise returns a neutral stick.
 */
#include "game/race/bots/AiRaceBotPilot.h"

#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/economy/upgrades/UpgradeController.h"
#include "game/flight/bots/BotPilot.h"
#include "game/flight/bots/BotSight.h"
#include "game/hazards/giant/Giant.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/race/bots/RaceBotPerf.h"

namespace Vostrelin {

AiRaceBotPilot::AiRaceBotPilot(std::shared_ptr<const PigFlightRuntimeConfig> config, std::vector<BotDanger> dangers,
                               std::shared_ptr<const BotSight> sight)
    : _config(std::move(config)), _model(*_config), _dangers(std::move(dangers)), _sight(std::move(sight)) {}

// Defined here because the unique pointer needs the complete `BotPilot` to delete it, and the
// header only declares it.
AiRaceBotPilot::~AiRaceBotPilot() = default;

RaceBotLaunch AiRaceBotPilot::PlanOf(RandomGenerator& random) {
    const auto r1 = static_cast<float>(random.NextDouble());
    const auto r2 = static_cast<float>(random.NextDouble());
    const auto r3 = static_cast<float>(random.NextDouble());
    return {r1 * 0.9f + 0.3f, r2 * 0.15f + 0.85f, (r3 - 0.5f) * 0.4f};
}

RaceBotLaunch AiRaceBotPilot::PlanLaunch(const RaceBotContext& context) {
    RandomGenerator random(context.Seed);
    const RaceBotLaunch plan = PlanOf(random);
    // The personality continues the generator after the shot's three draws, so changing their
    // number or order changes every bot's flying for a given seed.
    _pilot = std::make_unique<BotPilot>(BotPersonality::Random(random), _model, context.Seed, &_dangers, _sight.get());
    _time = 0;
    _sensedFrame = _waitingSince = -1;
    return plan;
}

Vector2 AiRaceBotPilot::Steer(const RaceBotSensors& sensors) {
    if (!_pilot || sensors.WingCount <= 1) return {0, 0};
    const FlightState state{.position = sensors.Position,
                            .velocity = sensors.Velocity,
                            .rotation = LookRotation(sensors.Forward, sensors.Up),
                            .time = _time,
                            .boostEnergy = 0};
    const float dt = Time::FixedDeltaTime();
    _time += dt;
    _pilot->SetBodyHalfSpan(sensors.HalfSpan);

    const int64_t frame = Time::FrameCount();
    if (frame != _budgetFrame) {
        _budgetFrame = frame;
        _spentQueries = 0;
    }
    // A pilot waiting since frame 10 counts as starved from frame 13.
    const bool starved = _waitingSince >= 0 && frame >= _waitingSince + StarvedFrames;
    // A frame may hold several physics steps; a pilot senses in at most one of them.
    _pilot->MaySense = _sensedFrame != frame && (_spentQueries < FrameBudgetQueries || starved);

    RaceBotPerf::BeginTick();
    // With 350 queries spent, 50 remain, or 100 for a starved pilot; with 450 spent, 0 or 100.
    BotPilot::QueryAllowance = std::max(FrameBudgetQueries - _spentQueries, starved ? StarvedTickQueries : 0);
    const Vector2 stick = _pilot->Decide(state, dt).stick; // race bots never boost
    // The allowance is static, so left in place it would bind whichever pilot decides next.
    BotPilot::QueryAllowance = BotPilot::Unlimited;
    RaceBotPerf::EndTick(*_pilot);
    _spentQueries += _pilot->Queries();

    if (_pilot->Sensed()) {
        _sensedFrame = frame;
        _waitingSince = -1;
    } else if (_pilot->Deferred() && _waitingSince < 0) {
        _waitingSince = frame;
    }
    return stick;
}

void AiRaceBotPilot::ResetBudget() {
    _budgetFrame = -1;
    _spentQueries = 0;
}

AiRaceBotPilotFactory::AiRaceBotPilotFactory(UpgradeController& upgrades, LevelController& level)
    : _upgrades(upgrades), _level(level) {}

std::shared_ptr<IRaceBotPilot> AiRaceBotPilotFactory::Create(const RaceBotContext&) {
    auto config = std::make_shared<PigFlightRuntimeConfig>();
    // A copy, so that removing the nitro leaves the player's own config untouched.
    if (const auto& current = _upgrades.CurrentPigRuntime()) *config = *current;
    config->nitroPower = 0;

    const Ref<LevelHolder> level = _level.CurrentLevel();
    std::vector<BotDanger> dangers;
    if (level)
        for (const Ref<Giant>& giant : level->Giants())
            if (giant && giant->GetNode().IsActive())
                if (auto danger = BotDanger::FromGiant(giant.Get())) dangers.push_back(*danger);

    const int64_t frame = Time::FrameCount();
    // The sight is rebuilt for another level or a later frame; pilots made earlier keep theirs
    // through the shared pointer.
    if (level.Get() != _sightLevel.Get() || frame != _sightFrame || !_sight) {
        _sightLevel = level;
        _sightFrame = frame;
        _sight = std::make_shared<BotSight>(level ? &level->GetNode() : nullptr);
    }
    return std::make_shared<AiRaceBotPilot>(std::move(config), std::move(dangers), _sight);
}

} // namespace Vostrelin
