#pragma once

#include "engine/core/Curve.h"
#include "engine/core/RandomGenerator.h"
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
    /// How strongly; kept in [0, `MaxCorrectionFactor`] where it is used.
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

    static BotStrategyTargetConfig Fallback();
    /// The fallback, with a warning, when a strategy is listed twice.
    static BotStrategyTargetConfig CreateFromDto(const BotStrategyTargetDto& dto);
};

/// Prepared progress curves per strategy; a strategy without any makes its bots draw their own.
class BotStrategyCurves {
public:
    void Describe(Fields& f);
    /// Nothing, and no draw, for a strategy without curves.
    std::optional<Engine::Curve> GetCertainCurveType(BotStrategy strategy, RandomGenerator& random) const;

private:
    const std::vector<Engine::Curve>& Table(BotStrategy strategy) const;
    std::array<std::vector<Engine::Curve>, BotStrategyCount> _curves;
};

/// One simulated rival of a season; made afresh from the season's seed at every refresh, and never saved.
class ArenaBotData {
public:
    static constexpr int LevelVariation = 2;
    static constexpr float TargetVariationPercent = 0.02f;
    /// The late season's push is held below this: a factor of 1 would push its values infinitely far.
    static constexpr float MaxCorrectionFactor = 0.9f;

    ArenaBotData(uint64_t maxCoins, int botIndex, BotStrategy strategy, int seed, int userLevel,
                 const BotStrategyCurves* strategyCurves, int advantage, const BotStrategyTargetConfig* targets,
                 const BotCorrectionConfig* correction);

    /// Coins at a whole hour of the season, rounded half to even.
    uint64_t GetCoinsAtTime(int totalTime, int passedTime) const;
    void UpdateCoins(int totalTime, int passedTime) { Coins = GetCoinsAtTime(totalTime, passedTime); }
    void SetIdentity(std::string nickname, Sprite avatar);

    static float CalculateTargetMultiplier(BotStrategy strategy, RandomGenerator& random,
                                           const BotStrategyTargetConfig& targets);
    static Engine::Curve GenerateProgressCurve(float target, RandomGenerator& random, BotStrategy strategy,
                                               int keyframeCount = 10);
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
    BotCorrectionConfig _correction;
    float _targetMultiplier = 0;
    Engine::Curve _progressCurve;
    uint64_t _maxCoins = 0;
};

namespace BotStrategyDistributor {
/// Throws `std::invalid_argument` below one bot.
std::vector<std::pair<BotStrategy, int>> CalculateStrategyDistribution(int totalBots,
                                                                       const BotSimulationConfig& config);
void DistributeDummyStrategies(std::vector<std::pair<BotStrategy, int>>& distribution, int dummyCount);
/// In the distribution's order, then shuffled by the seed unless it is 0.
std::vector<BotStrategy> CreateDeterministicStrategyList(const std::vector<std::pair<BotStrategy, int>>& distribution,
                                                         int seed = 0);
} // namespace BotStrategyDistributor

/// Makes a season's bots from its seed.
class BotSimulationGenerator {
public:
    explicit BotSimulationGenerator(const BotStrategyCurves* curves) : _curves(curves) { Configure(std::nullopt); }

    void Configure(std::optional<BotsConfig> config);
    const BotsConfig& Config() const { return _config; }

    struct Inputs {
        std::optional<BotSimulationConfig> distribution;
        uint64_t maxCoins = 0;
        int passedTimeHours = 0;
        int totalTimeHours = 0;
        int seed = 0;
        int botsCount = 0;
        int userLevel = 1;
        const BotStrategyTargetConfig* targets = nullptr;
        const ArenaLeagueSettings* settings = nullptr;
    };
    /// In index order, with their identities and their coins at the hour.
    std::vector<ArenaBotData> GenerateBots(const Inputs& inputs) const;

private:
    const BotStrategyCurves* _curves;
    BotsConfig _config;
    std::map<BotStrategy, int> _cityAdvantage;
};

} // namespace Vostrelin
