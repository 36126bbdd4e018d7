/*
 * Listens to the board client and sends an event when the player's place differs from the one last
 * saved in the preferences. The saved value is "version:place", such as "4:17", under a key for
 * each backend source, so a restart does not report the same place again.
 */
#include "game/race/leaderboard/LeaderboardPositionTracker.h"

#include "engine/core/Strings.h"
#include "engine/platform/Preferences.h"
#include "game/analytics/AnalyticsService.h"
#include "game/race/leaderboard/LeaderboardAnalytics.h"
#include "game/race/leaderboard/RaceLeaderboardClient.h"

namespace Vostrelin {

Task<> LeaderboardPositionTracker::PostInitialize(CancellationToken) {
    _client.Changed.Subscribe(this, &LeaderboardPositionTracker::HandleChanged);
    return {};
}

void LeaderboardPositionTracker::Dispose() {
    _client.Changed.Unsubscribe(this);
}

void LeaderboardPositionTracker::HandleChanged() {
    const auto& board = _client.Last();
    if (!board || !board->Me) return;
    const int to = board->Me->Place;
    const std::string key = PrefsKey + RaceLeaderboardEnvironment::SourceName();
    int from = 0;
    // A missing or malformed value, or one from another season, leaves `from` at 0, which marks a
    // first place in this season.
    if (const auto parts = Strings::Split(Preferences::GetString(key), ':'); parts.size() == 2)
        if (Strings::ParseLong(parts[0]) == board->Version)
            from = static_cast<int>(Strings::ParseLong(parts[1]).value_or(0));
    if (to == from) return;
    // Saved before sending, whatever becomes of the event, so each change is tried once.
    Preferences::SetString(key, fmt::format("{}:{}", board->Version, to));
    _analytics.TrySendEvent(LeaderboardAnalytics::PositionChanged,
                            LeaderboardAnalytics::PositionParams(board->Version, from, to, board->Me->Trophies,
                                                                 board->Me->Matches, board->Players));
}

} // namespace Vostrelin
