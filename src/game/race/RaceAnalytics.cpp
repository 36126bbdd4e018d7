/*
 * Turns what happens in rooms, matches and the race profile into analytics events. A visit to a
 * room and the round within it are kept as state: entering the room starts the waiting clock, a
 * starting round stores its line-up, the countdown marks the start of the race, and results or
 * leaving close the round. Handlers read that state to fill in their events, so the order in which
 * they set and clear it matters. Screens, joins, ticket offers and the shop are reported by direct
 * calls. Sending goes through one guarded path that logs exceptions.
 */
#include "game/race/RaceAnalytics.h"

#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "game/analytics/AnalyticsService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/race/MultiplayerAnalytics.h"
#include "game/race/MultiplayerService.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/race/rooms/RoomPassword.h"

#include <cmath>

namespace Vostrelin {
namespace {

double Clock() {
    return Time::RealtimeSinceStartup();
}

/// Tenths of a second, halves to the even neighbour.
double Tenths(double seconds) {
    // 1.25 becomes 12.5, then 12, and gives 1.2; 3.75 becomes 37.5, then 38, and gives 3.8.
    return std::nearbyint(seconds * 10) / 10;
}

} // namespace

// Analytics and the multiplayer service come in lazily and are looked up only when an event needs
// them. Each subscription made here has its counterpart in `Dispose`.
RaceAnalytics::RaceAnalytics(MultiplayerRoomService& room, MultiplayerMatchService& match, RaceProfileService& profile,
                             Lazy<AnalyticsService> analytics, Lazy<MultiplayerService> multiplayer)
    : _room(room), _match(match), _profile(profile), _analytics(analytics), _multiplayer(multiplayer) {
    _room.OnRoomChanged.Subscribe(this, &RaceAnalytics::HandleRoomChanged);
    _room.OnRoundStarting.Subscribe(this, &RaceAnalytics::HandleRoundStarting);
    _room.OnLeftRoom.Subscribe(this, &RaceAnalytics::HandleLeftRoom);
    _match.OnRaceChanged.Subscribe(this, &RaceAnalytics::HandleRaceChanged);
    _match.OnRaceResults.Subscribe(this, &RaceAnalytics::HandleRaceResults);
    _match.OnLocalFlightEnded.Subscribe(this, &RaceAnalytics::HandleLocalFlightEnded);
    _profile.OnPrizeChanged.Subscribe(this, &RaceAnalytics::HandlePrizeChanged);
    _profile.OnCallFailed.Subscribe(this, &RaceAnalytics::HandleCallFailed);
    _profile.OnImported.Subscribe(this, &RaceAnalytics::HandleImported);
    _profile.OnTicketSpent.Subscribe(this, &RaceAnalytics::HandleTicketSpent);
    _profile.OnTicketsBought.Subscribe(this, &RaceAnalytics::HandleTicketsBought);
}

// An event subscribed to in the constructor needs its line here too, or it would go on calling
// this object after its end.
void RaceAnalytics::Dispose() {
    _room.OnRoomChanged.Unsubscribe(this);
    _room.OnRoundStarting.Unsubscribe(this);
    _room.OnLeftRoom.Unsubscribe(this);
    _match.OnRaceChanged.Unsubscribe(this);
    _match.OnRaceResults.Unsubscribe(this);
    _match.OnLocalFlightEnded.Unsubscribe(this);
    _profile.OnPrizeChanged.Unsubscribe(this);
    _profile.OnCallFailed.Unsubscribe(this);
    _profile.OnImported.Unsubscribe(this);
    _profile.OnTicketSpent.Unsubscribe(this);
    _profile.OnTicketsBought.Unsubscribe(this);
}

// Makes free text fit for an event parameter: one line, limited in length, and never empty, since
// "unknown" stands in for nothing.
std::string RaceAnalytics::Text(std::string_view text) {
    if (text.empty()) return "unknown";
    const std::string line = Strings::Replace(text, "\n", " ");
    // Counted in characters, so that a cut never leaves half of one for the event's JSON to refuse.
    return Strings::CutUtf16(line, MaxTextLength);
}

// `time` must come from `Clock`. The result never falls below zero.
double RaceAnalytics::SecondsSince(double time) const {
    return Tenths(std::max(0.0, Clock() - time));
}

// The lambda moves the name and the parameters out, which works because `Report` calls it at most
// once.
void RaceAnalytics::Send(std::string name, AnalyticsParams parameters) {
    Report([&](AnalyticsService& analytics) { analytics.TrySendEvent(std::move(name), std::move(parameters)); });
}

// Does nothing without an analytics service. Exceptions from the lookup or the report end here in
// the log, so that a failed event does not interrupt the game code that raised it. Parameters
// built before the call are outside this guard.
void RaceAnalytics::Report(const std::function<void(AnalyticsService&)>& report) {
    try {
        if (AnalyticsService* analytics = _analytics.Get()) report(*analytics);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

// Not counted while a match is active.
void RaceAnalytics::ScreenOpened() {
    if (_match.IsActive()) return;
    AnalyticsParams parameters;
    parameters["trophies"] = int64_t{_multiplayer ? _multiplayer->RoomTrophies() : 0};
    parameters["dollars"] = int64_t{_profile.Dollars()};
    // An unknown ticket count is left out, so that it cannot be mistaken for an empty purse.
    if (const std::optional<int> tickets = _profile.TicketsNow()) parameters["tickets"] = int64_t{*tickets};
    Send(MultiplayerAnalytics::ScreenOpened, std::move(parameters));
}

Task<> RaceAnalytics::TrackJoinAsync(std::string action, Task<> join) {
    return ReportJoinAsync(action, join);
}

// Drops the room code, so that both kinds of join share one report. The task is passed as a
// parameter and not captured: a coroutine keeps its parameters in its frame, while captures would
// die with the temporary lambda.
Task<> RaceAnalytics::TrackJoinAsync(std::string action, Task<std::string> join) {
    co_await ReportJoinAsync(action, [](Task<std::string> code) -> Task<> { co_await code; }(join));
}

// Waits for the join to settle without throwing, sends one event for its outcome, and then awaits
// the same task again to pass that outcome on. The join must therefore allow being awaited twice.
// Time runs from this call, not from when the task was created.
Task<> RaceAnalytics::ReportJoinAsync(std::string action, Task<> join) {
    const double started = Clock();
    const Outcome<> outcome = co_await join.Settled();
    AnalyticsParams parameters{{"action", action}};
    if (outcome.Succeeded()) {
        parameters["result"] = "ok";
        parameters["seconds"] = SecondsSince(started);
        // Told only after a successful join, when there is a room to be host of.
        parameters["host"] = _room.IsHost();
    } else if (outcome.WasCancelled()) {
        parameters["result"] = "cancelled";
        parameters["seconds"] = SecondsSince(started);
    } else {
        parameters["result"] = "failed";
        parameters["seconds"] = SecondsSince(started);
        std::string error = "unknown";
        try {
            // Thrown again to sort the failure by type. The version mismatch has its own fixed
            // text and must stay ahead of the general handler; something that is no
            // `std::exception` keeps "unknown".
            std::rethrow_exception(outcome.Error());
        } catch (const AppVersionMismatchException&) {
            error = ErrorVersionMismatch;
        } catch (const std::exception& failure) {
            error = failure.what();
        } catch (...) {
        }
        parameters["error"] = Text(error);
    }
    Send(MultiplayerAnalytics::RoomJoin, std::move(parameters));
    co_await join; // the caller sees the failure or the cancellation as it was
}

// The wait is sent in whole seconds and not below zero: 89.6 becomes 90, and -3 becomes 0.
void RaceAnalytics::TicketOffer(std::string_view result, std::string_view source, int price, double waitSeconds) {
    Send(MultiplayerAnalytics::TicketOffer,
         {{"result", Text(result)},
          {"source", source.empty() ? SourceNone : std::string(source)},
          {"price", int64_t{price}},
          {"wait_seconds", static_cast<int64_t>(std::max(0.0, std::nearbyint(waitSeconds)))}});
}

// Describes an offer alike for purchases and refusals. A null reward is allowed and gives
// "unknown" for kind and item, with an amount of 0. Rewards other than currency, boxes and skins
// get their kind but keep "unknown" as the item.
AnalyticsParams RaceAnalytics::ShopParameters(int offer, const IReward* reward, int price, int dollars) {
    std::string kind = "unknown";
    std::string item = "unknown";
    if (const auto* currency = reward ? reward->As<CurrencyReward>() : nullptr) {
        kind = "currency";
        item = Strings::ToLower(EnumName(currency->Currency));
    } else if (const auto* box = reward ? reward->As<SwagBoxReward>() : nullptr) {
        kind = "swag_box";
        item = Strings::ToLower(EnumName(box->BoxType));
    } else if (const auto* skin = reward ? reward->As<SkinReward>() : nullptr) {
        kind = "skin";
        item = Text(skin->SkinId);
    } else if (reward) {
        // Each kind's class is its sku's name followed by "Reward", as `PropReward`.
        kind = Strings::ToLower(EnumName(reward->Sku()) + "Reward");
    }
    return {{"offer", int64_t{offer}},
            {"reward", kind},
            {"item", item},
            {"amount", reward ? reward->GetAmount() : 0.0},
            {"price", int64_t{price}},
            {"dollars", int64_t{dollars}}};
}

void RaceAnalytics::ShopOpened(int dollars, int offers) {
    Send(MultiplayerAnalytics::ShopOpened, {{"dollars", int64_t{dollars}}, {"offers", int64_t{offers}}});
}

void RaceAnalytics::ShopPurchase(int offer, const IReward* reward, int price, int dollars) {
    Send(MultiplayerAnalytics::ShopPurchase, ShopParameters(offer, reward, price, dollars));
}

void RaceAnalytics::ShopRefused(int offer, const IReward* reward, int price, int dollars, std::string_view reason) {
    AnalyticsParams parameters = ShopParameters(offer, reward, price, dollars);
    parameters["reason"] = reason;
    Send(MultiplayerAnalytics::ShopRefused, std::move(parameters));
}

// A room can change many times during one visit, so only the first change after being outside
// resets the race count and the waiting clock. The mode is refreshed each time and outlasts the
// room, because the report on leaving still needs it.
void RaceAnalytics::HandleRoomChanged() {
    if (!_room.IsInRoom()) return;
    if (!_inRoom) {
        _inRoom = true;
        _racesInRoom = 0;
        _waitingSince = Clock();
    }
    _mode = _room.IsQuickRace() ? ModeQuick : ModeFriends;
}

// Stores the line-up and clears what the last round left behind. A `_countdownAt` of -1 means that
// this round's start is still to be reported.
void RaceAnalytics::HandleRoundStarting(const RoundStart& start) {
    _start = start;
    _startBots =
        static_cast<int>(std::ranges::count_if(start.Players, [&](const std::string& id) { return _room.IsBot(id); }));
    _attempts = _flights = 0;
    _countdownAt = -1;
    _progress = 0;
    _mode = _room.IsQuickRace() ? ModeQuick : ModeFriends;
}

// The parameters that race events share, taken from the stored line-up: 6 racers with 4 bots give
// 2 players. Call it before `_start` is cleared, or the racers and the city come out as 0.
AnalyticsParams RaceAnalytics::RaceParameters() const {
    const int racers = _start ? static_cast<int>(_start->Players.size()) : 0;
    return {{"mode", _mode.empty() ? ModeQuick : _mode},
            {"racers", int64_t{racers}},
            {"bots", int64_t{_startBots}},
            {"players", int64_t{std::max(0, racers - _startBots)}},
            {"city", int64_t{_start ? _start->City : 0}}};
}

// Attempts and progress are copied on every change, ahead of the early return, so that leaving in
// mid-race can report the latest values. The start itself is sent once a round, as `_countdownAt`
// is set on the way.
void RaceAnalytics::HandleRaceChanged() {
    if (!_start) return;
    _attempts = _match.LocalAttempts();
    _progress = _match.LocalProgress();
    const MatchPhase phase = _match.Phase();
    // Playing counts as well as the countdown, so a round first noticed in flight is still
    // reported.
    if (_countdownAt >= 0 || (phase != MatchPhase::Countdown && phase != MatchPhase::Playing)) return;
    _countdownAt = Clock();
    AnalyticsParams parameters = RaceParameters();
    parameters["host"] = _room.IsHost();
    // The wait began on entering the room or, for later rounds, with the previous results.
    if (_waitingSince >= 0) parameters["wait_seconds"] = SecondsSince(_waitingSince);
    Send(MultiplayerAnalytics::RaceStarted, std::move(parameters));
}

// Sends an event for each flight, numbered from 1 within the round. A flight of 87.9 metres and
// 12340 ms is told as distance 87 and 12.3 seconds.
void RaceAnalytics::HandleLocalFlightEnded(bool finished, float metres, int64_t flightMs, bool struck) {
    if (!_start) return;
    ++_flights;
    Send(MultiplayerAnalytics::RaceFlight, {{"mode", _mode.empty() ? ModeQuick : _mode},
                                            {"city", int64_t{_start->City}},
                                            {"flight", int64_t{_flights}},
                                            {"finished", finished},
                                            {"struck", struck},
                                            {"distance", static_cast<int64_t>(std::floor(std::max(0.0f, metres)))},
                                            {"seconds", Tenths(static_cast<double>(flightMs) / 1000)}});
}

// Reports the local player's place and closes the round. Clearing `_start` makes repeated results
// harmless to the counts, and a later departure then counts as waiting.
void RaceAnalytics::HandleRaceResults(const std::vector<Standing>& standings) {
    if (!_start || standings.empty()) return;
    const std::optional<std::string> localId = _room.LocalId();
    const auto mine = std::ranges::find_if(standings, [&](const Standing& s) { return localId && s.Id == *localId; });
    // A local player missing from the standings sends no event, but the round is still closed
    // below.
    if (mine != standings.end()) {
        AnalyticsParams parameters = RaceParameters();
        // Replaces the count of the starting line-up with the size of the final table.
        parameters["racers"] = static_cast<int64_t>(standings.size());
        parameters["place"] = int64_t{mine->Place};
        parameters["finished"] = mine->Finished;
        parameters["progress"] = int64_t{MultiplayerStandings::ShownPercent(mine->Progress)};
        // Progress is a share of the target: 0.5 of 900 metres gives 450.
        parameters["distance"] = static_cast<int64_t>(std::floor(mine->Progress * _match.TargetDistance()));
        if (mine->Finished) parameters["finish_seconds"] = Tenths(mine->FinishSeconds);
        Send(MultiplayerAnalytics::RaceFinished, std::move(parameters));
    }
    _start.reset();
    ++_racesInRoom;
    _waitingSince = Clock();
}

// Reports a departure by the stage it happened in: "loading" when a round was announced but its
// countdown not yet seen, "racing" after that, and "waiting" without an open round. Clearing
// `_inRoom` first keeps a second call silent and lets the next room count as a new visit.
void RaceAnalytics::HandleLeftRoom(const std::optional<std::string>& reason) {
    if (!_inRoom) return;
    _inRoom = false;
    // Takes the round and clears it in one step, so it cannot leak into the next room.
    const bool racing = std::exchange(_start, std::nullopt).has_value();
    // Leaving a quick room after its race is no departure worth telling.
    if (!racing && _mode == ModeQuick && _racesInRoom > 0) return;
    const std::string stage = racing ? (_countdownAt >= 0 ? "racing" : "loading") : "waiting";
    AnalyticsParams parameters{{"mode", _mode.empty() ? ModeQuick : _mode},
                               {"stage", stage},
                               {"reason", reason ? Text(*reason) : LeftBySelf},
                               {"races", int64_t{_racesInRoom}}};
    // Loading is timed from the start of the wait too, since it has no moment of its own.
    const double since = stage == "racing" ? _countdownAt : _waitingSince;
    if (since >= 0) parameters["seconds"] = SecondsSince(since);
    if (stage == "racing") {
        parameters["progress"] = int64_t{MultiplayerStandings::ShownPercent(_progress)};
        parameters["attempts"] = int64_t{_attempts};
    }
    Send(MultiplayerAnalytics::RaceLeft, std::move(parameters));
}

// Speaks only once the prize is settled, as granted or refused; other states pass in silence.
void RaceAnalytics::HandlePrizeChanged(const std::string& raceKey) {
    const std::optional<RacePrizeStatus> status = _profile.TryGetPrize(raceKey);
    if (!status || (status->State != RacePrizeState::Granted && status->State != RacePrizeState::Refused)) return;
    const bool granted = status->State == RacePrizeState::Granted;
    Send(MultiplayerAnalytics::Prize, {{"result", granted ? "granted" : "refused"},
                                       {"trophies", int64_t{status->Prize.Trophies}},
                                       {"dollars", int64_t{status->Prize.Dollars}}});
    // Only won trophies go on to the currency report. Dollars are told in the prize event alone.
    if (!granted || status->Prize.Trophies <= 0) return;
    const double trophies = _multiplayer ? _multiplayer->RoomTrophies() : 0;
    Report([&](AnalyticsService& analytics) {
        analytics.TrackCurrencyAdded(MultiplayerAnalytics::CurrencyTrophy, status->Prize.Trophies, trophies,
                                     "race_prize");
    });
}

// An unknown count is reported as 0, because the currency reports need a number.
double RaceAnalytics::TicketsTotal() {
    return _profile.TicketsNow().value_or(0);
}

// One event stands for one ticket. The total is read when the event arrives.
void RaceAnalytics::HandleTicketSpent() {
    const double total = TicketsTotal();
    Report([&](AnalyticsService& analytics) {
        analytics.TrackCurrencySpent(MultiplayerAnalytics::CurrencyTicket, 1, total, "quick_race");
    });
}

void RaceAnalytics::HandleTicketsBought(const std::string& source, int amount) {
    const double total = TicketsTotal();
    Report([&](AnalyticsService& analytics) {
        analytics.TrackCurrencyAdded(MultiplayerAnalytics::CurrencyTicket, amount, total, source);
    });
}

void RaceAnalytics::HandleCallFailed(const std::string& op, const RaceFunctionResult& result) {
    Send(MultiplayerAnalytics::ServerError,
         {{"op", op}, {"error", Text(result.Error)}, {"transient", result.IsTransient}});
}

// The result is "imported" for a profile taken over now, "already" for a success that imported
// nothing, and otherwise the error's text. Without a returned profile the tickets are 0.
void RaceAnalytics::HandleImported(const RaceFunctionResult& result) {
    const std::string outcome = result.Ok ? (result.Imported ? "imported" : "already") : Text(result.Error);
    Send(MultiplayerAnalytics::ProfileImport, {{"result", outcome},
                                               {"tickets", int64_t{result.Profile ? result.Profile->Tickets : 0}},
                                               {"trophies", int64_t{_multiplayer ? _multiplayer->RoomTrophies() : 0}}});
}

} // namespace Vostrelin
