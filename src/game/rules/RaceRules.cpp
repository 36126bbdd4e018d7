/*
 * Works out one request on a player's race account. Handle bounds the requested rules by the
 * limits, parses the stored JSON, lets Settle credit the tickets that time has earned, runs one op
 * on the state in memory, and returns the new JSON with a response and a flag for change. Settle
 * has to come before the op, since the ops count on up-to-date tickets and a matching anchor. Race
 * keys and purchase ids make repeats recognizable: while its record is kept, a repeated request is
 * answered without paying or charging twice. Time is passed in as Unix milliseconds.
 */
#include "game/rules/RaceRules.h"

#include "engine/core/DateTime.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <regex>

namespace Vostrelin::RaceRules {
namespace {

// regex_search accepts a match anywhere in the text, so a pattern must carry its own anchors to
// bind the whole of it.
bool Matches(const std::regex& pattern, const std::string& text) {
    return std::regex_search(text, pattern);
}

/// An id, a colon and the round's 1 to 6 digits.
bool IsRaceKey(const std::string& key) {
    static const std::regex pattern(RaceKeyPattern);
    return Matches(pattern, key);
}

bool IsPurchaseId(const std::string& id) {
    static const std::regex pattern(PurchaseIdPattern);
    return Matches(pattern, id);
}

// The lenient reader, used for stored times and table sizes: 2.9 becomes 2, and anything but a
// finite number counts as absent. Unsigned values are tested first because the integer test
// accepts them too, and a huge one would turn negative.
std::optional<int64_t> TruncatedValue(const Json& value) {
    if (value.is_number_unsigned()) return static_cast<int64_t>(std::min<uint64_t>(value.get<uint64_t>(), INT64_MAX));
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (!std::isfinite(number)) return std::nullopt;
        // Converting a double outside the int64 range is undefined, so the value is held just
        // inside it.
        return static_cast<int64_t>(std::clamp(number, -9.2e18, 9.2e18));
    }
    return std::nullopt;
}

// A missing, fractional or non-numeric value reads as 0, as does a negative one; a value too large
// for an int stops at INT_MAX.
int NonNegative(const Json& object, const char* key) {
    return static_cast<int>(std::clamp<int64_t>(IsInt(object, key).value_or(0), 0, INT_MAX));
}

std::string StringAt(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string{};
}

// A new account starts with full tickets and so needs no anchor.
State NewState(const Rules& rules) {
    State state;
    state.Tickets = rules.Cap;
    return state;
}

// Keeps the newest entries, and reorders the list only when it is over the limit. A dropped entry
// is forgotten entirely: its race key could be started again, and a claim for it would find no
// ticket.
template <typename Entry, typename TimeOf>
void Trim(std::vector<Entry>& entries, size_t max, TimeOf timeOf) {
    if (entries.size() <= max) return;
    std::ranges::stable_sort(entries, [&](const Entry& a, const Entry& b) { return timeOf(a) > timeOf(b); });
    entries.resize(max);
}

struct OpResult {
    bool Changed = false;
    Json Response;
};

// Leaves Changed false; an op that altered the state wraps its result in Changed.
OpResult Success(Json extra = Json::object()) {
    Json response = {{"ok", true}};
    for (auto& [key, value] : extra.items())
        response[key] = value;
    return {false, std::move(response)};
}

OpResult Failure(std::string_view error) {
    return {false, {{"ok", false}, {"error", error}}};
}

OpResult Changed(OpResult result) {
    result.Changed = true;
    return result;
}

// Spends one ticket for a race key, once: a key already on record answers "spent": false, even
// when no tickets are left, because that test comes first.
OpResult OpStart(State& state, const Json& args, int64_t now, const Rules& rules) {
    const std::string key = StringAt(args, "raceKey");
    if (!IsRaceKey(key)) return Failure(BadRequest);
    if (std::ranges::any_of(state.Races, [&](const auto& race) { return race.first == key; }))
        return Success({{"spent", false}});
    if (state.Tickets <= 0) return Failure("no_tickets");
    const int before = state.Tickets--;
    // Regeneration starts when the count first falls below the cap. With a cap of 5, going from 5
    // to 4 sets the anchor, 6 to 5 does not, and 4 to 3 keeps the anchor already running, so
    // progress towards the next ticket is not lost.
    if (before <= rules.Cap && !state.Anchor) state.Anchor = now;
    state.Races.emplace_back(key, RaceEntry{now, std::nullopt});
    Trim(state.Races, MaxRacesKept, [](const auto& race) { return race.second.SpentAt; });
    return Changed(Success({{"spent", true}}));
}

Json GrantJson(const Grant& grant) {
    return {{"trophies", grant.Trophies}, {"dollars", grant.Dollars}};
}

// Pays the prize of a started race once. Trophies and dollars must be present as whole numbers
// even when a prize table decides the amounts.
OpResult OpClaim(State& state, const Json& args, int64_t now, const Limits& limits) {
    const std::string key = StringAt(args, "raceKey");
    const auto racers = IsInt(args, "racers");
    const auto place = IsInt(args, "place");
    const auto trophies = IsInt(args, "trophies");
    const auto dollars = IsInt(args, "dollars");
    if (!IsRaceKey(key) || !racers || *racers < 1 || *racers > MaxRacers || !place || *place < 1 || *place > *racers ||
        !trophies || !dollars)
        return Failure(BadRequest);
    const auto race = std::ranges::find_if(state.Races, [&](const auto& entry) { return entry.first == key; });
    if (race == state.Races.end() || race->second.Refunded) return Failure("no_ticket");
    // A repeat returns the first grant, whatever place or amounts it now names, so a client that
    // missed the answer can ask again.
    if (race->second.Claimed) return Success({{"grant", GrantJson(race->second.Claimed->Granted)}, {"repeated", true}});
    // With a table, a place pays what the table says, whatever the claim asks.
    const Grant asked = limits.Prizes ? PrizeFor(*limits.Prizes, static_cast<int>(*racers), static_cast<int>(*place))
                                      : Grant{static_cast<int>(std::clamp<int64_t>(*trophies, 0, INT_MAX)),
                                              static_cast<int>(std::clamp<int64_t>(*dollars, 0, INT_MAX))};
    // The per-race limits apply to table prizes as well. A negative limit counts as 0, which also
    // keeps the bounds of std::clamp in order.
    const Grant grant{std::clamp(asked.Trophies, 0, std::max(0, limits.MaxTrophiesPerRace)),
                      std::clamp(asked.Dollars, 0, std::max(0, limits.MaxDollarsPerRace))};
    // Added in 64 bits and capped, as an int sum could overflow.
    state.Trophies = static_cast<int>(std::min<int64_t>(INT_MAX, int64_t{state.Trophies} + grant.Trophies));
    state.Dollars = static_cast<int>(std::min<int64_t>(INT_MAX, int64_t{state.Dollars} + grant.Dollars));
    race->second.Claimed = Claim{static_cast<int>(*place), static_cast<int>(*racers), grant, now};
    return Changed(Success({{"grant", GrantJson(grant)}, {"repeated", false}}));
}

/// Gives back the ticket of a race that never got a result, once; a claimed race keeps its ticket spent.
OpResult OpRefund(State& state, const Json& args, const Rules& rules) {
    const std::string key = StringAt(args, "raceKey");
    if (!IsRaceKey(key)) return Failure(BadRequest);
    const auto race = std::ranges::find_if(state.Races, [&](const auto& entry) { return entry.first == key; });
    if (race == state.Races.end()) return Failure("no_ticket");
    if (race->second.Claimed || race->second.Refunded) return Success({{"refunded", false}});
    race->second.Refunded = true;
    // The returned ticket may lift the count above the cap: a player who has regenerated to 5 of 5
    // in the meantime gets 6.
    state.Tickets = static_cast<int>(std::min<int64_t>(INT_MAX, int64_t{state.Tickets} + 1));
    if (state.Tickets >= rules.Cap) state.Anchor.reset();
    return Changed(Success({{"refunded", true}}));
}

OpResult OpBuyTicket(State& state, const Json& args, int64_t now, const Rules& rules, const Limits& limits) {
    const std::string source = StringAt(args, "source");
    const std::string id = StringAt(args, "purchaseId");
    // A missing amount means one ticket; one that is present but not a whole number leaves this
    // empty and is refused below.
    std::optional<int64_t> amount = 1;
    if (args.contains("amount")) amount = IsInt(args, "amount");
    if ((source != "rv" && source != "rubies") || !IsPurchaseId(id) || !amount || *amount < 1)
        return Failure(BadRequest);
    // Tested before the daily limit, so a repeated purchase is recognized even when the day's
    // allowance is used up.
    if (std::ranges::any_of(state.Buys, [&](const auto& buy) { return buy.first == id; }))
        return Success({{"bought", false}});
    const std::string day = UtcDay(now);
    if (state.BuyDay != day) {
        state.BuyDay = day;
        state.BuyCount = 0;
    }
    // A request above the per-purchase limit is cut down to it, and the response's "amount" tells
    // how many were credited.
    const int n = static_cast<int>(std::clamp<int64_t>(*amount, 1, std::max(1, limits.MaxTicketsPerBuy)));
    // The daily limit is all or nothing: with 8 of 10 bought, a request for 3 is refused, not
    // reduced to 2.
    if (int64_t{state.BuyCount} + n > limits.MaxBoughtPerDay) return Failure("daily_limit");
    state.BuyCount += n;
    state.Tickets = static_cast<int>(std::min<int64_t>(INT_MAX, int64_t{state.Tickets} + n));
    if (state.Tickets >= rules.Cap) state.Anchor.reset();
    state.Buys.emplace_back(id, now);
    Trim(state.Buys, MaxBuysKept, [](const auto& buy) { return buy.second; });
    return Changed(Success({{"bought", true}, {"amount", n}}));
}

OpResult OpDevSet(State& state, const Json& args, int64_t now, const Rules& rules, const Limits& limits) {
    if (!limits.DevTools) return Failure("dev_tools_off");
    // Only a literal true resets, and the other arguments are then ignored.
    if (const auto reset = args.find("reset"); reset != args.end() && reset->is_boolean() && reset->get<bool>()) {
        state = NewState(rules);
        return Changed(Success());
    }
    // Changed on a copy, so that a refused request leaves the state as it was.
    State next = state;
    bool changed = false;
    for (const auto& [key, field] : {std::pair{"tickets", &next.Tickets}, std::pair{"trophies", &next.Trophies},
                                     std::pair{"dollars", &next.Dollars}}) {
        if (!args.contains(key)) continue;
        const auto value = IsInt(args, key);
        if (!value || *value < 0) return Failure(BadRequest);
        *field = static_cast<int>(std::min<int64_t>(*value, INT_MAX));
        changed = true;
    }
    // Applied after the absolute values: tickets 5 with ticketsDelta -2 gives 3. The inner clamp
    // keeps an extreme delta from overflowing the sum.
    if (args.contains("ticketsDelta")) {
        const auto delta = IsInt(args, "ticketsDelta");
        if (!delta) return Failure(BadRequest);
        next.Tickets = static_cast<int>(
            std::clamp<int64_t>(int64_t{next.Tickets} + std::clamp<int64_t>(*delta, -INT_MAX, INT_MAX), 0, INT_MAX));
        changed = true;
    }
    // Restores the rule that an anchor exists exactly while tickets are below the cap. Settle has
    // already established it, so a request that names no field alters nothing here.
    if (next.Tickets >= rules.Cap)
        next.Anchor.reset();
    else if (!next.Anchor)
        next.Anchor = now;
    state = std::move(next);
    OpResult result = Success();
    result.Changed = changed;
    return result;
}

} // namespace

