#include "engine/net/realtime/RealtimeWire.h"
#include "game/rules/RaceRules.h"
#include "server/players/CloudFunction.h"
#include "server/players/FunctionHelpers.h"
#include "server/players/races/RaceRounds.h"
#include "server/players/seasons/SeasonBoard.h"

#include <algorithm>

namespace Server {
namespace {

using namespace Engine;
namespace Rules = Vostrelin::RaceRules;

/// The most trophies that an import carries over: a season's worth of wins, so that a damaged device cannot claim
/// more than it could have raced.
constexpr int64_t MaxImportedTrophies = 10000;
constexpr int64_t MaxTrophiesPerDevWin = 1000;

struct Stored {
    std::string state;
    int imports = 0;
};

Stored Load(const FunctionCall& call) {
    const auto rows = call.database.Run("SELECT state, imports FROM race_profiles WHERE player = ?", {call.playerId});
    if (rows.empty()) return {};
    return {rows[0][0], ToInt(rows[0][1])};
}

void Save(const FunctionCall& call, const Stored& stored) {
    call.database.Run("INSERT INTO race_profiles (player, state, imports) VALUES (?, ?, ?) ON CONFLICT (player) "
                      "DO UPDATE SET state = excluded.state, imports = excluded.imports",
                      {call.playerId, stored.state, int64_t{stored.imports}});
}

/// The server's bounds; its claims pay by the "race_prizes" of the games' "multiplayer" settings.
Rules::Limits LimitsOf(const FunctionCall& call) {
    Rules::Limits limits;
    limits.DevTools = call.developer;
    const Json config = ReadRemoteConfig(call, "multiplayer");
    limits.Prizes = Rules::PrizesFrom(config.is_object() ? config.value("race_prizes", Json()) : Json());
    return limits;
}

Json Answer(bool ok, std::string_view error, const Rules::State& state, const Rules::Rules& rules, int64_t now,
            const Rules::Limits& limits, Json extra = Json::object()) {
    Json answer = {{"ok", ok}};
    if (!ok) answer["error"] = error;
    answer["profile"] = Rules::ProfileOf(state, rules, now, limits);
    for (auto& [key, value] : extra.items())
        answer[key] = value;
    return answer;
}

/// The imports a player may make: the "profile_import_limit" of the games' "multiplayer" settings, 1 when unset.
int64_t ImportLimitOf(const FunctionCall& call) {
    const Json config = ReadRemoteConfig(call, "multiplayer");
    const auto limit = Rules::IsInt(config, "profile_import_limit");
    return limit && *limit >= 0 ? *limit : 1;
}

/// Takes over the device's tickets, timer and trophies while the player has made fewer imports than
/// "importLimit": the limit counts the imports taken over for this player, ever, so that switching back and forth
/// between the device's rules and the server's cannot refill tickets or add trophies again. A game may ask for a
/// lower limit than the server's settings, never for a higher one.
Json Import(const FunctionCall& call, Stored stored, const Rules::Limits& limits, int64_t now) {
    const Json& args = call.parameter;
    const Rules::Rules rules = Rules::RulesFrom(args, limits);
    Rules::State state = Rules::ParseState(stored.state, rules);
    const auto tickets = Rules::IsInt(args, "tickets");
    const auto trophies = Rules::IsInt(args, "trophies");
    const auto next = Rules::IsInt(args, "nextTicketInMs");
    const auto importLimit = Rules::IsInt(args, "importLimit");
    if (!tickets || *tickets < 0 || !trophies || *trophies < 0 || !next || *next < 0 || !importLimit ||
        *importLimit < 0) {
        Rules::Settle(state, rules, now);
        return Answer(false, Rules::BadRequest, state, rules, now, limits);
    }
    if (stored.imports >= std::min(*importLimit, ImportLimitOf(call))) {
        if (Rules::Settle(state, rules, now) || stored.state.empty()) {
            stored.state = DumpJson(Rules::WriteState(state));
            Save(call, stored);
        }
        return Answer(true, {}, state, rules, now, limits, {{"imported", false}});
    }
    state.Tickets = static_cast<int>(std::min<int64_t>(*tickets, rules.Cap));
    state.Trophies = static_cast<int>(std::min(*trophies, MaxImportedTrophies));
    state.Anchor.reset();
    if (state.Tickets < rules.Cap) state.Anchor = now - (rules.RegenMs - std::clamp<int64_t>(*next, 1, rules.RegenMs));
    stored.state = DumpJson(Rules::WriteState(state));
    ++stored.imports;
    Save(call, stored);
    return Answer(true, {}, state, rules, now, limits, {{"imported", true}});
}

Json DevWin(const FunctionCall& call, Stored stored, const Rules::Limits& limits, int64_t now) {
    const Rules::Rules rules = Rules::RulesFrom(call.parameter, limits);
    Rules::State state = Rules::ParseState(stored.state, rules);
    Rules::Settle(state, rules, now);
    if (!call.developer) return Answer(false, DeveloperOperationsOff, state, rules, now, limits);
    const auto trophies = Rules::IsInt(call.parameter, "trophies");
    if (!trophies || *trophies < 0 || *trophies > MaxTrophiesPerDevWin)
        return Answer(false, Rules::BadRequest, state, rules, now, limits);
    state.Trophies = static_cast<int>(std::min<int64_t>(INT32_MAX, state.Trophies + *trophies));
    stored.state = DumpJson(Rules::WriteState(state));
    Save(call, stored);
    SeasonBoard(call.database, now).Record(call.playerId, static_cast<int>(*trophies), 1);
    return Answer(true, {}, state, rules, now, limits);
}

/// A claim pays only for a round that the relay saw start with this player in its room, under the id that the relay
/// published for it; a race key made up on the device pays nothing.
std::optional<Json> RefuseUnknownRace(const FunctionCall& call, const Stored& stored, const Rules::Limits& limits,
                                      int64_t now) {
    const auto key = call.parameter.find("raceKey");
    if (key == call.parameter.end() || !key->is_string()) return std::nullopt; // refused as a bad request
    if (RaceRounds(call.database).Ran(key->get<std::string>(), RealtimeSignedInId(call.playerId))) return std::nullopt;
    const Rules::Rules rules = Rules::RulesFrom(call.parameter, limits);
    Rules::State state = Rules::ParseState(stored.state, rules);
    Rules::Settle(state, rules, now);
    return Answer(false, RaceRounds::UnknownRace, state, rules, now, limits);
}

/// What a ticket bought with rubies costs: the "ticket_price_rubies" of the games' "multiplayer" settings, for every
/// "ticket_rubies_amount" tickets, as the game charges it.
int64_t RubiesFor(const FunctionCall& call, int64_t tickets) {
    const Json config = ReadRemoteConfig(call, "multiplayer");
    const Json none = Json::object();
    const Json& prices = config.is_object() && config.contains("ticketsConfig") && config["ticketsConfig"].is_object()
                             ? config["ticketsConfig"]
                             : none;
    const int64_t price = std::max<int64_t>(1, Rules::IsInt(prices, "ticket_price_rubies").value_or(20));
    const int64_t perBuy = std::max<int64_t>(1, Rules::IsInt(prices, "ticket_rubies_amount").value_or(1));
    return price * ((std::max<int64_t>(1, tickets) + perBuy - 1) / perBuy);
}

/// The rubies that the device's wallet held at its last push, and that push's version; none without a push.
std::pair<int64_t, int64_t> PushedRubies(const FunctionCall& call) {
    const auto rows = call.database.Run(
        "SELECT value, CAST(version AS BIGINT) FROM user_data WHERE player = ? AND key = 'Currency'", {call.playerId});
    if (rows.empty()) return {0, -1};
    const Json wallet = Json::parse(rows[0][0], nullptr, false);
    const Json* rubies = nullptr;
    if (wallet.is_object() && wallet.contains("Balances") && wallet["Balances"].is_object() &&
        wallet["Balances"].contains("Rubies"))
        rubies = &wallet["Balances"]["Rubies"];
    const double held = rubies && rubies->is_number() ? rubies->get<double>() : 0;
    return {static_cast<int64_t>(std::clamp(held, 0.0, 1e15)), ToLong(rows[0][1])};
}

/// A ticket bought with rubies is paid from the rubies of the wallet that the device last pushed, less the tickets
/// bought with rubies since that push; the device's wallet stays the authority for its own balance, and a new push
/// starts the count again. Refused "not_enough_rubies" beyond that, before anything is kept; counted otherwise.
std::optional<Json> ChargeRubies(const FunctionCall& call, const Stored& stored, const Rules::Limits& limits,
                                 int64_t now, int64_t tickets) {
    const int64_t cost = RubiesFor(call, tickets);
    const auto [held, version] = PushedRubies(call);
    const auto spent = call.database.Run(
        "SELECT rubies FROM race_ruby_spends WHERE player = ? AND currency_version = ?", {call.playerId, version});
    const int64_t since = spent.empty() ? 0 : ToLong(spent[0][0]);
    if (held - since >= cost) {
        call.database.Run("INSERT INTO race_ruby_spends (player, currency_version, rubies) VALUES (?, ?, ?) ON "
                          "CONFLICT (player) DO UPDATE SET currency_version = excluded.currency_version, rubies = "
                          "excluded.rubies",
                          {call.playerId, version, since + cost});
        return std::nullopt;
    }
    const Rules::Rules rules = Rules::RulesFrom(call.parameter, limits);
    Rules::State state = Rules::ParseState(stored.state, rules);
    Rules::Settle(state, rules, now);
    return Answer(false, Rules::NotEnoughRubies, state, rules, now, limits);
}

/// A race's first claim counts its trophies and the race itself in the running season; a repeated one counts nothing.
void CountInSeason(const FunctionCall& call, const Json& response, int64_t now) {
    if (!response.value("ok", false) || response.value("repeated", true)) return;
    const auto grant = response.find("grant");
    const int trophies = grant != response.end() && grant->is_object() ? grant->value("trophies", 0) : 0;
    SeasonBoard(call.database, now).Record(call.playerId, trophies, 1);
}

/// The race profile of one player: tickets, trophies and race dollars, to the same rules as the game's own.
Json Race(const FunctionCall& call) {
    const Rules::Limits limits = LimitsOf(call);
    const int64_t now = call.now.ToUnixMilliseconds();
    Stored stored = Load(call);
    const auto op = call.parameter.find("op");
    const std::string name = op != call.parameter.end() && op->is_string() ? op->get<std::string>() : "";
    if (name == "import") return Import(call, std::move(stored), limits, now);
    if (name == "devWin") return DevWin(call, std::move(stored), limits, now);
    if (name == "claim")
        if (auto refused = RefuseUnknownRace(call, stored, limits, now)) return std::move(*refused);
    Rules::Outcome outcome = Rules::Handle(stored.state, call.parameter, now, limits);
    const auto source = call.parameter.find("source");
    if (name == "buyTicket" && source != call.parameter.end() && *source == "rubies" &&
        outcome.Response.value("bought", false))
        if (auto refused = ChargeRubies(call, stored, limits, now, outcome.Response.value("amount", int64_t{1})))
            return std::move(*refused);
    if (outcome.Changed || stored.state.empty()) {
        stored.state = std::move(outcome.Json);
        Save(call, stored);
    }
    if (name == "claim") CountInSeason(call, outcome.Response, now);
    return std::move(outcome.Response);
}

[[maybe_unused]] const bool Registered = RegisterCloudFunction("Race", Race);

} // namespace
} // namespace Server
