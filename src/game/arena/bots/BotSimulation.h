#pragma once

#include "engine/core/Curve.h"
#include "engine/core/SeededRandom.h"
#include "engine/ui/Sprite.h"
#include "game/common/Game.h"

#include <map>

namespace Vostrelin {

class ArenaLeagueSettings;

/// Whole coins, half to even, held at the largest count; none for a value that is not a finite positive number.
uint64_t CoinCount(double value);

/// Nine ways for a bot to score, from barely at all to the league's whole target.
enum class BotStrategy { Dummy, Clueless, Hopeless, Loser, BelowAverage, Average, AboveAverage, Performer, Challenger };
inline constexpr int BotStrategyCount = 9;

enum class BotDifficulty { None, VeryWeak, Weak, Balanced, Strong, VeryStrong, Aggressive, FTUE };

/// The three kinds that barely score, in the order a league's dummy count is shared among them.
struct BotStrategyStorage {
    static constexpr std::array<BotStrategy, 3> DummyStrategies{BotStrategy::Dummy, BotStrategy::Clueless,
                                                                BotStrategy::Hopeless};
};

namespace BotDifficultyConverter {
BotDifficulty AsDifficulty(BotStrategy strategy);
}

/// A league's share of each strategy, as fractions of its bots. The rest are losers and the below-average.
struct BotSimulationConfig {
    float ChallengersPercentage = 0.15f;
    float PerformersPercentage = 0.3f;
    float AboveAveragePercentage = 0.05f;
    float AveragePercentage = 0.05f;
    float DummyPercentage = 0.1f;
    void Describe(Fields& f);
};

struct ArenaBotStrategySettings {
    /// Levels a bot of this difficulty stands from the player.
    int CityLevelAdvantage = 0;
    void Describe(Fields& f) { f.Optional("CityLevelAdvantage", CityLevelAdvantage); }
};

struct BotStrategies {
    ArenaBotStrategySettings VeryWeakArenaBotStrategy;
    ArenaBotStrategySettings WeakArenaBotStrategy;
    ArenaBotStrategySettings BalancedArenaBotStrategy;
    ArenaBotStrategySettings StrongArenaBotStrategy;
    ArenaBotStrategySettings VeryStrongArenaBotStrategy;
    ArenaBotStrategySettings AggressiveArenaBotStrategy;
    void Describe(Fields& f);
    /// Balanced for every difficulty without a member of its own.
    const ArenaBotStrategySettings& Get(BotDifficulty difficulty) const;
};

/// Lifts the first part of a season's curve and spreads its last part.
struct BotCorrectionConfig {
    /// The share of the season at each end that is corrected; at most a half counts.
    float CorrectionThreshold = 0.25f;
    /// How strongly.
    float CorrectionFactor = 0.25f;
    void Describe(Fields& f);
};

struct BotStrategyEntry {
    BotStrategy Strategy = BotStrategy::Average;
    float MinimalProgress = 0;
    float MaximalProgress = 0;
    void Describe(Fields& f);
};

struct BotStrategyTargetDto {
    std::optional<std::vector<BotStrategyEntry>> BotStrategyEntries;
    void Describe(Fields& f) { f.Optional("BotStrategyEntries", BotStrategyEntries); }
};

/// Remote key "arena_leagues_bots".
struct BotsConfig {
    std::optional<BotStrategies> Strategies;
    std::optional<BotCorrectionConfig> BotCorrection;
    std::optional<BotStrategyTargetDto> BotStrategyTarget;
    void Describe(Fields& f);
};

struct BotStrategyTargetLimit {
    float From = 0;
    float To = 0;
};

/// The range of each strategy's share of the league's coin target.
struct BotStrategyTargetConfig {
    std::map<BotStrategy, BotStrategyTargetLimit> BotStrategyEntries;

