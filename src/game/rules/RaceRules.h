#pragma once

#include "engine/json/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vostrelin {

/// The whole rule set of the race profile, as a pure function of a stored state, one request, the time and a set of
/// limits. The game runs it on the device; the server's "Race" function runs it for every player. It never throws
/// for bad input: an unreadable state restarts full, and a malformed request is refused "bad_request".
namespace RaceRules {

using Json = Engine::Json;

inline constexpr int StateVersion = 1;
inline constexpr int DefaultCap = 3;
inline constexpr int DefaultRegenSeconds = 900;
inline constexpr int MaxRegenSeconds = 604800;
inline constexpr int MaxRacers = 8;
inline constexpr size_t MaxRacesKept = 30;
inline constexpr size_t MaxBuysKept = 30;
inline constexpr const char* BadRequest = "bad_request";
/// Case-sensitive; a race key is the room's id and its round.
inline constexpr const char* RaceKeyPattern = "^[A-Za-z0-9]{8,64}:[0-9]{1,6}$";
inline constexpr const char* PurchaseIdPattern = "^[A-Za-z0-9]{8,64}$";
/// The server's answer when the rubies of the wallet that it last saw do not pay for a ticket.
inline constexpr const char* NotEnoughRubies = "not_enough_rubies";

struct Grant {
    int Trophies = 0;
    int Dollars = 0;
};

/// The prizes of one race size; entry i is the prize of place i + 1.
struct PrizeRow {
    int Racers = 0;
    std::vector<Grant> Places;
};

/// Bounds that the owner of the rules sets; a new one holds the server's.
struct Limits {
    int MaxCap = 3;
    int MinRegenSeconds = 900;
    int MaxTrophiesPerRace = 10;
    int MaxDollarsPerRace = 10;
    int MaxBoughtPerDay = 30;
    int MaxTicketsPerBuy = 5;
    bool DevTools = false;
    /// The table that a claim pays by, when the owner of the rules holds one; without it a claim pays what it asks,
    /// up to the caps above.
    std::optional<std::vector<PrizeRow>> Prizes;
};

struct Claim {
    int Place = 0;
    int Racers = 0;
    Grant Granted;
    int64_t At = 0;
};

struct RaceEntry {
    int64_t SpentAt = 0;
    std::optional<Claim> Claimed;
    /// The race never got a result, and its ticket was given back: it pays no prize.
    bool Refunded = false;
};

struct State {
    int Tickets = 0;
    /// Unix ms at which the running regeneration period began; none while no period runs.
    std::optional<int64_t> Anchor;
    int Trophies = 0;
    int Dollars = 0;
    /// In insertion order, newest last; at most `MaxRacesKept`.
    std::vector<std::pair<std::string, RaceEntry>> Races;
    std::vector<std::pair<std::string, int64_t>> Buys;
    /// "yyyyMMdd" of the UTC day that `BuyCount` belongs to.
    std::string BuyDay;
    int BuyCount = 0;
};

struct Rules {
    int Cap = DefaultCap;
    int64_t RegenMs = DefaultRegenSeconds * 1000LL;
};

struct Outcome {
    bool Changed = false;
    /// The state after the request, also after a refusal.
    std::string Json;
    Engine::Json Response;
};

Outcome Handle(const std::string& storedJson, const Json& args, int64_t now, const Limits& limits);
/// A new state holding a profile handed over from elsewhere.
std::string StateJson(int tickets, std::optional<int64_t> anchor, int trophies);

// The parts that the server's own ops build on.
Rules RulesFrom(const Json& args, const Limits& limits);
State ParseState(const std::string& json, const Rules& rules);
Json WriteState(const State& state);
/// Regenerates tickets up to now; true when the anchor had to be set anew.
bool Settle(State& state, const Rules& rules, int64_t now);
Json ProfileOf(const State& state, const Rules& rules, int64_t now, const Limits& limits);
/// A number of the object, truncated toward zero; none for a missing member or another kind ("3" among them).
std::optional<int64_t> Truncated(const Json& object, const char* key);
/// An integer, or a float with no fraction.
std::optional<int64_t> IsInt(const Json& args, const char* key);
/// The games' table when their settings give none: 2, 3 and 4 racers, a trophy and a dollar a place above the last.
std::vector<PrizeRow> DefaultPrizes();
/// A "race_prizes" list of the games' settings ({"racers", "places": [{"trophies", "dollars"}]} a row); rows and
/// places that are not objects pay nothing, and a list that is no list gives the default table.
std::vector<PrizeRow> PrizesFrom(const Json& list);
/// The row of the largest race size up to `racers`; nothing for a place that it does not pay.
Grant PrizeFor(const std::vector<PrizeRow>& rows, int racers, int place);
/// "yyyyMMdd" of the UTC day of a unix ms time.
std::string UtcDay(int64_t unixMs);

} // namespace RaceRules
} // namespace Vostrelin
