#include "game/race/RaceAnalytics.h"

#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "game/analytics/AnalyticsService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/race/MultiplayerService.h"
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
    return std::nearbyint(seconds * 10) / 10;
}

} // namespace

RaceAnalytics::RaceAnalytics(MultiplayerRoomService& room, RaceProfileService& profile,
                             Lazy<AnalyticsService> analytics, Lazy<MultiplayerService> multiplayer)
    : _room(room), _profile(profile), _analytics(analytics), _multiplayer(multiplayer) {
    _room.OnRoomChanged.Subscribe(this, &RaceAnalytics::HandleRoomChanged);
    _room.OnRoundStarting.Subscribe(this, &RaceAnalytics::HandleRoundStarting);
    _room.OnLeftRoom.Subscribe(this, &RaceAnalytics::HandleLeftRoom);
    _profile.OnPrizeChanged.Subscribe(this, &RaceAnalytics::HandlePrizeChanged);
    _profile.OnCallFailed.Subscribe(this, &RaceAnalytics::HandleCallFailed);
    _profile.OnImported.Subscribe(this, &RaceAnalytics::HandleImported);
}

void RaceAnalytics::Dispose() {
    _room.OnRoomChanged.Unsubscribe(this);
    _room.OnRoundStarting.Unsubscribe(this);
    _room.OnLeftRoom.Unsubscribe(this);
    _profile.OnPrizeChanged.Unsubscribe(this);
    _profile.OnCallFailed.Unsubscribe(this);
    _profile.OnImported.Unsubscribe(this);
}

std::string RaceAnalytics::Text(std::string_view text) {
    if (text.empty()) return "unknown";
    std::string line = Strings::Replace(text, "\n", " ");
    if (line.size() > MaxTextLength) line.resize(MaxTextLength);
    return line;
}

double RaceAnalytics::SecondsSince(double time) const {
    return Tenths(std::max(0.0, Clock() - time));
}

void RaceAnalytics::Send(std::string name, AnalyticsParams parameters) {
    try {
        if (AnalyticsService* analytics = _analytics.Get()) analytics->TrySendEvent(std::move(name), parameters);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

void RaceAnalytics::ScreenOpened() {
    if (_room.State == RoomServiceState::InRound) return;
    AnalyticsParams parameters;
    parameters["trophies"] = int64_t{_multiplayer ? _multiplayer->RoomTrophies() : 0};
    parameters["dollars"] = int64_t{_profile.Dollars()};
    if (const std::optional<int> tickets = _profile.TicketsNow()) parameters["tickets"] = int64_t{*tickets};
    Send("mp_screen_opened", std::move(parameters));
}

Task<> RaceAnalytics::TrackJoinAsync(std::string action, Task<> join) {
    return ReportJoinAsync(action, join);
}

Task<> RaceAnalytics::TrackJoinAsync(std::string action, Task<std::string> join) {
    co_await ReportJoinAsync(action, [](Task<std::string> code) -> Task<> { co_await code; }(join));
}

Task<> RaceAnalytics::ReportJoinAsync(std::string action, Task<> join) {
    const double started = Clock();
    const Outcome<> outcome = co_await join.Settled();
    AnalyticsParams parameters{{"action", action}};
    if (outcome.Succeeded()) {
        parameters["result"] = "ok";
        parameters["seconds"] = SecondsSince(started);
        parameters["host"] = _room.IsHost();
    } else if (outcome.WasCancelled()) {
        parameters["result"] = "cancelled";
        parameters["seconds"] = SecondsSince(started);
    } else {
        parameters["result"] = "failed";
        parameters["seconds"] = SecondsSince(started);
        std::string error = "unknown";
        try {
            std::rethrow_exception(outcome.Error());
        } catch (const AppVersionMismatchException&) {
            error = "version_mismatch";
        } catch (const std::exception& failure) {
            error = failure.what();
        } catch (...) {
        }
        parameters["error"] = Text(error);
    }
    Send("mp_room_join", std::move(parameters));
    co_await join; // the caller sees the failure or the cancellation as it was
}

void RaceAnalytics::TicketOffer(std::string_view result, std::string_view source, int price, double waitSeconds) {
    Send("mp_ticket_offer", {{"result", Text(result)},
                             {"source", source.empty() ? "none" : std::string(source)},
                             {"price", int64_t{price}},
                             {"wait_seconds", static_cast<int64_t>(std::max(0.0, std::nearbyint(waitSeconds)))}});
}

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
        kind = Strings::ToLower(EnumName(reward->Sku()));
    }
    return {{"offer", int64_t{offer}},
            {"reward", kind},
            {"item", item},
            {"amount", reward ? reward->GetAmount() : 0.0},
            {"price", int64_t{price}},
            {"dollars", int64_t{dollars}}};
}

