/*
 * Simulates the bots of an arena league from a seed, so that the same inputs and curve tables give
 * the same bots. BotGenerationBuilder collects the inputs and hands them to
 * BotSimulationGenerator::GenerateBots, which has the distributor deal out strategies and then
 * creates one ArenaBotData per seat. A bot fixes its curve, level, coin cap and target share in
 * its constructor, and its coins at a given time follow from these without further randomness.
 * Configure supplies the level advantages and correction settings that GenerateBots reads. Random
 * numbers are drawn in a fixed order, so adding or moving a draw changes the bots of existing
 * seeds.
 */
#include "game/arena/bots/BotSimulation.h"

#include "engine/core/Math.h"
#include "game/arena/ArenaLeagueSettings.h"

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

namespace Vostrelin {

namespace {

constexpr char LogTag[] = "[ArenaLeagues]";
constexpr int CorrectionSamples = 20;

// 0.35 of 10 bots is exactly 3.5 in single precision and rounds to 4, while the same float
// multiplied in double falls just under 3.5 and would give 3. Halves go to the even neighbour, so
// 2.5 becomes 2.
int RoundedCount(float share, int count) {
    const float product = share * static_cast<float>(count); // single precision, as the shares are written
    return static_cast<int>(RoundHalfEven(static_cast<double>(product)));
}

// Gives neighbouring keys the slope of the line between them. Key times must strictly increase, or
// the division is by zero; the outer tangents of the first and last key are left alone.
void Linearise(std::vector<Keyframe>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) keys[i].inTangent = (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time);
        if (i + 1 < keys.size())
            keys[i].outTangent = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
    }
}

// Expects r from 0 to 1 and spans the same ranges as FallbackBotStrategyEntries, so change the two
// together. Average falls to the default, 0.6 to 0.7.
float FallbackShare(BotStrategy strategy, float r) {
    switch (strategy) {
    case BotStrategy::Dummy: return 0;
    case BotStrategy::Clueless: return 0.01f + 0.04f * r;
    case BotStrategy::Hopeless: return 0.05f + 0.05f * r;
    case BotStrategy::Loser: return 0.3f + 0.2f * r;
    case BotStrategy::BelowAverage: return 0.5f + 0.1f * r;
    case BotStrategy::AboveAverage: return 0.7f + 0.1f * r;
    case BotStrategy::Performer: return 0.8f + 0.15f * r;
    case BotStrategy::Challenger: return 0.95f + 0.05f * r;
    default: return 0.6f + 0.1f * r;
    }
}

} // namespace

uint64_t CoinCount(double value) {
    if (!std::isfinite(value) || value <= 0) return 0;
    const double rounded = RoundHalfEven(value);
    // The maximum becomes 2^64 as a double, one more than the type holds, so the test must include
    // equality; casting such a value would be undefined.
    if (rounded >= static_cast<double>(std::numeric_limits<uint64_t>::max()))
        return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(rounded);
}

BotDifficulty BotDifficultyConverter::AsDifficulty(BotStrategy strategy) {
    switch (strategy) {
    case BotStrategy::Dummy:
    case BotStrategy::Clueless:
    case BotStrategy::Hopeless:
    case BotStrategy::Loser: return BotDifficulty::VeryWeak;
    case BotStrategy::BelowAverage: return BotDifficulty::Weak;
    case BotStrategy::Average: return BotDifficulty::Balanced;
    case BotStrategy::AboveAverage: return BotDifficulty::Strong;
    case BotStrategy::Performer: return BotDifficulty::VeryStrong;
    case BotStrategy::Challenger: return BotDifficulty::Aggressive;
    }
    return BotDifficulty::Balanced;
}

void BotSimulationConfig::Describe(Fields& f) {
    f.Optional("ChallengersPercentage", ChallengersPercentage);
    f.Optional("PerformersPercentage", PerformersPercentage);
    f.Optional("AboveAveragePercentage", AboveAveragePercentage);
    f.Optional("AveragePercentage", AveragePercentage);
    f.Optional("DummyPercentage", DummyPercentage);
}

