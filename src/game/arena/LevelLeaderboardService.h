#pragma once

#include "game/analytics/AnalyticsParams.h"
#include "game/arena/LevelBoard.h"
#include "game/arena/LevelLeaderboardClient.h"
#include "game/arena/LevelLeaderboardsRemoteConfig.h"
#include "game/common/Game.h"
#include "game/config/FeaturesUnlockRemoteConfig.h"
#include "game/levels/FinishTimes.h"
#include "game/levels/LevelFinishResult.h"

namespace Vostrelin {

struct RazUvorOziz;
struct LevelTimeRecord;
class SaveController;
class AnalyticsService;

/// The best times of each city: records them in the progress record, sends those worth sending one city at a time,
/// applies the backend's answers, and serves boards, pages and the ranks of a chapter. It has no timers: everything
/// happens when a caller asks.
class LevelLeaderboardService final : public FinishTimes {
public:
    static constexpr char LogTag[] = "[LevelLeaderboard]";
    static constexpr double LobbyFlushDelaySeconds = 5;
    static constexpr char ErrorOff[] = "off";

    struct Dependencies {
        LevelLeaderboardClient* client = nullptr;
        std::function<RazUvorOziz*()> data;
        std::function<void()> save;
        /// Read afresh at every call, with the feature gate applied; nothing when there is no document.
        std::function<std::optional<LevelLeaderboardsRemoteConfig>()> config;
        std::function<void(std::string, AnalyticsParams)> sendEvent;
        std::function<std::string(int)> levelName;
        std::function<std::vector<int>(int)> chapterLevels;
        std::function<int64_t()> utcNow;
        std::function<int(int)> boardOf = [](int level) { return level; };
        std::function<bool(int)> unlockedAt = [](int) { return true; };
    };

    LevelLeaderboardService(LevelLeaderboardClient& client, SaveController& save, IRemoteConfigProvider& remote,
                            AnalyticsService& analytics, LevelsDatabase& levels);
    /// Taken as an rvalue, so that the container never picks it.
    explicit LevelLeaderboardService(Dependencies&& dependencies);

    LevelLeaderboardsRemoteConfig Config() const;
    bool Enabled() const { return Config().Enabled; }
    bool Visible() const;

    LevelFinishResult RecordFinish(int level, int flightMs, const std::string& layout, bool firstCompletion) override;
    Task<> FlushPendingAsync(CancellationToken ct);
    void PrefetchFinishBoard(int level) override;
    Task<LevelBoard> FinishBoardAsync(int level, CancellationToken ct);
    Task<LevelBoard> SubmitAsync(int level, CancellationToken ct);
    Task<LevelBoard> GetBoardAsync(int level, CancellationToken ct);
    Task<LevelBoard> GetPageAsync(int level, int start, int count, CancellationToken ct);
    void NoteRankSeen(int level, int rank);

    /// The feature gate: the city revisits and the boards must both be open.
    static std::optional<FeaturesUnlockRemoteConfig> UnlockOf(const IRemoteConfigProvider& provider);
    static bool FeatureOpen(const std::optional<FeaturesUnlockRemoteConfig>& unlock, const RazUvorOziz* data);
    static bool FeatureOpenAt(const std::optional<FeaturesUnlockRemoteConfig>& unlock, const RazUvorOziz* data,
                              int progressLevel);
    /// Switches the configuration off while the gate is closed.
    static void WithFeatureUnlock(LevelLeaderboardsRemoteConfig& config,
                                  const std::optional<FeaturesUnlockRemoteConfig>& unlock, const RazUvorOziz* data);
    /// A city without a record, with a stale one, or whose rank was checked before the clock went back or at least
    /// `rankCheckSeconds` ago.
    static bool RankCheckDue(const LevelTimeRecord* record, int64_t now, int rankCheckSeconds);

    std::map<int, std::optional<int>> CachedRanksForChapter(int chapter, int progressLevel, bool looped) const;
    Task<std::map<int, std::optional<int>>> RanksForChapterAsync(int chapter, int progressLevel, bool looped,
                                                                 CancellationToken ct);

private:
    bool CanSubmit(const LevelTimeRecord* record) const;
    std::vector<int> QueuedLevels() const;
    void DropUnsentTimes();
    Task<> RunFlushAsync(CompletionSource<> done, CancellationToken ct);
    Task<> WalkQueueAsync(std::vector<int> levels, CancellationToken ct);
    Task<LevelBoard> SendAsync(int level, CancellationToken ct);
    void ApplySubmitAnswer(int level, int sentMs, const std::string& layout, const LevelBoard& board);
    Task<LevelBoard> ReadBoardAsync(int level, CancellationToken ct);
    void RefreshSavedRank(int level, const LevelBoard& board);
    std::vector<int> PassedLevels(int chapter, int progressLevel, bool looped) const;
    std::map<int, std::optional<int>> CachedRanks(const std::vector<int>& levels) const;
    LevelTimeRecord* Record(int level) const;
    void SendEvent(std::string name, AnalyticsParams parameters);

    Dependencies _d;
    std::optional<CompletionSource<>> _flushing;
    struct Sending {
        int id = 0;
        CompletionSource<LevelBoard> done;
    };
    std::map<int, Sending> _submitting;
    int _sendings = 0;
    std::map<int, Task<LevelBoard>> _finishBoards;
};

} // namespace Vostrelin