    /// The ranges every strategy falls back on, shared by every fallback config.
    static const std::map<BotStrategy, BotStrategyTargetLimit>& FallbackBotStrategyEntries();
    static BotStrategyTargetConfig Fallback();
    /// The fallback, with a warning, when a strategy is listed twice.
    static BotStrategyTargetConfig CreateFromDto(const BotStrategyTargetDto& dto);
};

/// Prepared progress curves per strategy; a strategy without any makes its bots draw their own.
class BotStrategyCurves {
public:
    void Describe(Fields& f);
    /// Nothing, and no draw, for a strategy without curves.
    std::optional<Engine::Curve> GetCertainCurveType(BotStrategy strategy, SeededRandom& random) const;
    /// One curve that ends near a share drawn for the strategy.
    Engine::Curve Generate(BotStrategy strategy, SeededRandom& random, const BotStrategyTargetConfig& targets) const;
    /// Authoring: fills every table afresh with `_curvesPerStrategy` curves, each position from a generator of its
    /// own with an unpredictable seed.
    void GenerateAllCurves();

private:
    std::vector<Engine::Curve>& Table(BotStrategy strategy);
    const std::vector<Engine::Curve>& Table(BotStrategy strategy) const;

    std::vector<Engine::Curve> _dummyCurves;
    std::vector<Engine::Curve> _cluelessCurves;
    std::vector<Engine::Curve> _hopelessCurves;
    std::vector<Engine::Curve> _loserCurves;
    std::vector<Engine::Curve> _belowAverageCurves;
    std::vector<Engine::Curve> _averageCurves;
    std::vector<Engine::Curve> _aboveAverageCurves;
    std::vector<Engine::Curve> _performerCurves;
    std::vector<Engine::Curve> _challengerCurves;
    int _curvesPerStrategy = 10;
    int _keyframesPerCurve = 10;
};

/// One simulated rival of a season; made afresh from the season's seed at every refresh, and never saved.
class ArenaBotData {
public:
    static constexpr int LevelVariation = 2;
    static constexpr float TargetVariationPercent = 0.02f;

    ArenaBotData(uint64_t maxCoins, int botIndex, BotStrategy strategy, int seed, int userLevel,
                 const BotStrategyCurves* strategyCurves, int advantage, const BotStrategyTargetConfig* targets,
                 const BotCorrectionConfig* correction);

    /// Coins at a whole hour of the season, rounded half to even.
    uint64_t GetCoinsAtTime(int totalTime, int passedTime) const;
    void UpdateCoins(int totalTime, int passedTime) { Coins = GetCoinsAtTime(totalTime, passedTime); }
    void SetIdentity(std::string nickname, Sprite avatar);

    static float CalculateTargetMultiplier(BotStrategy strategy, SeededRandom& random,
                                           const BotStrategyTargetConfig& targets);
    /// Throws `std::out_of_range` for a value outside the nine strategies.
    static Engine::Curve GenerateProgressCurve(float target, SeededRandom& random, BotStrategy strategy,
                                               int keyframeCount = 10);
    /// The matches of a bot that barely plays: one to three equal steps up to the target, flat in between.
    static Engine::Curve GenerateDummyBotMatchesCurve(float target, SeededRandom& random, int keyframeCount);
    /// Early values pulled toward the middle of the curve, late ones pushed away from it.
    float ApplyDayMultiplier(float curveValue, float normalizedProgress, float boostThreshold,
                             float adjustmentPercent) const;

    bool operator==(const ArenaBotData& other) const { return _seed == other._seed; }

    std::string Nickname;
    Sprite Avatar;
    int BotIndex = 0;
    uint64_t Coins = 0;
    BotStrategy Strategy = BotStrategy::Average;
    uint64_t TotalExperience = 0;

