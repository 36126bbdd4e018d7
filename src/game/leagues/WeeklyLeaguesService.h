#pragma once

#include "engine/core/DateTime.h"
#include "engine/ui/Sprite.h"
#include "game/analytics/AnalyticsParams.h"
#include "game/config/FeaturesUnlockRemoteConfig.h"
#include "game/config/RemoteConfigService.h"
#include "game/leagues/WeeklyLeaguesConfig.h"
#include "game/leagues/WeeklyLeaguesServer.h"
#include "game/tutorial/FeaturePreview.h"

#include <limits>

namespace Vostrelin {

class AnalyticsService;
class ArenaLeagueSettings;
class FeatureUnlockService;
class LevelController;
class MultiplayerService;
class PlayFabSession;
class PopupService;
class RewardService;
class TimeService;

/// Why the weekly league's popup opened.
enum class WeeklyLeagueOpenReason { Intro, WeekResult, WeekStarted, RecruitEnded, AppStart, LobbyReturn, LobbyButton };

/// One row of the standings, made fresh for every query.
struct WeeklyLeagueParticipant {
    static constexpr int PlayerId = -1;

    /// The seat, or `PlayerId`.
    int Id = 0;
    std::string Nickname;
    int AvatarIndex = 0;
    int64_t Meters = 0;
    /// Dense, from 1: equal metres share a place.
    int Place = 0;
    /// Participants with fewer metres.
    int Below = 0;
    /// Places gained since the standings were last seen.
    int PlaceChange = 0;

    bool IsPlayer() const { return Id == PlayerId; }
};

/// The player's side of the weekly leagues. The server keeps the groups and the results; this service counts the
/// flights into a saved batch, sends it with a sequence number, polls, and turns each answer into the standings.
/// Claims are saved step by step, so a kill during one pays each reward once.
class WeeklyLeaguesService : public RemoteConfigService<WeeklyLeaguesConfig, WeeklyLeaguesData>, public IDisposable {
public:
    static constexpr char LogTag[] = "[WeeklyLeagues]";
    static constexpr char PrefsKeyBase[] = "WeeklyLeagues";
    static constexpr double ServerRetrySeconds = 30;
    static constexpr double ServerRefreshSeconds = 300;
    static constexpr double WeekEndRetrySeconds = 10;
    /// While the group recruits: its end is the server's, and any game may bring it forward with the developer
    /// panel, so every member asks often enough to show the shared group within seconds of it.
    static constexpr double RecruitRetrySeconds = 5;
    static constexpr double JoinWaitSeconds = 15;

    using RewardIcon = std::function<Sprite(const IReward&)>;

    WeeklyLeaguesService(IRemoteConfigProvider& provider, Lazy<LevelController> levels, TimeService& time,
                         PopupService& popups, ArenaLeagueSettings& arena, AnalyticsService& analytics,
                         MultiplayerService& profile, PlayFabSession& session, Lazy<FeatureUnlockService> features,
                         RewardService& rewards);

    Task<> Initialize(CancellationToken ct) override;
    Task<> PostInitialize(CancellationToken ct) override;
    /// Stops hearing flights, ticks and identity changes; a sync under way runs to its end.
    void Dispose() override;

    const WeeklyLeaguesConfig& Config() const { return Configuration(); }
    const WeeklyLeagueToastsConfig& Toasts() const { return *Config().Toasts; }
    bool IsUnlocked() const { return Config().IsEnabled && LeagueCount() > 0 && Data().Unlocked; }
    /// Unlocked, and an answer of the server came in this run.
    bool IsAvailable() const { return IsUnlocked() && _snapshot.has_value(); }
    FeatureWidgetState WidgetState() const;
    int UnlockDisplayLevel() const;
    int LeagueCount() const { return static_cast<int>(Config().Leagues.size()); }
    int LeagueIndex() const { return ClampLeague(Data().LeagueIndex); }
    int HighestLeagueIndex() const { return ClampLeague(Data().HighestLeagueIndex); }
    std::optional<WeeklyLeagueConfig> CurrentLeague() const { return GetLeague(LeagueIndex()); }
    std::optional<WeeklyLeagueConfig> NextLeague() const;
    DateTime Now() const;
    TimeSpan TimeLeft() const;
    TimeSpan RecruitLeft() const;
    TimeSpan RecruitDuration() const { return Data().RecruitEndUtc - Data().WeekStartUtc; }
    bool IsRecruiting() const { return RecruitLeft() > TimeSpan::Zero(); }
    int64_t PlayerMeters() const;
    bool NeedsIntro() const { return IsUnlocked() && !Data().IntroShown; }
    bool AwaitsJoin() const { return _notJoined && !Data().JoinRequested; }
    const std::optional<WeeklyLeagueResult>& PendingResult() const { return Data().PendingResult; }

