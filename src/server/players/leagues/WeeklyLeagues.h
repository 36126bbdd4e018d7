#pragma once

#include "engine/json/Json.h"
#include "game/rules/LeagueBatch.h"
#include "server/players/Database.h"

namespace Server {

/// The ladder as the games configure it under "weekly_leagues", so that the server moves players up and down as
/// their popups say it will.
struct LeagueLadder {
    struct League {
        int groupSize = 30;
        int promotionPlaces = 7;
        bool promotionGuaranteed = false;
        int demotionLastPlaces = 0;
    };
    std::vector<League> leagues;

    /// The games' built-in ladder of eight when the document gives no list.
    static LeagueLadder FromConfig(const Engine::Json& document);
    int Count() const { return static_cast<int>(leagues.size()); }
    const League& At(int index) const;
    /// The league of the next week for `place` (dense, from 1) with `below` participants behind on fewer metres.
    int NextLeague(int index, int place, int below) const;
};

/// The weekly leagues of every player, in tables of the players' store. Weeks run from Monday 00:00 UTC, numbered from
/// 1; a group recruits for a few minutes after it was opened, and then bots and seeded racers take its free seats for
/// the week.
///
///     league_clock    the developers' shift of the leagues' clock, in ms (one row)
///     league_players  per player: name, icon, league, highest league, last counted `seq`, until when its flights are
///     counted, asked to join league_groups   per group: week, league, when it was opened and stops recruiting, seed,
///     size league_seats    per seat of a group, numbered from 1 for good: a player's metres, or a bot's pick and
///     avatar league_results  per player and finished week: league, next league, place, metres, the winner's, claimed
class WeeklyLeagues {
public:
    static constexpr int64_t WeekMs = 7 * 24 * 3600 * 1000LL;
    /// A Monday, 00:00 UTC: the start of week 1.
    static constexpr int64_t FirstWeekStartMs = 1'704'067'200'000LL;
    static constexpr int64_t RecruitMs = 3 * 60 * 1000LL;
    /// The most that one add counts, so that a forged request cannot make a week unwinnable.
    static constexpr int64_t MaxAddMeters = Vostrelin::LeagueBatch::MaxMeters;
    static constexpr int MaxDevShiftHours = 24 * 7 * 52;
    /// The most flights that one add stands for.
    static constexpr int64_t MaxFlightsPerAdd = Vostrelin::LeagueBatch::MaxFlights;
    /// No flight, from the launch to the next one, is quicker than this; a group's recruiting ends with so many
    /// flights' time in hand, and each add spends the time of the flights that it counts.
    static constexpr int64_t MinFlightMs = 5000;
    static constexpr int64_t MaxFlightsAtOnce = 10;

    /// `longestFlightMeters` is the most that one flight may count.
    WeeklyLeagues(Database& database, LeagueLadder ladder, bool developer, int64_t longestFlightMeters = MaxAddMeters);

    /// One request of the games' "LeaguesProd" function, at `nowMs` of the system clock. Always an object with "ok".
    Engine::Json Serve(const std::string& player, const Engine::Json& request, int64_t nowMs);

    /// Puts the leagues back on the system clock after developers moved it, as a server started without developer
    /// mode does: the shift goes, and so do the groups of weeks still to come and the results of weeks that have not
    /// ended at `nowMs`, with the leagues that they moved their players to. True when there was a shift to undo.
    bool UndoDeveloperShift(int64_t nowMs);
    /// Locks the groups that the player sits in and that are not settled yet, in the order of their ids, as a call of
    /// the player does before it reads or changes anything of the leagues: settling a group writes the league rows of
    /// all its players, so their own calls wait for it, and it for them.
    static void LockGroups(Database& database, const std::string& player);

    /// How far developers have moved the leagues' clock, in milliseconds.
    int64_t ClockShift();

    /// A bot's metres at `atMs` of its week: the same for every caller, and never falling.
    static int64_t BotMeters(int64_t seed, int seat, int league, int64_t weekStartMs, int64_t atMs);

private:
    struct Group;
    struct Seat;

    Engine::Json State(const std::string& player, const Engine::Json& request);
    Engine::Json Add(const std::string& player, const Engine::Json& request);
    Engine::Json Claim(const std::string& player, const Engine::Json& request);
    Engine::Json Developer(const std::string& player, const std::string& op, const Engine::Json& request);

    void EnsurePlayer(const std::string& player);
    int WeekOf(int64_t atMs) const;
    static int64_t WeekStart(int week) { return FirstWeekStartMs + (week - 1) * WeekMs; }

    static Group ReadGroup(const Database::Row& row);
    std::optional<Group> CurrentGroup(const std::string& player);
    Group Join(const std::string& player, bool fresh);
    /// The player's group of this week, placing a player who has asked to join.
    std::optional<Group> Membership(const std::string& player);
    void Leave(const std::string& player);
    void FillFreeSeats(const Group& group);
    std::vector<Seat> Seats(const Group& group, int64_t atMs);
    /// Results for every player of the groups of finished weeks that `player` sat in.
    void SettleFinishedWeeks(const std::string& player);
    void Settle(const Group& group);

    Engine::Json Snapshot(const std::string& player);
    Engine::Json Results(const std::string& player);
    int Seq(const std::string& player);

    Database& _database;
    LeagueLadder _ladder;
    bool _developer;
    int64_t _longestFlightMeters;
    int64_t _now = 0;
};

} // namespace Server
