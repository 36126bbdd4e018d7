/*
 * Keeps a saved record of each season whose reward is on its way, and finishes what a restart
 * interrupted. A delivery goes through Begin, the claim, SetRank and GrantRemainingAsync, which
 * ends it with Done; the saved record tells how far it got. RecoverAsync takes the same path,
 * claiming first only when the record has no rank. Records are found by season and current board
 * source together, while the delivery locks live in memory and end with the run.
 */
#include "game/race/leaderboard/SeasonRewardKeeper.h"

#include "game/analytics/AnalyticsService.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/rewards/RewardGrant.h"
#include "game/race/MultiplayerService.h"
#include "game/race/leaderboard/LeaderboardAnalytics.h"
#include "game/race/leaderboard/RaceLeaderboardClient.h"

namespace Vostrelin {

void PendingSeasonReward::Describe(Fields& f) {
    f("Source", Source);
    f("Season", Season);
    f("Rank", Rank);
    f("Trophies", Trophies);
    f("Matches", Matches);
    f("Granted", Granted);
}

void SeasonRewardKeeperData::Describe(Fields& f) {
    f("Pending", Pending);
}

SeasonRewardKeeper::SeasonRewardKeeper(Lazy<RaceLeaderboardClient> client, MultiplayerService& profile,
                                       RewardGrant& grant, AnalyticsService& analytics)
    : AbstractService(PrefsKey), _client(client), _profile(profile), _grant(grant), _analytics(analytics) {}

Task<> SeasonRewardKeeper::PostInitialize(CancellationToken) {
    Resume();
    return {};
}

void SeasonRewardKeeper::Resume() {
    if (!Data().Pending.empty()) RecoverAsync().Forget();
}

const PendingSeasonReward* SeasonRewardKeeper::Find(int season) const {
    const std::string source = RaceLeaderboardEnvironment::SourceName();
    for (const PendingSeasonReward& pending : Data().Pending)
        if (pending.Source == source && pending.Season == season) return &pending;
    return nullptr;
}

PendingSeasonReward* SeasonRewardKeeper::FindMutable(int season) {
    return const_cast<PendingSeasonReward*>(Find(season));
}

void SeasonRewardKeeper::Begin(int season) {
    // A season already pending keeps its record, and with it the rank and the granted indexes.
    if (!IsPending(season))
        Data().Pending.push_back({.Source = RaceLeaderboardEnvironment::SourceName(), .Season = season});
    Save();
}

void SeasonRewardKeeper::SetRank(int season, int rank, int trophies, int matches) {
    PendingSeasonReward* pending = FindMutable(season);
    if (!pending) return;
    pending->Rank = rank;
    pending->Trophies = trophies;
    pending->Matches = matches;
    Save();
}

bool SeasonRewardKeeper::IsGranted(int season, int index) const {
    const PendingSeasonReward* pending = Find(season);
    return pending && std::ranges::find(pending->Granted, index) != pending->Granted.end();
}

void SeasonRewardKeeper::MarkGranted(int season, int index) {
    PendingSeasonReward* pending = FindMutable(season);
    if (!pending) return;
    pending->Granted.push_back(index);
    Save();
}

void SeasonRewardKeeper::Done(int season) {
    const std::string source = RaceLeaderboardEnvironment::SourceName();
    std::erase_if(Data().Pending,
                  [&](const PendingSeasonReward& p) { return p.Source == source && p.Season == season; });
    Save();
}

std::vector<std::pair<int, RewardPtr>> SeasonRewardKeeper::Remaining(int season, int rank) const {
    std::vector<std::pair<int, RewardPtr>> remaining;
    const RewardList all = SeasonRewardRow::For(_profile.Config().SeasonRewards, rank);
    // The index is the reward's position in the full list, not in the result: with 0 granted out
    // of three, the pairs carry 1 and 2. Reordering a rank's configured rewards would change what
    // a saved index means.
    for (size_t i = 0; i < all.size(); ++i)
        if (!IsGranted(season, static_cast<int>(i))) remaining.emplace_back(static_cast<int>(i), all[i]);
    return remaining;
}

Task<RewardList> SeasonRewardKeeper::GrantRemainingAsync(int season, int rank, RewardShow show) {
    const auto remaining = Remaining(season, rank);
    RewardList rewards;
    for (const auto& [index, reward] : remaining)
        rewards.push_back(reward);
    show.currencySource = CurrencySource::SeasonReward;
    // What is granted and the end of the delivery land together: a kill leaves both or neither.
    co_await _grant.GrantAsync(rewards, std::move(show), [this, season, remaining] {
        for (const auto& [index, reward] : remaining)
            MarkGranted(season, index);
        Done(season);
    });
    co_return rewards;
}

Task<> SeasonRewardKeeper::RecoverAsync() {
    if (_recovering) co_return;
    _recovering = true;
    // Clears the flag on an exception as well, so that a later Resume can start a new recovery.
    const ScopeExit done([this] { _recovering = false; });
    co_await DelayRealtime(RecoverDelaySeconds);
    const std::string source = RaceLeaderboardEnvironment::SourceName();
    // The loop runs over a copy, because Done erases from the saved list while it is being worked
    // through.
    std::vector<PendingSeasonReward> pending;
    std::ranges::copy_if(Data().Pending, std::back_inserter(pending),
                         [&](const PendingSeasonReward& p) { return p.Source == source; });
    try {
        for (const PendingSeasonReward& record : pending) {
            // A season locked by another delivery is skipped, so the two cannot pay it side by
            // side.
            if (!TryLock(record.Season)) continue;
            const ScopeExit unlock([this, season = record.Season] { Unlock(season); });
            co_await RecoverOneAsync(record);
        }
    } catch (const std::exception& error) {
        // One exception ends the whole pass, including the seasons after it; records not finished
        // stay saved.
        Log::Warning("{} recovery failed, tried again next launch: {}", LogTag, error.what());
    }
}

Task<> SeasonRewardKeeper::RecoverOneAsync(PendingSeasonReward pending) {
    const int season = pending.Season;
    int rank = pending.Rank;
    // Ranks start at 1, so 0 means that no confirmed claim was saved. A record with a rank skips
    // the claim and goes straight to the rewards.
    if (rank == 0) {
        const SeasonClaim claim = co_await _client->ClaimSeasonAsync(season, {});
        if (!claim.Answered) {
            // Seasons count from 0 in the code and from 1 in the log: season 4 is written as 5.
            // The record is kept here, unlike below, where the backend did answer.
            Log::Warning("{} season {}: no answer, tried again next launch", LogTag, season + 1);
            co_return;
        }
        if (claim.Rank < 1) {
            Log::Warning("{} season {}: the server has no claim for this player, dropped", LogTag, season + 1);
            Done(season);
            co_return;
        }
        // A repeated answer is paid here: this device saved the season before it claimed.
        rank = claim.Rank;
        // This record is a copy, so the numbers are set here for the analytics event and through
        // SetRank for the saved one.
        pending.Trophies = claim.Trophies;
        pending.Matches = claim.Matches;
        SetRank(season, rank, claim.Trophies, claim.Matches);
    }
    const RewardList all = SeasonRewardRow::For(_profile.Config().SeasonRewards, rank);
    // Marked before the grant is awaited, so that RewardWaiting no longer reports this season
    // meanwhile.
    _client->MarkClaimed(season);
    const RewardList granted = co_await GrantRemainingAsync(season, rank, {});
    // A rank without rewards still passes through the grant, but no event is sent for it.
    if (all.empty()) co_return;
    // The event carries the full list, while the log below counts what this run granted, such as 2
    // of 3 items.
    _analytics.TrySendEvent(LeaderboardAnalytics::SeasonReward,
                            LeaderboardAnalytics::SeasonRewardParams(season, rank, pending.Matches, pending.Trophies,
                                                                     all, LeaderboardAnalytics::DeliveryRestart));
    Log::Info("{} season {}: place #{} reward delivered after a restart ({} of {} items)", LogTag, season + 1, rank,
              granted.size(), all.size());
}

} // namespace Vostrelin