void BotStrategies::Describe(Fields& f) {
    f.Optional("VeryWeakArenaBotStrategy", VeryWeakArenaBotStrategy);
    f.Optional("WeakArenaBotStrategy", WeakArenaBotStrategy);
    f.Optional("BalancedArenaBotStrategy", BalancedArenaBotStrategy);
    f.Optional("StrongArenaBotStrategy", StrongArenaBotStrategy);
    f.Optional("VeryStrongArenaBotStrategy", VeryStrongArenaBotStrategy);
    f.Optional("AggressiveArenaBotStrategy", AggressiveArenaBotStrategy);
}

const ArenaBotStrategySettings& BotStrategies::Get(BotDifficulty difficulty) const {
    switch (difficulty) {
    case BotDifficulty::VeryWeak: return VeryWeakArenaBotStrategy;
    case BotDifficulty::Weak: return WeakArenaBotStrategy;
    case BotDifficulty::Strong: return StrongArenaBotStrategy;
    case BotDifficulty::VeryStrong: return VeryStrongArenaBotStrategy;
    case BotDifficulty::Aggressive: return AggressiveArenaBotStrategy;
    default: return BalancedArenaBotStrategy;
    }
}

void BotCorrectionConfig::Describe(Fields& f) {
    f.Optional("CorrectionThreshold", CorrectionThreshold);
    f.Optional("CorrectionFactor", CorrectionFactor);
}

void BotStrategyEntry::Describe(Fields& f) {
    f("BotStrategy", Strategy);
    f.Optional("MinimalProgress", MinimalProgress);
    f.Optional("MaximalProgress", MaximalProgress);
}

void BotsConfig::Describe(Fields& f) {
    f.Optional("BotStrategies", Strategies);
    f.Optional("BotCorrectionConfig", BotCorrection);
    f.Optional("BotStrategyTargetDto", BotStrategyTarget);
}

const std::map<BotStrategy, BotStrategyTargetLimit>& BotStrategyTargetConfig::FallbackBotStrategyEntries() {
    static const std::map<BotStrategy, BotStrategyTargetLimit> entries{{BotStrategy::Dummy, {0, 0}},
                                                                       {BotStrategy::Clueless, {0.01f, 0.05f}},
                                                                       {BotStrategy::Hopeless, {0.05f, 0.1f}},
                                                                       {BotStrategy::Loser, {0.3f, 0.5f}},
                                                                       {BotStrategy::BelowAverage, {0.5f, 0.6f}},
                                                                       {BotStrategy::Average, {0.6f, 0.7f}},
                                                                       {BotStrategy::AboveAverage, {0.7f, 0.8f}},
                                                                       {BotStrategy::Performer, {0.8f, 0.95f}},
                                                                       {BotStrategy::Challenger, {0.95f, 1}}};
    return entries;
}

BotStrategyTargetConfig BotStrategyTargetConfig::Fallback() {
    return {FallbackBotStrategyEntries()};
}

// An absent list gives an empty config, not the fallback table; CalculateTargetMultiplier then
// warns and uses FallbackShare strategy by strategy.
BotStrategyTargetConfig BotStrategyTargetConfig::CreateFromDto(const BotStrategyTargetDto& dto) {
    BotStrategyTargetConfig config;
    for (const BotStrategyEntry& entry : dto.BotStrategyEntries.value_or(std::vector<BotStrategyEntry>{})) {
        // One duplicate discards the whole list, including the entries already taken.
        if (!config.BotStrategyEntries
                 .emplace(entry.Strategy, BotStrategyTargetLimit{entry.MinimalProgress, entry.MaximalProgress})
                 .second) {
            Log::Warning("{} Bot strategy targets config is invalid, using the fallback: {} is listed twice", LogTag,
                         EnumName(entry.Strategy));
            return Fallback();
        }
    }
    return config;
}

