#pragma once

#include "game/analytics/AnalyticsParams.h"
#include "game/arena/bots/BotSimulation.h"
#include "game/arena/leagues/ArenaEventActivity.h"
#include "game/arena/leagues/ArenaLeaguesData.h"
#include "game/config/FeaturesUnlockRemoteConfig.h"
#include "game/saving/AbstractService.h"

namespace Vostrelin {

class AnalyticsService;
class FeatureUnlockService;
class IRemoteConfigProvider;
class LevelController;
class SkinsService;
class TimeService;

namespace ArenaLeaguesAnalytics {
inline constexpr char IterationStarted[] = "arena_iteration_started";
inline constexpr char IterationCompleted[] = "arena_iteration_completed";
inline constexpr char UserPositionUpdate[] = "arena_user_position_update";
inline constexpr char RankUpdated[] = "arena_rank_updated";
inline constexpr char MainPopupOpen[] = "arena_main_popup_open";
inline constexpr char RewardPopupShown[] = "arena_reward_popup_shown";
} // namespace ArenaLeaguesAnalytics

/// The arena leagues: once a season the player's tournament metres are ranked against bots simulated from a seed,
/// and the final place promotes, demotes and pays. There is no server; the record "ArenaLeagues" is all there is.
class ArenaLeagueService final : public AbstractService<ArenaLeaguesData>, public IDisposable {
public:
    static constexpr char LogTag[] = "[ArenaLeagues]";
    static constexpr char PrefsKeyName[] = "ArenaLeagues";
    static constexpr TimeSpan BotProgressUpdateThreshold = TimeSpan::FromMinutes(10);

    ArenaLeagueService(IRemoteConfigProvider& remoteConfig, ArenaLeagueSettings& settings,
                       Lazy<FeatureUnlockService> features, Lazy<LevelController> levels, SkinsService& skins,
                       AnalyticsService& analytics, TimeService& time, BotStrategyCurves& curves);

    Task<> Initialize(CancellationToken ct) override;
    Task<> PostInitialize(CancellationToken ct) override;
    void Dispose() override;

    const ArenaLeagueSettings& Settings() const { return _settings; }
    const ArenaLeagueRewardProvider& LeagueRewardProvider() const { return _rewards; }
    ArenaEventActivity& EventActivity() { return _activity; }
    const ArenaEventActivity& EventActivity() const { return _activity; }
    const ArenaSettingsConfig& ArenaSettings() const { return _arenaSettings; }

    /// 1-based; 0 right after unlocking, before the first table.
    int UserPlace() const { return Data().UserLeagueRating + 1; }
    bool IsFeatureEnabled() const { return _arenaSettings.IsFeatureEnabled; }
    RankStatus GetRankStatus() const { return _rankStatus; }
    /// Kept only when clearing, or when none is pending.
    void SetRankStatus(RankStatus status);
    int TotalTimeHours() const;
    int PassedTimeHours() const;
    int UserLevel() const;

    /// Latched: true once the leagues feature has unlocked.
    bool FeatureUnlocked();
    void HandleFeatureUnlocked(Feature feature);
    void ActivateSeasons();
    void HandleFlightDistance(uint64_t plainDistance);
    static bool FlightScores(bool tournamentLevel, bool visitingPassedCity) {
        return tournamentLevel && !visitingPassedCity;
    }
    void AddToUserBalance(uint64_t points);

    const ArenaLeague* GetCurrentLeague() const;
    const ArenaLeague* GetNextLeague() const;
    static ArenaLeagueResult GetResultForLeague(const ArenaLeague& league, int place);
    void ParseLeagueResult(ArenaLeagueResult result, const ArenaLeague& league);
    void FinishLeague(const std::string& leagueId);
    void UpdateArenaLeagueState();
    /// The bots of the current season at `passedHours`, kept as the last generation.
    const std::vector<ArenaBotData>& GetUpdatedSimulations(const ArenaLeague& league, int passedHours);
    void UpdateLeaderboard(bool forced, bool isEnd);
    void UpdateUserPosition();
    /// The table, best first, the player among it.
    const std::vector<LeagueUser>& GetUpdatedLeaderboard();
    LeagueUser CreatePlayerUser() const;
    std::string LeagueName(std::string_view leagueId) const;
    uint64_t LastSeasonScore() const { return _lastSeasonScore; }

    void SendIterationStarted();
    void SendIterationCompleted();
    void SendRankUpdated(const ArenaLeague& previous, const ArenaLeague& next);
    void SendUserPositionUpdate(int previousPlace, int newPlace);
    void SendMainPopupOpen();
    void SendRewardPopupShown(int place, const RewardList& rewards);

    void DevForceUnlock();
    void DevAddPoints(uint64_t points);
    void DevSkipHours(double hours);
    void DevFinishSeasonNow();
    void DevReset();
    std::string DevDescribe();

    Event<> FeatureUnlockedEvent;
    Event<> SeasonStarted;
    Event<> SeasonFinished;
    Event<> InitialSeasonStarted;
    Event<> BalanceChanged;

private:
    void LoadRemoteConfigs();
    template <class T>
    std::optional<T> TryGetConfig(std::string_view key) const;
    void OnSwitchActivity(bool active);
    void OnInitialIterationStarted();
    /// Waits for a finish that runs, so that a season starts only on its result; a failure is logged.
    Task<> StartIterationAsync();
    std::vector<LeagueUser> BuildRows(const ArenaLeague& league, int hours);
    void SortUsers();
    int PlayerIndex() const;
    void Send(const char* name, AnalyticsParams parameters);

    IRemoteConfigProvider& _remoteConfig;
    ArenaLeagueSettings& _settings;
    Lazy<FeatureUnlockService> _features;
    Lazy<LevelController> _levels;
    SkinsService& _skins;
    AnalyticsService& _analytics;
    BotSimulationGenerator _generator;
    ArenaEventActivity _activity;
    ArenaLeagueRewardProvider _rewards;

    ArenaSettingsConfig _arenaSettings;
    BotStrategyTargetConfig _targets = BotStrategyTargetConfig::Fallback();
    /// Completed when the last season finish has ended, also when it failed.
    std::optional<CompletionSource<>> _finishCompletionSource;
    std::vector<ArenaBotData> _botSimulations;
    std::vector<LeagueUser> _users;
    bool _leaderboardNeedsFullUpdate = true;
    bool _configsLoaded = false;
    uint64_t _lastSeasonScore = 0;
    RankStatus _rankStatus = RankStatus::None;
};

} // namespace Vostrelin