    /// Nothing outside the list; a fresh default for an empty entry.
    std::optional<WeeklyLeagueConfig> GetLeague(int index) const;
    int ClampLeague(int index) const;
    std::vector<WeeklyLeagueParticipant> GetStandings() const;
    int GetPlayerPlace() const;
    std::optional<int64_t> GetMetersToPromotion() const;
    std::optional<int> GetPlacesToPromotion() const;
    bool IsInDemotionZone() const;
    void MarkStandingsSeen();
    void MarkIntroShown();
    void MarkRecruitWaited(bool waited);
    /// Asks the server for a group, and waits up to `JoinWaitSeconds` for it.
    Task<bool> JoinAsync(CancellationToken ct);
    void RequestRefresh();
    void SendEvent(std::string eventName, AnalyticsParams parameters = {});
    void SendPopupOpened(WeeklyLeagueOpenReason reason);

    /// Claims the pending result on the server, and grants its rewards through the rewards popup.
    Task<> ClaimResultAsync(RewardIcon icon);
    WeeklyLeagueResult MapResult(const WeeklyLeagueServerResult& result) const;
    bool RecoveryPending() const;
    Task<> RecoverClaimAsync();
    static std::string Describe(const RewardList& rewards);

    void DevUnlock();
    void DevAddMeters(int64_t meters);
    void DevSetLeague(int index);
    void DevGoTop();
    void DevResetIntro();
    void DevSkipDay();
    void DevRestartGroup();
    void DevEndRecruit();
    void DevReset();
    std::string DevDescribe() const;

    Event<> Unlocked;
    Event<> Changed;
    Event<> WeekFinished;
    Event<> RecruitEnded;
    Event<int64_t> FlightCounted;
    /// Plain metres, counted metres, multiplier.
    Event<int64_t, int64_t, float> LevelCompleteCounted;

protected:
    void LoadRemoteConfig() override;

private:
    void TryUnlock();
    void HandleFeatureUnlocked(Feature feature);
    void Unlock();
    void HandleFlightDistance(uint64_t plainDistance);
    int64_t CountedMeters(uint64_t plainDistance, float& multiplier) const;
    std::optional<std::string_view> SkipReason() const;
    void HandleSecondPassed();
    void StartSync() { SyncAsync().Forget(); }
    Task<> SyncAsync();
    Task<> SyncStepsAsync();
    void SettleSent(int64_t meters, int flights);
    void ClearInFlight();
    void Apply(const WeeklyLeagueSnapshot& snapshot);
    void SendFinished(const WeeklyLeagueServerResult& result);
    Task<> GrantRewardsAsync(RewardList rewards, RewardIcon icon);
    Task<> GrantRestSilentlyAsync(RewardList rewards);
    /// Grants the reward at `index` and saves its index in one batch.
    Task<> GrantOneAsync(const RewardList& rewards, int index);
    void MarkClaimGranted(int index);
    void DevServer(Json args);
    Task<> DevServerAsync(Json args, bool reset);

    Lazy<LevelController> _levels;
    TimeService& _time;
    PopupService& _popups;
    ArenaLeagueSettings& _arena;
    AnalyticsService& _analytics;
    MultiplayerService& _profile;
    Lazy<FeatureUnlockService> _features;
    RewardService& _rewards;
    WeeklyLeaguesServer _server;
    std::optional<WeeklyLeagueSnapshot> _snapshot;
    std::optional<WeeklyLeagueResult> _recovered;
    bool _subscribed = false;
    bool _claiming = false;
    bool _syncing = false;
    bool _syncAgain = false;
    bool _recruiting = false;
    bool _notJoined = false;
    double _syncedAt = -std::numeric_limits<double>::infinity();
};

} // namespace Vostrelin