void BotStrategyCurves::Describe(Fields& f) {
    f.Optional("_dummyCurves", _dummyCurves);
    f.Optional("_cluelessCurves", _cluelessCurves);
    f.Optional("_hopelessCurves", _hopelessCurves);
    f.Optional("_loserCurves", _loserCurves);
    f.Optional("_belowAverageCurves", _belowAverageCurves);
    f.Optional("_averageCurves", _averageCurves);
    f.Optional("_aboveAverageCurves", _aboveAverageCurves);
    f.Optional("_performerCurves", _performerCurves);
    f.Optional("_challengerCurves", _challengerCurves);
    f.Optional("_curvesPerStrategy", _curvesPerStrategy);
    f.Optional("_keyframesPerCurve", _keyframesPerCurve);
}

// Average has no case and gets its table from the default. A new strategy without a case would
// land there too and overwrite the average curves in GenerateAllCurves.
std::vector<Engine::Curve>& BotStrategyCurves::Table(BotStrategy strategy) {
    switch (strategy) {
    case BotStrategy::Dummy: return _dummyCurves;
    case BotStrategy::Clueless: return _cluelessCurves;
    case BotStrategy::Hopeless: return _hopelessCurves;
    case BotStrategy::Loser: return _loserCurves;
    case BotStrategy::BelowAverage: return _belowAverageCurves;
    case BotStrategy::AboveAverage: return _aboveAverageCurves;
    case BotStrategy::Performer: return _performerCurves;
    case BotStrategy::Challenger: return _challengerCurves;
    default: return _averageCurves;
    }
}

const std::vector<Engine::Curve>& BotStrategyCurves::Table(BotStrategy strategy) const {
    return const_cast<BotStrategyCurves*>(this)->Table(strategy);
}

Engine::Curve BotStrategyCurves::Generate(BotStrategy strategy, SeededRandom& random,
                                          const BotStrategyTargetConfig& targets) const {
    const float share = ArenaBotData::CalculateTargetMultiplier(strategy, random, targets);
    return ArenaBotData::GenerateProgressCurve(share, random, strategy, _keyframesPerCurve);
}

// Replaces every table with _curvesPerStrategy new curves; zero or a negative number leaves the
// tables empty, and bots then generate their own curve. The seeds come from random_device, so two
// runs differ, and bots repeat only while the stored tables stay the same.
void BotStrategyCurves::GenerateAllCurves() {
    const size_t count = static_cast<size_t>(std::max(0, _curvesPerStrategy));
    for (const BotStrategy strategy : EnumValues<BotStrategy>())
        Table(strategy).assign(count, Engine::Curve());
    std::random_device device;
    std::uniform_int_distribution<int32_t> seeds(std::numeric_limits<int32_t>::min(),
                                                 std::numeric_limits<int32_t>::max());
    const BotStrategyTargetConfig fallback = BotStrategyTargetConfig::Fallback();
    for (size_t i = 0; i < count; ++i) {
        SeededRandom random(seeds(device));
        for (const BotStrategy strategy : EnumValues<BotStrategy>())
            Table(strategy)[i] = Generate(strategy, random, fallback);
    }
}

std::optional<Engine::Curve> BotStrategyCurves::GetCertainCurveType(BotStrategy strategy, SeededRandom& random) const {
    const std::vector<Engine::Curve>& table = Table(strategy);
    // Nothing is drawn for an empty table, so the fallback curve in the ArenaBotData constructor
    // starts from the first number of the bot's seed.
    if (table.empty()) return std::nullopt;
    return table[static_cast<size_t>(random.NextInt(0, static_cast<int>(table.size())))];
}