std::optional<int64_t> Truncated(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    return found == object.end() ? std::nullopt : TruncatedValue(*found);
}

// The strict reader for requests: 3.0 passes as 3, while 3.5 counts as absent instead of being
// rounded.
std::optional<int64_t> IsInt(const Json& args, const char* key) {
    if (!args.is_object()) return std::nullopt;
    const auto found = args.find(key);
    if (found == args.end()) return std::nullopt;
    if (found->is_number_unsigned()) return static_cast<int64_t>(std::min<uint64_t>(found->get<uint64_t>(), INT64_MAX));
    if (found->is_number_integer()) return found->get<int64_t>();
    if (found->is_number_float()) {
        // Up to 2^63 either way; the largest ones stand at the ends of the range.
        constexpr double TwoTo63 = 9223372036854775808.0;
        const double number = found->get<double>();
        if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > TwoTo63) return std::nullopt;
        if (number >= TwoTo63) return INT64_MAX;
        return static_cast<int64_t>(number);
    }
    return std::nullopt;
}

// Each place pays the number of racers behind it, in trophies and dollars alike: three racers earn
// 2, 1 and 0.
std::vector<PrizeRow> DefaultPrizes() {
    std::vector<PrizeRow> rows;
    for (int racers = 2; racers <= 4; ++racers) {
        PrizeRow& row = rows.emplace_back(PrizeRow{racers, {}});
        for (int place = 1; place <= racers; ++place)
            row.Places.push_back({racers - place, racers - place});
    }
    return rows;
}

