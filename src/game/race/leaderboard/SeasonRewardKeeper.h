#pragma once

#include "game/economy/rewards/IReward.h"
#include "game/saving/AbstractService.h"

namespace Vostrelin {

class AnalyticsService;
class MultiplayerService;
class RaceLeaderboardClient;
class RewardGrant;
struct RewardShow;

/// One finished season whose reward is being delivered.
struct PendingSeasonReward {
    /// The board's source at `Begin`; records of another are left alone.
    std::string Source;
    int Season = 0;
    /// Confirmed by the backend; 0 until then.
    int Rank = 0;
    int Trophies = 0;
    int Matches = 0;
    /// Indexes into the rank's reward list that have been granted.
    std::vector<int> Granted;

    void Describe(Fields& f);
};

struct SeasonRewardKeeperData {
    std::vector<PendingSeasonReward> Pending;

    void Describe(Fields& f);
};

/// Makes sure that a season's reward is paid once: a delivery is saved before the claim is sent, its rank as soon as
/// the backend confirms it, and its rewards in the one batch that grants them. A delivery that a restart cut short is
/// finished by the recovery that every launch starts. A season delivered in this session is locked against a second
/// delivery beside it.
class SeasonRewardKeeper final : public AbstractService<SeasonRewardKeeperData> {
public:
    static constexpr char LogTag[] = "[SeasonReward]";
    static constexpr double RecoverDelaySeconds = 5;
    static constexpr char PrefsKey[] = "RaceLeaderboard.PendingSeasonRewards";

    SeasonRewardKeeper(Lazy<RaceLeaderboardClient> client, MultiplayerService& profile, RewardGrant& grant,
                       AnalyticsService& analytics);

    Task<> PostInitialize(CancellationToken ct) override;

    /// Starts a recovery when any season is pending.
    void Resume();
    bool IsPending(int season) const { return Find(season) != nullptr; }
    const PendingSeasonReward* Find(int season) const;
    void Begin(int season);
    void SetRank(int season, int rank, int trophies, int matches);
    bool TryLock(int season) { return _delivering.insert(season).second; }
    void Unlock(int season) { _delivering.erase(season); }
    bool IsGranted(int season, int index) const;
    void MarkGranted(int season, int index);
    void Done(int season);
    bool IsRecovering() const { return _recovering; }

    /// The rank's rewards that are not granted yet, each as it stands in the full list.
    std::vector<std::pair<int, RewardPtr>> Remaining(int season, int rank) const;
    /// Grants what `Remaining` names, and in the same batch records them and ends the delivery.
    Task<RewardList> GrantRemainingAsync(int season, int rank, RewardShow show);

private:
    PendingSeasonReward* FindMutable(int season);
    Task<> RecoverAsync();
    Task<> RecoverOneAsync(PendingSeasonReward pending);

    Lazy<RaceLeaderboardClient> _client;
    MultiplayerService& _profile;
    RewardGrant& _grant;
    AnalyticsService& _analytics;
    std::set<int> _delivering;
    bool _recovering = false;
};

} // namespace Vostrelin