// Null pointers are allowed: without curves the bot generates one, without targets it takes the
// fallback table, and without a correction the default settings. Its own seed is the given seed
// plus 1000 per index, so seed 7 gives bot 3 the seed 3007; the sum is unsigned so that a large
// seed wraps around instead of overflowing.
ArenaBotData::ArenaBotData(uint64_t maxCoins, int botIndex, BotStrategy strategy, int seed, int userLevel,
                           const BotStrategyCurves* strategyCurves, int advantage,
                           const BotStrategyTargetConfig* targets, const BotCorrectionConfig* correction)
    : BotIndex(botIndex), Strategy(strategy),
      _seed(static_cast<int>(static_cast<uint32_t>(seed) + static_cast<uint32_t>(botIndex) * 1000u)),
      _botCorrectionConfig(correction ? *correction : BotCorrectionConfig()) {
    SeededRandom random(_seed);
    std::optional<Engine::Curve> curve;
    if (strategyCurves) curve = strategyCurves->GetCertainCurveType(strategy, random);
    _progressCurve = curve ? std::move(*curve) : GenerateProgressCurve(1, random, strategy, 10);

    // The floor of 1 keeps a large negative advantage from wrapping to a huge unsigned number:
    // level 3 with advantage -5 would be -3 and becomes 1. Level 10 with advantage 2 starts from
    // 11, before the random part.
    TotalExperience = static_cast<uint64_t>(std::max(1, userLevel + advantage - 1) + random.NextInt(0, LevelVariation));
    // A draw of 0.5 leaves maxCoins as it is, 0 takes away the whole variation and 0.75 adds half
    // of it. TargetVariationPercent works as a fraction: 0.1 would mean up to a tenth either way.
    const auto d = static_cast<float>(random.NextDouble());
    const float scale = ((2 * d - 1) * TargetVariationPercent + 1) * static_cast<float>(maxCoins);
    _maxCoins = CoinCount(std::floor(static_cast<double>(scale)));
    _targetMultiplier =
        CalculateTargetMultiplier(strategy, random, targets ? *targets : BotStrategyTargetConfig::Fallback());
}

void ArenaBotData::SetIdentity(std::string nickname, Sprite avatar) {
    Nickname = std::move(nickname);
    Avatar = std::move(avatar);
}

float ArenaBotData::CalculateTargetMultiplier(BotStrategy strategy, SeededRandom& random,
                                              const BotStrategyTargetConfig& targets) {
    // Rounding to hundredths limits r to 101 values. With the fallback range of Average, 0.6 to
    // 0.7, a draw of 0.4183 becomes 0.42 and gives a share of 0.642. The draw comes before the
    // lookup, so a missing strategy uses up just as many numbers.
    const auto r = static_cast<float>(RoundHalfEven(random.NextDouble() * 100) / 100);
    if (const auto found = targets.BotStrategyEntries.find(strategy); found != targets.BotStrategyEntries.end())
        return found->second.From + (found->second.To - found->second.From) * r;
    Log::Warning("{} Strategy {} is missing in the bot targets config, using the fallback", LogTag, EnumName(strategy));
    return FallbackShare(strategy, r);
}

// Builds a staircase of one to three equal rises at distinct keys. With a target of 0.06, n of 10
// and indices 2, 5 and 9, the value becomes 0.02, 0.04 and 0.06 at times 2/9, 5/9 and 1. A target
// of zero, below zero or NaN gives a flat line and draws nothing.
Engine::Curve ArenaBotData::GenerateDummyBotMatchesCurve(float target, SeededRandom& random, int n) {
    if (!(target > 0)) return Engine::Curve(std::vector<Keyframe>{{0, 0}, {1, 0}});
    const int steps = random.NextInt(1, 4);
    const float infinity = std::numeric_limits<float>::infinity();
    std::vector<int> indices;
    // A repeated index is drawn again. The second condition ends the loop when there are fewer
    // keys than steps, as with n of 2 and three steps.
    while (static_cast<int>(indices.size()) < steps && static_cast<int>(indices.size()) < n) {
        const int index = random.NextInt(0, n);
        if (std::ranges::find(indices, index) == indices.end()) indices.push_back(index);
    }
    // The sum grows in list order, so unsorted indices would let the curve fall.
    std::ranges::sort(indices);
    Engine::Curve curve;
    curve.AddKey({0, 0, infinity, infinity});
    float sum = 0;
    for (const int index : indices) {
        sum += target / static_cast<float>(steps);
        curve.AddKey({static_cast<float>(index) / static_cast<float>(n - 1), sum, infinity, infinity});
    }
    // Unless the last key was drawn, the final value is carried to time 1 so that the curve covers
    // the whole period.
    if (std::ranges::find(indices, n - 1) == indices.end()) curve.AddKey({1, sum, infinity, infinity});
    std::vector<Keyframe> keys = curve.Keys();
    for (Keyframe& key : keys)
        key.inTangent = key.outTangent = infinity;
    return Engine::Curve(std::move(keys));
}