    float TargetMultiplier() const { return _targetMultiplier; }
    uint64_t MaxCoins() const { return _maxCoins; }
    const Engine::Curve& ProgressCurve() const { return _progressCurve; }

private:
    int _seed = 0;
    BotCorrectionConfig _botCorrectionConfig;
    float _targetMultiplier = 0;
    Engine::Curve _progressCurve;
    uint64_t _maxCoins = 0;
};

namespace BotStrategyDistributor {
/// The season's strategies in order: the shares' counts, shuffled by the seed unless it is 0.
std::vector<BotStrategy> CalculateDeterministicStrategies(int totalBots, const BotSimulationConfig& config, int seed);
/// Throws `std::invalid_argument` below one bot.
std::vector<std::pair<BotStrategy, int>> CalculateStrategyDistribution(int totalBots,
                                                                       const BotSimulationConfig& config);
void DistributeDummyStrategies(std::vector<std::pair<BotStrategy, int>>& distribution, int dummyCount);
/// In the distribution's order, then shuffled by the seed unless it is 0.
std::vector<BotStrategy> CreateDeterministicStrategyList(const std::vector<std::pair<BotStrategy, int>>& distribution,
                                                         int seed = 0);
} // namespace BotStrategyDistributor

/// Makes the bots of one season: its target table, seed, prepared curves, advantages and correction.
class BotSimulation {
public:
    BotSimulation(const BotStrategyTargetConfig* botStrategyTargetConfig, int seed,
                  const BotStrategyCurves* botStrategyCurves, const std::map<BotStrategy, int>& advantage,
                  const BotCorrectionConfig* botCorrectionConfig);

    /// An `overridenAdvantage` of 0 takes the strategy's advantage from the table; any other is used as it is.
    ArenaBotData GenerateBot(int botIndex, uint64_t maxCoins, int userLevel, BotStrategy botStrategy,
                             int overridenAdvantage) const;

private:
    const BotStrategyTargetConfig* _botStrategyTargetConfig;
    int _seed;
    const BotStrategyCurves* _botStrategyCurves;
    const std::map<BotStrategy, int>& _advantage;
    const BotCorrectionConfig* _botCorrectionConfig;
};

class BotGenerationBuilder;

/// Makes a season's bots from its seed.
class BotSimulationGenerator {
public:
    explicit BotSimulationGenerator(const BotStrategyCurves* curves) : _curves(curves) { Configure(std::nullopt); }

    void Configure(std::optional<BotsConfig> botsConfig);
    const BotsConfig& Config() const { return _config; }

    BotGenerationBuilder CreateBuilder() const;
    /// In index order, with their identities and their coins at the hour; none below one bot.
    std::vector<ArenaBotData> GenerateBots(uint64_t maxCoins, int passedTimeHours, int totalTimeHours, int seed,
                                           int botsCount, const std::optional<BotSimulationConfig>& botSimulationConfig,
                                           int userLevel, const BotStrategyTargetConfig* botStrategyTargetConfig,
                                           const ArenaLeagueSettings* settings) const;

private:
    const BotStrategyCurves* _curves;
    BotsConfig _config;
    std::map<BotStrategy, int> _botStrategyCityAdvantage;
};

/// Gathers one generation's inputs; `Build` hands them to the generator.
class BotGenerationBuilder {
public:
    BotGenerationBuilder& WithBotSimulationConfig(std::optional<BotSimulationConfig> config);
    BotGenerationBuilder& WithMaxCoins(uint64_t maxCoins);
    BotGenerationBuilder& WithPassedTimeHours(int hours);
    BotGenerationBuilder& WithTotalTimeHours(int hours);
    BotGenerationBuilder& WithSeed(int seed);
    BotGenerationBuilder& WithBotsCount(int count);
    BotGenerationBuilder& WithUserLevel(int level);
    BotGenerationBuilder& WithBotStrategyTargetConfig(const BotStrategyTargetConfig* config);
    BotGenerationBuilder& WithSettings(const ArenaLeagueSettings* settings);
    std::vector<ArenaBotData> Build(const BotSimulationGenerator& generator) const;

private:
    std::optional<BotSimulationConfig> _botSimulationConfig;
    uint64_t _maxCoins = 0;
    int _passedTimeHours = 0;
    int _totalTimeHours = 0;
    int _seed = 0;
    int _botsCount = 0;
    int _userLevel = 0;
    const BotStrategyTargetConfig* _botStrategyTargetConfig = nullptr;
    const ArenaLeagueSettings* _settings = nullptr;
};

} // namespace Vostrelin
