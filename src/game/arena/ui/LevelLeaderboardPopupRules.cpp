/*
 * Decides what the board of best times shows for a given state, as functions that keep no state of
 * their own. A null board means there is no answer yet, a board with Ok false means a failed load,
 * and the functions that take a board test for these before reading its contents. Ranks travel as
 * a text with a signed number, and times as milliseconds where 0 stands for no time.
 */
#include "game/arena/ui/LevelLeaderboardPopupRules.h"

#include "game/arena/LevelTimeRecords.h"

namespace Vostrelin::LevelLeaderboardPopupRules {

// The first match wins: a positive rank from the board, then its Beyond mark, then the saved rank.
// A saved rank counts only when negative, which means below a table of that size: -100 gives
// "100+". A positive saved rank is not shown, and the result is "N/A".
RankShown Rank(const LevelBoard* board, int savedLastRank) {
    if (!board) return {LoadingRank, 0};
    if (!board->Ok) return {UnknownRank, 0};
    if (board->Rank && *board->Rank > 0) return {std::to_string(*board->Rank), *board->Rank};
    if (board->Beyond) return board->SizeLimit != 0 ? BelowTheTable(board->SizeLimit) : RankShown{UnknownRank, 0};
    if (savedLastRank < 0) return BelowTheTable(-savedLastRank);
    return {UnknownRank, 0};
}

// Takes the limit with either sign: 100 and -100 both give "100+" and -100.
RankShown BelowTheTable(int sizeLimit) {
    const int n = std::abs(sizeLimit);
    return {std::to_string(n) + "+", -n};
}

bool ShowsResultLines(LevelLeaderboardPopupMode mode, const std::optional<LevelFinishResult>& finish) {
    return mode == LevelLeaderboardPopupMode::Finish && finish && finish->FlightMs > 0 && finish->BestMs > 0 &&
           !finish->IsNewBest;
}

// A first completion without an earlier best time gets no tag, as there was nothing to beat.
bool ShowsNewBest(LevelLeaderboardPopupMode mode, const std::optional<LevelFinishResult>& finish) {
    return mode == LevelLeaderboardPopupMode::Finish && finish && finish->IsNewBest &&
           (!finish->FirstCompletion || finish->PrevBestMs > 0);
}

std::string CurrentResultLine(int flightMs) {
    return "Your current result: " + LevelTimeFormat::Sentence(flightMs);
}

std::string BestResultLine(int bestMs) {
    return "Your BEST result: " + LevelTimeFormat::Sentence(bestMs);
}

// The board's own time comes first, in either mode. Otherwise Browse takes the local record unless
// it is stale, and Finish takes the result's best. 0 means no time, which TimeLabel turns into
// "N/A".
int ShownTimeMs(LevelLeaderboardPopupMode mode, const std::optional<LevelFinishResult>& finish,
                const LevelTimeRecord* record, const LevelBoard* board) {
    if (board && board->Ok && board->BestMs && *board->BestMs > 0) return *board->BestMs;
    if (mode == LevelLeaderboardPopupMode::Browse) return record && !record->stale ? std::max(0, record->bestMs) : 0;
    return finish && finish->BestMs > 0 ? finish->BestMs : 0;
}

std::string TimeLabel(int ms) {
    return ms < 1 ? NoTime : LevelTimeFormat::Table(ms);
}

std::string StatusLine(const LevelBoard* board) {
    if (!board) return {};
    if (board->Ok) return board->Rows.empty() ? EmptyStatus : "";
    return FailedStatus;
}

// Rows may carry ranks past the player count: 50 players and a row ranked 53 give 53, so that row
// still has a place in the list.
int ListCount(const LevelBoard* board) {
    if (!board || !board->Ok) return 0;
    int count = board->Players;
    for (const LevelBoardRow& row : board->Rows)
        count = std::max(count, row.Rank);
    return count;
}

std::string AnalyticsSource(LevelLeaderboardPopupMode mode) {
    return mode == LevelLeaderboardPopupMode::Browse ? SourceMap : SourceFinish;
}

std::string AnalyticsResult(const LevelBoard* board) {
    return !board ? ResultClosed : board->Ok ? ResultOk : ResultFailed;
}

} // namespace Vostrelin::LevelLeaderboardPopupRules