// Only a value that is not an array brings the defaults; an empty array stays an empty table,
// which pays nothing. A malformed prize still takes its slot as zeros, so the places after it do
// not shift.
std::vector<PrizeRow> PrizesFrom(const Json& list) {
    if (!list.is_array()) return DefaultPrizes();
    std::vector<PrizeRow> rows;
    for (const Json& item : list) {
        if (!item.is_object()) continue;
        PrizeRow& row = rows.emplace_back(PrizeRow{static_cast<int>(Truncated(item, "racers").value_or(0)), {}});
        if (const auto places = item.find("places"); places != item.end() && places->is_array())
            for (const Json& prize : *places)
                row.Places.push_back({NonNegative(prize, "trophies"), NonNegative(prize, "dollars")});
    }
    return rows;
}

// Uses the row with the most racers that does not exceed the race's own; of equal rows the first
// wins. With the default table, six racers use the row for four: second place earns 2 of each, and
// fifth earns nothing.
Grant PrizeFor(const std::vector<PrizeRow>& rows, int racers, int place) {
    if (racers < 1 || place < 1) return {};
    const PrizeRow* chosen = nullptr;
    for (const PrizeRow& row : rows)
        if (row.Racers >= 1 && row.Racers <= racers && (!chosen || row.Racers > chosen->Racers)) chosen = &row;
    if (!chosen || place > static_cast<int>(chosen->Places.size())) return {};
    const Grant& prize = chosen->Places[static_cast<size_t>(place - 1)];
    return {std::max(0, prize.Trophies), std::max(0, prize.Dollars)};
}

