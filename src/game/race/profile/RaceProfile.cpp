/*
 * Reads race profiles and backend answers from loosely typed JSON, works out tickets that regrow
 * with time, looks up prizes and prepares the move of a local profile to the server.
 * `RaceFunctionResult::From` hands an answer's profile to `RaceProfile::Parse`, which stamps it
 * with the time of receipt. `TicketsAt` and `SecondsToNextTicket` compute from that stamp and
 * leave the profile unchanged. `Restore` sends a saved profile through the same `Parse`, with its
 * age taken off the stamp.
 */
#include "game/race/profile/RaceProfile.h"

#include "engine/core/Strings.h"
#include "game/rules/RaceRules.h"

#include <cmath>

namespace Vostrelin {
namespace {

std::optional<int64_t> Long(const Json& object, const char* key) {
    return RaceRules::Truncated(object, key);
}

// A missing value counts as 0 and the rest is clamped before the cast, so nothing wraps: -5 gives
// 0.
int NonNegativeInt(const Json& object, const char* key) {
    return static_cast<int>(std::clamp<int64_t>(Long(object, key).value_or(0), 0, INT32_MAX));
}

// Only a JSON true counts; 1, "true" and a missing key all read as false.
bool Flag(const Json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

} // namespace

// The first ticket comes after `NextTicketInMs`, later ones a full period apart. With 2 tickets, a
// cap of 5, 600 seconds a ticket and 60000 ms to the next, 59 seconds give 2, 60 give 3 and 700
// give 4.
int RaceProfile::TicketsAt(double now) const {
    // A count above the cap is returned as it is, since the cap limits regrowth and takes nothing
    // away. Without a countdown nothing regrows.
    if (Tickets >= Cap || NextTicketInMs < 1) return Tickets;
    // `now` must be in seconds of the same clock as `ReceivedAt`; an earlier `now` counts as no
    // time passed.
    const double elapsed = std::max(0.0, (now - ReceivedAt) * 1000);
    if (elapsed < static_cast<double>(NextTicketInMs)) return Tickets;
    const double periods = std::floor((elapsed - static_cast<double>(NextTicketInMs)) / (RegenSeconds * 1000.0)) + 1;
    return static_cast<int>(std::min<double>(Cap, Tickets + periods));
}

// Gives 0 when no ticket is on its way. In the example of `TicketsAt`, 700 seconds are 40 into the
// second period, so 560 remain.
double RaceProfile::SecondsToNextTicket(double now) const {
    // Asks for the regrown count and not `Tickets`, so the countdown stops once regrowth reaches
    // the cap.
    if (TicketsAt(now) >= Cap || NextTicketInMs < 1) return 0;
    const double elapsed = std::max(0.0, (now - ReceivedAt) * 1000);
    if (elapsed < static_cast<double>(NextTicketInMs)) return (static_cast<double>(NextTicketInMs) - elapsed) / 1000;
    const double period = RegenSeconds * 1000.0;
    return (period - std::fmod(elapsed - static_cast<double>(NextTicketInMs), period)) / 1000;
}

// Writes the counts as they stood at `ReceivedAt`, which is itself left out. The saving time given
// to `Restore` must therefore belong to that moment, or regrowth is miscounted.
Json RaceProfile::ToJson() const {
    return {{"tickets", Tickets},           {"cap", Cap},
            {"regenSeconds", RegenSeconds}, {"nextTicketInMs", NextTicketInMs},
            {"trophies", Trophies},         {"dollars", Dollars},
            {"boughtToday", BoughtToday},   {"buyLimit", BuyLimit}};
}

std::optional<RaceProfile> RaceProfile::Parse(const Json& token, double receivedAt) {
    if (!token.is_object()) return std::nullopt;
    const auto tickets = Long(token, "tickets"), cap = Long(token, "cap"), regen = Long(token, "regenSeconds");
    // Regrowth cannot be worked out without these three, so the whole profile is refused. A period
    // of at least 1 also keeps `TicketsAt` from dividing by zero.
    if (!tickets || !cap || !regen || *cap < 1 || *regen < 1) return std::nullopt;
    RaceProfile profile;
    profile.Tickets = static_cast<int>(std::clamp<int64_t>(*tickets, 0, INT32_MAX));
    profile.Cap = static_cast<int>(std::min<int64_t>(*cap, INT32_MAX));
    profile.RegenSeconds = static_cast<int>(std::min<int64_t>(*regen, INT32_MAX));
    profile.NextTicketInMs = std::max<int64_t>(0, Long(token, "nextTicketInMs").value_or(0));
    profile.Trophies = NonNegativeInt(token, "trophies");
    profile.Dollars = NonNegativeInt(token, "dollars");
    profile.BoughtToday = NonNegativeInt(token, "boughtToday");
    profile.BuyLimit = NonNegativeInt(token, "buyLimit");
    profile.ReceivedAt = receivedAt;
    return profile;
}

std::optional<RaceProfile> RaceProfile::Restore(const std::string& json, int64_t savedAtUnixMs, int64_t nowUnixMs,
                                                double now) {
    if (json.empty()) return std::nullopt;
    // With exceptions turned off, broken text comes back as a discarded value.
    const Json token = Json::parse(json, nullptr, false);
    if (token.is_discarded()) return std::nullopt;
    // A profile saved 90000 ms ago and restored at `now` 10 gets the stamp -80, so tickets regrow
    // for the time away. A device clock set back counts as no time.
    return Parse(token, now - static_cast<double>(std::max<int64_t>(0, nowUnixMs - savedAtUnixMs)) / 1000);
}

void RacePrize::Describe(Fields& f) {
    f("trophies", Trophies);
    f("dollars", Dollars);
}

RaceFunctionResult RaceFunctionResult::From(const BackendCallResult& call, double receivedAt) {
    // A failed call, or an answer that is no object, does not tell how the request was decided, so
    // both are marked transient.
    if (!call.IsOk()) return Failed(fmt::format("{}: {}", ToString(call.Status), call.Error), true);
    if (!call.Data.is_object()) return Failed("BadFunctionResult", true);
    const Json& data = call.Data;
    RaceFunctionResult result;
    result.Ok = Flag(data, "ok");
    const auto error = data.find("error");
    const bool hasError = error != data.end();
    if (!result.Ok) result.Error = hasError && error->is_string() ? error->get<std::string>() : "unknown";
    // An answer that names no error, or names `ServerError`, is transient; another named error is
    // final. A bare {"ok": false} gives "unknown" and is transient.
    result.IsTransient = !result.Ok && (!hasError || result.Error == ServerError);
    // A profile that `Parse` refuses leaves this empty and does not make the result a failure.
    if (data.contains("profile")) result.Profile = RaceProfile::Parse(data["profile"], receivedAt);
    result.Spent = Flag(data, "spent");
    result.Refunded = Flag(data, "refunded");
    result.Bought = Flag(data, "bought");
    result.Repeated = Flag(data, "repeated");
    result.Imported = Flag(data, "imported");
    result.BoughtAmount = static_cast<int>(std::clamp<int64_t>(Long(data, "amount").value_or(0), 0, INT32_MAX));
    if (const auto grant = data.find("grant"); grant != data.end() && grant->is_object())
        result.Grant = RacePrize{NonNegativeInt(*grant, "trophies"), NonNegativeInt(*grant, "dollars")};
    return result;
}

RaceFunctionResult RaceFunctionResult::Failed(std::string error, bool transient) {
    RaceFunctionResult result;
    result.Error = std::move(error);
    result.IsTransient = transient;
    return result;
}

void RacePrizeRow::Describe(Fields& f) {
    f("racers", Racers);
    f("places", Places);
}

std::vector<RacePrizeRow> RacePrizeTable::Default() {
    std::vector<RacePrizeRow> rows;
    for (const RaceRules::PrizeRow& row : RaceRules::DefaultPrizes()) {
        RacePrizeRow& copy = rows.emplace_back(RacePrizeRow{row.Racers, {}});
        for (const RaceRules::Grant& prize : row.Places)
            copy.Places.push_back({prize.Trophies, prize.Dollars});
    }
    return rows;
}

// Copies the rows back into the rules' types, so that `RaceRules::PrizeFor` alone decides which
// row and place apply.
RacePrize RacePrizeTable::For(const std::vector<RacePrizeRow>& rows, int racers, int place) {
    std::vector<RaceRules::PrizeRow> table;
    for (const RacePrizeRow& row : rows) {
        RaceRules::PrizeRow& copy = table.emplace_back(RaceRules::PrizeRow{row.Racers, {}});
        for (const RacePrize& prize : row.Places)
            copy.Places.push_back({prize.Trophies, prize.Dollars});
    }
    const RaceRules::Grant prize = RaceRules::PrizeFor(table, racers, place);
    return {prize.Trophies, prize.Dollars};
}

// Room "abc" and round 3 give "abc:3". Without a room id, or with a round below 1, there is no
// key.
std::optional<std::string> RaceKeys::For(const std::optional<std::string>& roomId, int roundId) {
    if (!roomId || roomId->empty() || roundId < 1) return std::nullopt;
    return *roomId + ":" + std::to_string(roundId);
}

// Case and surrounding spaces do not matter, and a missing name is not PlayFab.
bool RaceProfileBackend::IsPlayFab(const std::optional<std::string>& backend) {
    return backend && Strings::EqualsIgnoreCase(Strings::Trim(*backend), PlayFab);
}

// Once `LastBackend` is PlayFab the local state no longer asks for an import, even if it is still
// kept.
bool RaceProfileSwitch::NeedsImport(const RaceProfileData& data) {
    return data.LocalState && !data.LocalState->empty() && data.LastBackend != RaceProfileBackend::PlayFab;
}

// Never true together with `NeedsImport`, which requires the opposite of this test.
bool RaceProfileSwitch::NeedsCarryFromServer(const RaceProfileData& data) {
    return data.LastBackend == RaceProfileBackend::PlayFab;
}

// Lenient on purpose of a count: 2.9 gives 2, while -3, text and a missing key give 0.
int64_t RaceProfileSwitch::Count(const Json& profile, const char* key) {
    if (!profile.is_object()) return 0;
    const auto found = profile.find(key);
    if (found == profile.end() || !found->is_number()) return 0;
    if (found->is_number_float()) return std::max<int64_t>(0, static_cast<int64_t>(found->get<double>()));
    return std::max<int64_t>(0, found->get<int64_t>());
}

// The counts come from `profile`, but `cap` and `regenSeconds` come from `request` and are left
// out when it lacks them. The profile's dollars are not among the arguments.
Json RaceProfileSwitch::ImportArgs(const Json& profile, const Json& request, int importLimit) {
    Json args = {{"op", "import"},
                 {"tickets", Count(profile, "tickets")},
                 {"trophies", Count(profile, "trophies")},
                 {"nextTicketInMs", Count(profile, "nextTicketInMs")},
                 {"importLimit", std::max(0, importLimit)}};
    for (const char* key : {"cap", "regenSeconds"})
        if (const auto found = request.find(key); found != request.end()) args[key] = *found;
    return args;
}

void PendingRaceClaim::Describe(Fields& f) {
    f("RaceKey", RaceKey);
    f("Place", Place);
    f("Racers", Racers);
    f("Trophies", Trophies);
    f("Dollars", Dollars);
    f("CreatedAt", CreatedAt);
}

void PendingRaceRefund::Describe(Fields& f) {
    f("RaceKey", RaceKey);
    f("CreatedAt", CreatedAt);
}

void PendingRacePurchase::Describe(Fields& f) {
    f("PurchaseId", PurchaseId);
    f("Source", Source);
    f("Rubies", Rubies);
    f("Amount", Amount);
    f("CreatedAt", CreatedAt);
}

// The keys differ from the members' names, so a member can be renamed freely but a key cannot.
void RaceTicketsConfig::Describe(Fields& f) {
    f("ticket_cap", Cap);
    f("ticket_regen_seconds", RegenSeconds);
    f("ticket_price_rubies", PriceRubies);
    f("ticket_rv_amount", RvAmount);
    f("ticket_rv_cooldown_seconds", RvCooldownSeconds);
    f("ticket_rubies_amount", RubiesAmount);
}

// `LocalState` and `LastBackend` belong together: the first kept without the second would call for
// the import again.
void RaceProfileData::Describe(Fields& f) {
    f("PendingClaims", PendingClaims);
    f("PendingPurchases", PendingPurchases);
    f("PendingRefunds", PendingRefunds);
    f("LastTrophies", LastTrophies);
    f("LastDollars", LastDollars);
    f("SavedProfile", SavedProfile);
    f("SavedProfileAtUnixMs", SavedProfileAtUnixMs);
    f("LocalState", LocalState);
    f("LocalClockMs", LocalClockMs);
    f("DollarsCarried", DollarsCarried);
    f("LastBackend", LastBackend);
    f("RvTicketAtUnixMs", RvTicketAtUnixMs);
}

} // namespace Vostrelin
