/*
 * Computes upgrade prices, income multipliers and ruby costs from a cached configuration, which is
 * either the remote one or the legacy city's. A coin price comes from the city's fixed list while
 * that lasts, and after it from a curve that estimates what the flights meant for the step earn,
 * times the income multiplier, divided among the parallel cards. The income base feeds both prices
 * and income, so it has to be set before either is asked for.
 */
#include "game/economy/EconomyService.h"

#include "game/common/SnoutlyLogger.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/economy/LegacyEconomy.h"

namespace Vostrelin {

namespace {

/// Never 0 for a positive value.
double RoundToNearest5(double value) {
    // 12 becomes 10 and 18 becomes 20; 1 would round to 0 and is raised to 5.
    return value > 0 ? std::max(5.0, RoundHalfEven(value / 5) * 5) : 0;
}

/// A city's price curve. It has two phases, before and after the wing break; each spends its share of the attempts on
/// its steps, the middle ones most. Prices depend on the order of these single-precision operations.
class PriceCurve {
public:
    // Keeps references to both records, so a curve must not outlive them. The break step is at
    // least 1 because `Distance` divides by it.
    PriceCurve(const EconomyRemoteConfig& config, const EconomyLevelConfig& level)
        : _config(config), _level(level), _steps(static_cast<float>(level.Upgrades)),
          _breakStep(static_cast<float>(std::max(1, config.WingBreakUpgrades))),
          _lateSteps(std::max(0.0f, _steps - _breakStep)) {}

    /// What the flights that are meant for this step earn, before the income multiplier.
    double Earnings(float step) const { return double{Rate(step)} * double{Hump(step)} * double{Distance(step)}; }

private:
    // Without a configured value the attempts are split by steps: 20 attempts over 15 steps with
    // the break at 10 give 13.33 early ones and leave 6.67. The cap at the total keeps the late
    // share from going negative.
    float EarlyAttempts() const {
        const auto all = static_cast<float>(_level.Attempts);
        const float early = _level.AttemptsWing1 > 0 ? _level.AttemptsWing1
                            : _lateSteps > 0         ? all * _breakStep / _steps
                                                     : all;
        return early < 0 ? 0 : std::min(early, all);
    }

    /// The sum of the humps of a phase.
    float PhaseWeight(float steps) const {
        // The closed form of adding up `Hump` over the phase: 10 steps with a peak of 0.5 give 10
        // + 80 / 27 = 12.96. One step or fewer is returned as it is, which also avoids dividing by
        // zero at 1.
        return steps <= 1 ? steps : steps + 2 * _config.AttemptsPeak * steps * (steps - 2) / ((steps - 1) * 3);
    }

    // Dividing by the weight makes the flights of a phase's steps add up to its attempts. A phase
    // without steps has weight 0 and gives 0.
    float Rate(float step) const {
        const bool early = step < _breakStep;
        const float attempts = early ? EarlyAttempts() : static_cast<float>(_level.Attempts) - EarlyAttempts();
        const float weight = PhaseWeight(early ? _breakStep : _lateSteps);
        return weight > 0 ? _config.CoinsPerMeter * attempts / weight : 0;
    }

    float Hump(float step) const {
        const auto between = [&](float first, float last) {
            const float width = last - first;
            // A parabola that is 1 at both ends of the phase and 1 + `AttemptsPeak` halfway. The
            // lower bound on the divisor covers a phase of one step, whose width is 0.
            return 1 + 4 * _config.AttemptsPeak * (step - first) * (last - step) / std::max(width * width, 1.0f);
        };
        if (step < _breakStep) return between(0, _breakStep - 1);
        return step < _steps ? between(_breakStep, _steps - 1) : 1;
    }

    float BreakDistance() const {
        if (_level.BreakDistance > 0) return _level.BreakDistance;
        if (_steps < 1) return _level.StartDistance;
        // A straight line from start to full distance: 300 to 5800 metres with the break at 10 of
        // 15 steps gives 3966.67.
        return _level.StartDistance + (_level.Distance - _level.StartDistance) * _breakStep / _steps;
    }