std::string UtcDay(int64_t unixMs) {
    return Engine::DateTime::FromUnixMilliseconds(unixMs).ToString("yyyyMMdd");
}

Rules RulesFrom(const Json& args, const Limits& limits) {
    Rules rules;
    // The cap and regeneration time come from the request but are held within the limits. The
    // lower bounds of 1 keep RegenMs above zero, which the division in Settle depends on.
    rules.Cap =
        static_cast<int>(std::clamp<int64_t>(IsInt(args, "cap").value_or(DefaultCap), 1, std::max(1, limits.MaxCap)));
    const int64_t seconds = std::clamp<int64_t>(IsInt(args, "regenSeconds").value_or(DefaultRegenSeconds),
                                                std::max(1, limits.MinRegenSeconds), MaxRegenSeconds);
    rules.RegenMs = seconds * 1000;
    return rules;
}

State ParseState(const std::string& json, const Rules& rules) {
    if (json.empty()) return NewState(rules);
    // With exceptions off, broken text parses to a value that is not an object, so it leads to a
    // new account just as missing tickets do.
    const Json stored = Json::parse(json, nullptr, false);
    if (!stored.is_object() || !IsInt(stored, "tickets")) return NewState(rules);
    State state;
    state.Tickets = NonNegative(stored, "tickets");
    state.Anchor = Truncated(stored, "anchor");
    state.Trophies = NonNegative(stored, "trophies");
    state.Dollars = NonNegative(stored, "dollars");
    state.BuyCount = NonNegative(stored, "buyCount");
    state.BuyDay = StringAt(stored, "buyDay");
    if (const auto races = stored.find("races"); races != stored.end() && races->is_object()) {
        for (const auto& [key, value] : races->items()) {
            RaceEntry entry;
            // An unreadable time becomes 0, which makes the race the first to go when the list is
            // trimmed.
            entry.SpentAt = Truncated(value, "spentAt").value_or(0);
            // A "claim" of any shape marks the race as claimed, with zeros for what cannot be
            // read, so a damaged record does not pay again.
            if (value.is_object() && value.contains("claim")) {
                const Json& claim = value["claim"];
                const Json grant = claim.is_object() && claim.contains("grant") ? claim["grant"] : Json();
                entry.Claimed = Claim{NonNegative(claim, "place"), NonNegative(claim, "racers"),
                                      Grant{NonNegative(grant, "trophies"), NonNegative(grant, "dollars")},
                                      Truncated(claim, "at").value_or(0)};
            }
            if (value.is_object())
                if (const auto refunded = value.find("refunded"); refunded != value.end() && refunded->is_boolean())
                    entry.Refunded = refunded->get<bool>();
            state.Races.emplace_back(key, entry);
        }
    }
    if (const auto buys = stored.find("buys"); buys != stored.end() && buys->is_object())
        for (const auto& [id, at] : buys->items())
            state.Buys.emplace_back(id, TruncatedValue(at).value_or(0));
    return state;
}