// Shapes the curve by strategy: an exponent above 1 makes losers start slowly, one below 1 gives
// the stronger bots an early lead, and the two average kinds follow a straight line. Halfway to a
// target of 1, an exponent of 1.5 gives about 0.35 and one of 0.5 about 0.71, before noise.
Engine::Curve ArenaBotData::GenerateProgressCurve(float target, SeededRandom& random, BotStrategy strategy,
                                                  int keyframeCount) {
    // With fewer than two keys the division by n - 1 below would be by zero.
    const int n = std::max(2, keyframeCount);
    const auto noise = [&random](double amplitude) { return static_cast<float>(amplitude * random.NextDouble()); };
    float exponent = 0;
    switch (strategy) {
    case BotStrategy::Dummy:
    case BotStrategy::Clueless:
    case BotStrategy::Hopeless: return GenerateDummyBotMatchesCurve(target, random, n);
    case BotStrategy::Loser: exponent = 0.3f * static_cast<float>(random.NextDouble()) + 1.4f; break;
    case BotStrategy::AboveAverage:
    case BotStrategy::Performer: exponent = 0.2f * static_cast<float>(random.NextDouble()) + 0.4f; break;
    case BotStrategy::Challenger: exponent = 0.1f * static_cast<float>(random.NextDouble()) + 0.65f; break;
    case BotStrategy::BelowAverage:
    case BotStrategy::Average: break;
    default: throw std::out_of_range("botStrategy");
    }

    std::vector<Keyframe> keys;
    float previous = 0;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        float v = 0;
        switch (strategy) {
        case BotStrategy::Loser:
            v = Clamp01(std::pow(t, exponent) * target + noise(0.08) - 0.06f);
            v = std::max(v, previous + 0.01f);
            // Around the middle a loser nearly stalls: each key rises by 0.01 to 0.02 over the one
            // before. With ten keys this holds for i from 3 to 6.
            if (t > 0.3f && t < 0.7f) v = std::min(v, previous + 0.02f);
            break;
        case BotStrategy::BelowAverage:
        case BotStrategy::Average:
            v = Clamp01(t * target + noise(0.1) - 0.05f);
            v = std::max(v, previous);
            break;
        case BotStrategy::AboveAverage:
        case BotStrategy::Performer:
            v = Clamp01(std::pow(t, exponent) * target + noise(0.06) - 0.03f);
            if (i > 0) v = std::max(v, previous + 0.01f);
            break;
        default:
            // Only challengers get here, since the first switch throws for unknown values. Their
            // noise never lowers the curve, and each key rises by at least 0.02, the first one
            // included.
            v = Clamp01(std::pow(t, exponent) * target + noise(0.08));
            v = std::max(v, previous + 0.02f);
            break;
        }
        keys.push_back({t, v});
        previous = v;
    }
    Linearise(keys);
    return Engine::Curve(std::move(keys));
}