void RaceAnalytics::ShopOpened(int dollars, int offers) {
    Send("mp_shop_opened", {{"dollars", int64_t{dollars}}, {"offers", int64_t{offers}}});
}

void RaceAnalytics::ShopPurchase(int offer, const IReward* reward, int price, int dollars) {
    Send("mp_shop_purchase", ShopParameters(offer, reward, price, dollars));
}

void RaceAnalytics::ShopRefused(int offer, const IReward* reward, int price, int dollars, std::string_view reason) {
    AnalyticsParams parameters = ShopParameters(offer, reward, price, dollars);
    parameters["reason"] = reason;
    Send("mp_shop_refused", std::move(parameters));
}

void RaceAnalytics::HandleRoomChanged() {
    if (!_room.IsInRoom()) return;
    if (!_inRoom) {
        _inRoom = true;
        _racesInRoom = 0;
        _waitingSince = Clock();
    }
    _mode = _room.IsQuickRace() ? "quick" : "friends";
}

void RaceAnalytics::HandleRoundStarting(const RoundStart&) {
    _racing = true;
    _mode = _room.IsQuickRace() ? "quick" : "friends";
}

void RaceAnalytics::HandleLeftRoom(const std::optional<std::string>& reason) {
    if (!_inRoom) return;
    _inRoom = false;
    const bool racing = std::exchange(_racing, false);
    // TODO(race): "racing" with the round's progress and flights, and the races counted at results, once rounds
    // are raced; until then a left room was waiting for its race.
    if (racing && _mode == "quick") return;
    AnalyticsParams parameters{{"mode", _mode.empty() ? "quick" : _mode},
                               {"stage", "waiting"},
                               {"reason", reason ? Text(*reason) : "self"},
                               {"races", int64_t{_racesInRoom}}};
    if (_waitingSince >= 0) parameters["seconds"] = SecondsSince(_waitingSince);
    Send("mp_left", std::move(parameters));
}

void RaceAnalytics::HandlePrizeChanged(const std::string& raceKey) {
    const std::optional<RacePrizeStatus> status = _profile.TryGetPrize(raceKey);
    if (!status || (status->State != RacePrizeState::Granted && status->State != RacePrizeState::Refused)) return;
    Send("mp_prize", {{"result", status->State == RacePrizeState::Granted ? "granted" : "refused"},
                      {"trophies", int64_t{status->Prize.Trophies}},
                      {"dollars", int64_t{status->Prize.Dollars}}});
}

void RaceAnalytics::HandleCallFailed(const std::string& op, const RaceFunctionResult& result) {
    Send("mp_server_error", {{"op", op}, {"error", Text(result.Error)}, {"transient", result.IsTransient}});
}

void RaceAnalytics::HandleImported(const RaceFunctionResult& result) {
    const std::string outcome = result.Ok ? (result.Imported ? "imported" : "already") : Text(result.Error);
    Send("mp_profile_import", {{"result", outcome},
                               {"tickets", int64_t{result.Profile ? result.Profile->Tickets : 0}},
                               {"trophies", int64_t{_multiplayer ? _multiplayer->RoomTrophies() : 0}}});
}

} // namespace Vostrelin