// Mirrors ParseState, so a new field has to be added to both. Claims and refunds are written only
// when set, and a null anchor reads back as none.
Json WriteState(const State& state) {
    Json races = Json::object();
    for (const auto& [key, entry] : state.Races) {
        Json race = {{"spentAt", entry.SpentAt}};
        if (entry.Claimed)
            race["claim"] = {{"place", entry.Claimed->Place},
                             {"racers", entry.Claimed->Racers},
                             {"grant", GrantJson(entry.Claimed->Granted)},
                             {"at", entry.Claimed->At}};
        if (entry.Refunded) race["refunded"] = true;
        races[key] = std::move(race);
    }
    Json buys = Json::object();
    for (const auto& [id, at] : state.Buys)
        buys[id] = at;
    return {{"v", StateVersion},
            {"tickets", state.Tickets},
            {"anchor", state.Anchor ? Json(*state.Anchor) : Json(nullptr)},
            {"trophies", state.Trophies},
            {"dollars", state.Dollars},
            {"races", std::move(races)},
            {"buys", std::move(buys)},
            {"buyDay", state.BuyDay},
            {"buyCount", state.BuyCount}};
}

// Credits the tickets earned since the anchor. It returns true only when it sets a new anchor,
// since that moment would be lost if not stored; credited tickets can be worked out again from the
// same stored state.
bool Settle(State& state, const Rules& rules, int64_t now) {
    if (state.Tickets >= rules.Cap) {
        state.Anchor.reset();
        return false;
    }
    // An anchor ahead of the current time, as after a clock set back, restarts from now.
    if (!state.Anchor || *state.Anchor > now) {
        state.Anchor = now;
        return true;
    }
    const int64_t periods = (now - *state.Anchor) / rules.RegenMs;
    if (periods < 1) return false;
    // With a period of 60 s and an anchor 150 s old, two tickets are due. Under a cap of 5, 2
    // becomes 4 and the anchor moves on 120 s, which keeps the 30 s already waited; 3 becomes 5
    // and the anchor is cleared.
    state.Tickets = static_cast<int>(std::min<int64_t>(rules.Cap, state.Tickets + periods));
    if (state.Tickets < rules.Cap)
        *state.Anchor += periods * rules.RegenMs;
    else
        state.Anchor.reset();
    return false;
}