float ArenaBotData::ApplyDayMultiplier(float curveValue, float normalizedProgress, float boostThreshold,
                                       float adjustmentPercent) const {
    if (!std::isfinite(adjustmentPercent)) adjustmentPercent = 0;
    // The cap of 0.5 keeps the two windows from overlapping; a threshold of 0.1 covers the first
    // and the last tenth.
    const float edge = std::min(0.5f, boostThreshold);
    float lo = std::numeric_limits<float>::max();
    float hi = std::numeric_limits<float>::lowest();
    for (int i = 0; i <= CorrectionSamples; ++i) {
        const float sample = _progressCurve.Evaluate(static_cast<float>(i) / CorrectionSamples);
        lo = std::min(lo, sample);
        hi = std::max(hi, sample);
    }
    // A nearly flat curve has no range to correct within; the zero curve of a dummy leaves here.
    if (hi - lo < 0.01f) return curveValue;
    const float mid = (hi + lo) * 0.5f;
    if (normalizedProgress < edge) return curveValue + Clamp01(adjustmentPercent) * (mid - curveValue);
    if (normalizedProgress > 1 - edge) {
        // A factor of 1 pushes without end, to the curve's own range; a value on the middle stays where it is.
        const float offset = curveValue - mid;
        const float push = offset == 0 ? 0 : adjustmentPercent / (1 - adjustmentPercent) * offset;
        return std::clamp(curveValue + push, lo, hi);
    }
    return curveValue;
}

// Uses only the ratio of the two times, so they need the same unit. With a cap of 1000 and a share
// of 0.65 the bot ends at 650, and a curve at 0.4 on the way gives 260 when no correction applies.
uint64_t ArenaBotData::GetCoinsAtTime(int totalTime, int passedTime) const {
    if (passedTime < 1) return 0;
    double coins = 0;
    // The end ignores the curve and the correction. This branch also takes a total of zero or
    // less, so the division below has a total of at least 2.
    if (passedTime >= totalTime) {
        coins = static_cast<double>(_maxCoins) * static_cast<double>(_targetMultiplier);
    } else {
        const float progress = static_cast<float>(passedTime) / static_cast<float>(totalTime);
        const float value = _progressCurve.Evaluate(progress) * _targetMultiplier;
        const float corrected = ApplyDayMultiplier(value, progress, _botCorrectionConfig.CorrectionThreshold,
                                                   _botCorrectionConfig.CorrectionFactor);
        coins = static_cast<double>(_maxCoins) * std::max(static_cast<double>(corrected), 0.0);
    }
    return CoinCount(coins);
}

std::vector<BotStrategy>
BotStrategyDistributor::CalculateDeterministicStrategies(int totalBots, const BotSimulationConfig& config, int seed) {
    return CreateDeterministicStrategyList(CalculateStrategyDistribution(totalBots, config), seed);
}

std::vector<std::pair<BotStrategy, int>>
BotStrategyDistributor::CalculateStrategyDistribution(int totalBots, const BotSimulationConfig& config) {
    const float shares[] = {config.ChallengersPercentage, config.PerformersPercentage, config.AboveAveragePercentage,
                            config.AveragePercentage, config.DummyPercentage};
    float sum = 0;
    bool negative = false;
    for (const float share : shares) {
        sum += share;
        negative = negative || share < 0;
    }
    if (negative || sum > 1) Log::Warning("{} Invalid bot strategy percentages in the league config", LogTag);
    if (totalBots < 1) throw std::invalid_argument("Total bots must be greater than 0 (totalBots)");

    const int performers = RoundedCount(config.PerformersPercentage, totalBots);
    const int challengers = RoundedCount(config.ChallengersPercentage, totalBots);
    const int aboveAverage = RoundedCount(config.AboveAveragePercentage, totalBots);
    const int average = RoundedCount(config.AveragePercentage, totalBots);
    const int dummy = RoundedCount(config.DummyPercentage, totalBots);
    // What the shares leave goes to the two lower strategies, the odd one to losers: a rest of 3
    // gives 2 losers and 1 below average. Rounding can make the rest negative: 3 bots with two
    // shares of 0.5 round to 2 and 2, which leaves -1, and a negative count adds no entries to the
    // list.
    const int rest = totalBots - (dummy + performers + challengers + aboveAverage + average);

    std::vector<std::pair<BotStrategy, int>> distribution{
        {BotStrategy::Loser, rest / 2 + rest % 2}, {BotStrategy::BelowAverage, rest / 2},
        {BotStrategy::Performer, performers},      {BotStrategy::Challenger, challengers},
        {BotStrategy::AboveAverage, aboveAverage}, {BotStrategy::Average, average}};
    DistributeDummyStrategies(distribution, dummy);
    return distribution;
}