    float Distance(float step) const {
        const float atBreak = BreakDistance();
        // Both lines give the break distance at the break step, so the curve has no jump there.
        // The full distance belongs to step `_steps`, one past the last step of the curve.
        if (step <= _breakStep) return _level.StartDistance + (atBreak - _level.StartDistance) / _breakStep * step;
        return atBreak + (step - _breakStep) * (_lateSteps > 0 ? (_level.Distance - atBreak) / _lateSteps : 0);
    }

    const EconomyRemoteConfig& _config;
    const EconomyLevelConfig& _level;
    float _steps;
    float _breakStep;
    float _lateSteps;
};

/// The list that starts latest among those that the city has reached.
std::span<const int> RubyPricesOf(const EconomyRemoteConfig& config, int cityIndex) {
    const RubyUpgradePrices* latest = nullptr;
    // With lists from cities 0 and 3, city 2 uses the first and city 5 the second. Of two lists
    // with the same start, the earlier row wins.
    for (const RubyUpgradePrices& row : config.UpgradeRubyPricesByCity)
        if (row.FromCity <= cityIndex && (!latest || row.FromCity > latest->FromCity)) latest = &row;
    if (cityIndex < 0 || !latest) return {};
    return latest->Prices;
}

} // namespace

EconomyService::EconomyService(EconomyRemoteConfigHolder& holder, LegacyEconomy* legacyCity)
    : _holder(holder), _legacyCity(legacyCity) {
    // The fetch just empties the cache; the next `Config` call fills it. The handler captures
    // `this`, so `Dispose` has to run before the service goes away.
    RemoteConfigLoader::ConfigsFetched().Subscribe(this, [this] { _config.reset(); });
}

void EconomyService::Dispose() {
    RemoteConfigLoader::ConfigsFetched().Unsubscribe(this);
}

const EconomyRemoteConfig& EconomyService::Config() const {
    const bool legacy = _legacyCity && _legacyCity->IsActive();
    // Comparing the flag catches entering or leaving the legacy city, which raises no event here.
    // `Economy()` must hold a value whenever the legacy city is active, as it is dereferenced
    // unchecked.
    if (!_config || _configIsLegacy != legacy) {
        _config = legacy ? *_legacyCity->Economy() : _holder.GetRemoteConfig();
        _configIsLegacy = legacy;
        SnoutlyLogger::Log(fmt::format("[Economy] Loaded {}config:\n{}", legacy ? "700303.9 (legacy city) " : "",
                                       ToJson(*_config).dump(2)));
    }
    return *_config;
}

void EconomyService::ReloadConfig() {
    // The holder goes first, so that the next `Config` call does not pick up its cached record
    // again.
    _holder.InvalidateCache();
    _config.reset();
}

const EconomyLevelConfig* EconomyService::GetLevel(int gameLevel) const {
    const auto& levels = Config().Levels;
    // Levels repeat: with 11 of them, index 13 uses row 2. A negative index counts as 0, and an
    // empty list gives null.
    return levels.empty() ? nullptr : &levels[static_cast<size_t>(std::max(0, gameLevel)) % levels.size()];
}

double EconomyService::GetUpgradeCost(int gameLevel, int stepInLevel) const {
    return GetUpgradeCost(gameLevel, stepInLevel, _incomeBase);
}

double EconomyService::GetUpgradeCost(int gameLevel, int stepInLevel, float incomeBase) const {
    const EconomyLevelConfig* level = GetLevel(gameLevel);
    if (!level) return 0;

    const int step = std::max(0, stepInLevel);
    if (step < std::ssize(level->HardParams)) {
        const double fixed = level->HardParams[static_cast<size_t>(step)];
        // At a base of 1 or less the fixed price is returned unrounded, so 59 stays 59; at base 2
        // it is 118 and becomes 120.
        return incomeBase > 1 && FixedPricesFollowBase ? RoundToNearest5(fixed * double{incomeBase}) : fixed;
    }
    // For the second built-in city at step 0 and base 1, 10 early attempts / 12.96 * 500 metres
    // earn 385.71; a third of that is 128.57, which rounds to 129 and then to 130.
    const double earnings = PriceCurve(Config(), *level).Earnings(static_cast<float>(step)) *
                            double{IncomeMultiplierWithBase(incomeBase, step)};
    return RoundToNearest5(RoundHalfEven(earnings / std::max(1, Config().ParallelUpgrades)));
}

double EconomyService::GetSequentialUpgradesCost(int gameLevel, int upgrades) const {
    const int cards = std::max(1, Config().ParallelUpgrades);
    double sum = 0;
    // With 3 cards, 7 upgrades are priced at steps 0, 0, 0, 1, 1, 1 and 2.
    for (int i = 0; i < upgrades; ++i)
        sum += GetUpgradeCost(gameLevel, i / cards);
    return sum;
}

uint64_t EconomyService::GetRubyUpgradeCost(int cityIndex, int upgradeIndex) const {
    const int64_t index = std::max(0, upgradeIndex);
    const int64_t step = Config().UpgradeRubyCostStep;
    const std::span<const int> prices = RubyPricesOf(Config(), cityIndex);
    // Without a list, index 4 at a step of 1 costs 5. Past the end of a list the last price grows
    // on: {2, 4} gives 6 at index 3.
    const int64_t price = prices.empty()               ? index * step + 1
                          : index < std::ssize(prices) ? prices[static_cast<size_t>(index)]
                                                       : prices.back() + step * (index - std::ssize(prices) + 1);
    // The minimum is applied while the value is still signed, as a negative price would turn into
    // a huge unsigned one.
    return static_cast<uint64_t>(std::max<int64_t>(1, price));
}

float EconomyService::IncomeMultiplierWithBase(float incomeBase, int incomeStepInLevel) const {
    const int step = std::max(0, incomeStepInLevel);
    const int stepsPerTier = std::max(1, Config().IncomeUpgradeTiers);
    const int tier = step / stepsPerTier;
    const int stepInTier = step % stepsPerTier;
    // Completing a tier jumps to the next whole number: with 0.1 per step and 5 steps a tier, step
    // 4 gives 1.4, step 5 gives 2 and step 7 gives 2.2, each times the base.
    return (Config().MultiplierStep * static_cast<float>(stepInTier) + static_cast<float>(tier) + 1) * incomeBase;
}

float EconomyService::GetIncomeMultiplier(int incomeStepInLevel) const {
    return IncomeMultiplierWithBase(_incomeBase, incomeStepInLevel);
}

void EconomyService::UpdateIncomeMultiplier(int incomeStepInLevel) {
    // Stored before the event, so a listener that asks for the current multiplier gets the new
    // one. The event is raised even when the value is unchanged.
    _currentIncomeMultiplier = GetIncomeMultiplier(incomeStepInLevel);
    OnIncomeMultiplierChanged.Raise(_currentIncomeMultiplier);
}

float EconomyService::IncomeBaseFor(float multiplier, int incomeStep) const {
    // Dividing by the multiplier at base 1 undoes the scaling: 4.4 at step 7 gives a base of 2
    // with the default tiers.
    return multiplier / IncomeMultiplierWithBase(1, incomeStep);
}

double EconomyService::ApplyIncome(float incomeMultiplier, double amount) {
    return RoundHalfEven(double{incomeMultiplier} * amount);
}

double EconomyService::CalculateDistanceReward(float incomeMultiplier, double metres) {
    return ApplyIncome(incomeMultiplier, metres);
}

float EconomyService::GetNitroTargetMultiplier(int levelIndex, float levelConfigValue) const {
    // A negative index is caught here because `GetLevel` would take it for the first city.
    const EconomyLevelConfig* level = levelIndex < 0 ? nullptr : GetLevel(levelIndex);
    return level && level->NitroTargetMultiplier > 0 ? level->NitroTargetMultiplier : levelConfigValue;
}

int EconomyService::GetGlobalLevel(UpgradeCategory category) const {
    const int* level = _globalLevels.Find(category);
    return level ? *level : 0;
}

} // namespace Vostrelin