Json ProfileOf(const State& state, const Rules& rules, int64_t now, const Limits& limits) {
    // Zero when tickets are full. It assumes a settled state, where the anchor is less than one
    // period old.
    const int64_t next =
        state.Tickets < rules.Cap && state.Anchor ? std::max<int64_t>(0, *state.Anchor + rules.RegenMs - now) : 0;
    // The day is compared here because BuyCount is reset only by a purchase, so yesterday's count
    // may still be stored.
    return {{"boughtToday", state.BuyDay == UtcDay(now) ? state.BuyCount : 0},
            {"buyLimit", limits.MaxBoughtPerDay},
            {"tickets", state.Tickets},
            {"cap", rules.Cap},
            {"regenSeconds", rules.RegenMs / 1000},
            {"nextTicketInMs", next},
            {"trophies", state.Trophies},
            {"dollars", state.Dollars},
            {"serverTimeMs", now}};
}

Outcome Handle(const std::string& storedJson, const Json& args, int64_t now, const Limits& limits) {
    // Arguments that are not an object are replaced by an empty one, so they take the default
    // rules and are refused for lack of an op.
    const Json& request = args.is_object() ? args : Json::object();
    const Rules rules = RulesFrom(request, limits);
    State state = ParseState(storedJson, rules);
    const bool settled = Settle(state, rules, now);
    const std::string op = StringAt(request, "op");
    OpResult result;
    if (op == "profile")
        result = Success();
    else if (op == "start")
        result = OpStart(state, request, now, rules);
    else if (op == "claim")
        result = OpClaim(state, request, now, limits);
    else if (op == "refund")
        result = OpRefund(state, request, rules);
    else if (op == "buyTicket")
        result = OpBuyTicket(state, request, now, rules, limits);
    else if (op == "devSet")
        result = OpDevSet(state, request, now, rules, limits);
    else
        result = Failure(BadRequest);
    // The profile follows "ok" on a success and "error" on a refusal; the op's own keys come last.
    Json response = {{"ok", result.Response["ok"]}};
    if (result.Response.contains("error")) response["error"] = result.Response["error"];
    // Built after the op, so the response shows the balance it left; a refusal carries the profile
    // too.
    response["profile"] = ProfileOf(state, rules, now, limits);
    for (auto& [key, value] : result.Response.items())
        if (key != "ok" && key != "error") response[key] = value;
    // A refused or read-only request can still report a change, when Settle has just set the
    // anchor.
    return {settled || result.Changed, Engine::DumpJson(WriteState(state)), std::move(response)};
}

// Builds an account with no races or purchases. Without an anchor, regeneration begins at the
// first Settle that finds the tickets below the cap.
std::string StateJson(int tickets, std::optional<int64_t> anchor, int trophies) {
    State state;
    state.Tickets = std::max(0, tickets);
    state.Anchor = anchor;
    state.Trophies = std::max(0, trophies);
    return Engine::DumpJson(WriteState(state));
}

} // namespace Vostrelin::RaceRules