void BotStrategyDistributor::DistributeDummyStrategies(std::vector<std::pair<BotStrategy, int>>& distribution,
                                                       int dummyCount) {
    if (dummyCount < 1) return;
    const auto& dummies = BotStrategyStorage::DummyStrategies;
    const auto kinds = static_cast<int>(dummies.size());
    for (int i = 0; i < kinds; ++i) {
        // Shares the dummies evenly, with the first kinds taking the remainder: among three kinds,
        // 7 dummies would become 3, 2 and 2, and 2 would become 1, 1 and 0.
        const int count =
            dummyCount >= kinds ? dummyCount / kinds + (i < dummyCount % kinds ? 1 : 0) : (i < dummyCount ? 1 : 0);
        distribution.emplace_back(dummies[static_cast<size_t>(i)], count);
    }
}

std::vector<BotStrategy>
BotStrategyDistributor::CreateDeterministicStrategyList(const std::vector<std::pair<BotStrategy, int>>& distribution,
                                                        int seed) {
    std::vector<BotStrategy> list;
    for (const auto& [strategy, count] : distribution)
        for (int i = 0; i < count; ++i)
            list.push_back(strategy);
    // Seed 0 means no shuffle: the list stays grouped by strategy in the order of the
    // distribution.
    if (seed != 0) {
        SeededRandom random(seed);
        // A Fisher-Yates shuffle from the end: place n - 1 takes one of the first n entries,
        // possibly its own, and is then final.
        for (auto n = static_cast<int>(list.size()); n >= 2; --n)
            std::swap(list[static_cast<size_t>(random.NextInt(n))], list[static_cast<size_t>(n - 1)]);
    }
    return list;
}

BotSimulation::BotSimulation(const BotStrategyTargetConfig* botStrategyTargetConfig, int seed,
                             const BotStrategyCurves* botStrategyCurves, const std::map<BotStrategy, int>& advantage,
                             const BotCorrectionConfig* botCorrectionConfig)
    : _botStrategyTargetConfig(botStrategyTargetConfig), _seed(seed), _botStrategyCurves(botStrategyCurves),
      _advantage(advantage), _botCorrectionConfig(botCorrectionConfig) {}

ArenaBotData BotSimulation::GenerateBot(int botIndex, uint64_t maxCoins, int userLevel, BotStrategy botStrategy,
                                        int overridenAdvantage) const {
    int advantage = overridenAdvantage;
    // Zero means no override, so a caller cannot ask for exactly no advantage while the map holds
    // one for the strategy.
    if (advantage == 0) {
        const auto found = _advantage.find(botStrategy);
        advantage = found == _advantage.end() ? 0 : found->second;
    }
    return {maxCoins,
            botIndex,
            botStrategy,
            _seed,
            userLevel,
            _botStrategyCurves,
            advantage,
            _botStrategyTargetConfig,
            _botCorrectionConfig};
}

// Fills in what the config lacks, because the loop below and GenerateBots dereference these
// optionals. A repeated call rebuilds the advantages from the new config.
void BotSimulationGenerator::Configure(std::optional<BotsConfig> botsConfig) {
    _config = botsConfig.value_or(BotsConfig());
    if (!_config.Strategies) _config.Strategies = BotStrategies();
    if (!_config.BotCorrection) _config.BotCorrection = BotCorrectionConfig();
    _botStrategyCityAdvantage.clear();
    for (const BotStrategy strategy : EnumValues<BotStrategy>())
        _botStrategyCityAdvantage[strategy] =
            _config.Strategies->Get(BotDifficultyConverter::AsDifficulty(strategy)).CityLevelAdvantage;
}

BotGenerationBuilder BotSimulationGenerator::CreateBuilder() const {
    return {};
}

std::vector<ArenaBotData>
BotSimulationGenerator::GenerateBots(uint64_t maxCoins, int passedTimeHours, int totalTimeHours, int seed,
                                     int botsCount, const std::optional<BotSimulationConfig>& botSimulationConfig,
                                     int userLevel, const BotStrategyTargetConfig* botStrategyTargetConfig,
                                     const ArenaLeagueSettings* settings) const {
    if (botsCount < 1) return {};
    const std::vector<BotStrategy> strategies = BotStrategyDistributor::CalculateDeterministicStrategies(
        botsCount, botSimulationConfig.value_or(BotSimulationConfig()), seed);

    // Names and avatars have a stream of their own, so leaving out the settings changes neither
    // the levels nor the coins of the bots.
    SeededRandom identities(seed);
    const BotSimulation simulation(botStrategyTargetConfig, seed, _curves, _botStrategyCityAdvantage,
                                   &*_config.BotCorrection);
    std::set<std::string> seated;
    std::vector<ArenaBotData> bots;
    bots.reserve(static_cast<size_t>(botsCount));
    for (int i = 0; i < botsCount; ++i) {
        ArenaBotData& bot =
            bots.emplace_back(simulation.GenerateBot(i, maxCoins, userLevel, strategies[static_cast<size_t>(i)], 0));
        if (settings) {
            std::string nickname;
            Sprite avatar;
            settings->GetRandomBotIdentity(identities, seated, nickname, avatar);
            bot.SetIdentity(std::move(nickname), std::move(avatar));
        }
        // The total comes first here, while GenerateBots takes the passed time first; both are
        // int, so a swap would still compile.
        bot.UpdateCoins(totalTimeHours, passedTimeHours);
    }
    return bots;
}

// The setters only store a value and return the builder for chaining. Nothing is checked before
// Build, where a count below 1 gives an empty list.
BotGenerationBuilder& BotGenerationBuilder::WithBotSimulationConfig(std::optional<BotSimulationConfig> config) {
    _botSimulationConfig = config;
    return *this;
}
BotGenerationBuilder& BotGenerationBuilder::WithMaxCoins(uint64_t maxCoins) {
    _maxCoins = maxCoins;
    return *this;
}
BotGenerationBuilder& BotGenerationBuilder::WithPassedTimeHours(int hours) {
    _passedTimeHours = hours;
    return *this;
}
BotGenerationBuilder& BotGenerationBuilder::WithTotalTimeHours(int hours) {
    _totalTimeHours = hours;
    return *this;
}
BotGenerationBuilder& BotGenerationBuilder::WithSeed(int seed) {
    _seed = seed;
    return *this;
}
BotGenerationBuilder& BotGenerationBuilder::WithBotsCount(int count) {
    _botsCount = count;
    return *this;
}
BotGenerationBuilder& BotGenerationBuilder::WithUserLevel(int level) {
    _userLevel = level;
    return *this;
}
// Kept as a pointer, so the config must live until Build has run; null selects the fallback
// targets.
BotGenerationBuilder& BotGenerationBuilder::WithBotStrategyTargetConfig(const BotStrategyTargetConfig* config) {
    _botStrategyTargetConfig = config;
    return *this;
}
BotGenerationBuilder& BotGenerationBuilder::WithSettings(const ArenaLeagueSettings* settings) {
    _settings = settings;
    return *this;
}

std::vector<ArenaBotData> BotGenerationBuilder::Build(const BotSimulationGenerator& generator) const {
    return generator.GenerateBots(_maxCoins, _passedTimeHours, _totalTimeHours, _seed, _botsCount, _botSimulationConfig,
                                  _userLevel, _botStrategyTargetConfig, _settings);
}

} // namespace Vostrelin
