/*
 * Keeps the player's tickets, trophies and race prizes in step with the backend's race function or
 * the device's own rules, whichever the config selects. Requests enter through CallAsync, which
 * runs one at a time, keeps the returned profile and then raises the events. A starting round
 * spends a ticket, race results queue a prize claim and an aborted race queues a refund; claims
 * and refunds wait for that race's spend to finish first. Claims, refunds and purchases are saved
 * before they are sent and stay queued through transient failures, so FlushPendingAsync can send
 * them again, also after a restart.
 */
#include "game/race/profile/RaceProfileService.h"

#include "engine/core/Crypto.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "game/backend/PlayFabSession.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/race/MultiplayerService.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/race/match/Standing.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/rooms/MultiplayerRoomService.h"

namespace Vostrelin {
namespace {

// A missing or non-string "op" gives an empty string instead of an exception; the name serves the
// log line and the failure event of CallAsync.
std::string OpOf(const Json& args) {
    const auto op = args.find("op");
    return op != args.end() && op->is_string() ? op->get<std::string>() : std::string{};
}

// The id stays with the purchase through its resends and is what SettlePurchase looks it up by.
std::string NewPurchaseId() {
    return Strings::Replace(Crypto::NewGuid(), "-", "");
}

} // namespace

// Bounds handed to the device's rules, both for local play and for settling a device profile
// before its import.
const RaceRules::Limits RaceProfileService::LocalLimits{.MaxCap = 1000,
                                                        .MinRegenSeconds = 1,
                                                        .MaxTrophiesPerRace = 1000,
                                                        .MaxDollarsPerRace = 1000,
                                                        .MaxBoughtPerDay = 30,
                                                        .MaxTicketsPerBuy = 100,
                                                        .DevTools = false};

// Currency and time come in as Lazy, so they are resolved at the point of use and not while this
// service is being built.
RaceProfileService::RaceProfileService(PlayFabSession& session, MultiplayerService& multiplayer,
                                       MultiplayerRoomService& rooms, MultiplayerMatchService& match,
                                       IMultiplayerNetwork& network, Lazy<CurrencyService> currency,
                                       Lazy<TimeService> time)
    : AbstractService("RaceProfile"), _session(session), _multiplayer(multiplayer), _rooms(rooms), _network(network),
      _currency(currency), _time(time) {
    _rooms.OnRoundStarting.Subscribe(this, &RaceProfileService::HandleRoundStarting);
    match.OnRaceResults.Subscribe(this, &RaceProfileService::HandleRaceResults);
    match.OnRaceAborted.Subscribe(this, &RaceProfileService::HandleRaceAborted);
}

// --- What the screens read

const MultiplayerConfig& RaceProfileService::Config() const {
    return _multiplayer.Config();
}
bool RaceProfileService::IsEnabled() const {
    return Config().ProfileEnabled;
}
bool RaceProfileService::UsesServer() const {
    return Config().UsesPlayFab();
}
const RaceTicketsConfig& RaceProfileService::Tickets() const {
    return Config().Tickets;
}
RacePrize RaceProfileService::PrizeFor(int racers, int place) const {
    return RacePrizeTable::For(Config().RacePrizes, racers, place);
}

double RaceProfileService::Now() {
    return Time::RealtimeSinceStartup();
}
int64_t RaceProfileService::UnixNowMs() {
    return DateTime::UtcNow().ToUnixMilliseconds();
}

// The local clock never runs behind the last one kept: with LocalClockMs at 10,000 and a device
// set back to 4,000, this returns 10,000. Until the time service is initialized the device's UTC
// time stands in.
int64_t RaceProfileService::LocalNowMs() const {
    const TimeService* time = _time.Get();
    const DateTime now = time && time->IsInitialized() ? time->GetWallClockTimeUtc() : DateTime::UtcNow();
    return std::max(now.ToUnixMilliseconds(), Data().LocalClockMs);
}

// An answer of this session wins over the saved profile. The saved one is restored once, at the
// first question, and a failed restore is remembered as well, since the flag is set before the
// attempt.
const std::optional<RaceProfile>& RaceProfileService::KnownProfile() {
    if (_profile) return _profile;
    if (!_savedRestored) {
        _savedRestored = true;
        _saved = RaceProfile::Restore(Data().SavedProfile, Data().SavedProfileAtUnixMs, UnixNowMs(), Now());
    }
    return _saved;
}

// None means that no profile is known yet, which callers must tell apart from 0 tickets.
std::optional<int> RaceProfileService::TicketsNow() {
    const auto& profile = KnownProfile();
    return profile ? std::optional(profile->TicketsAt(Now())) : std::nullopt;
}

double RaceProfileService::SecondsToNextTicket() {
    const auto& profile = KnownProfile();
    return profile ? profile->SecondsToNextTicket(Now()) : 0;
}

std::optional<int> RaceProfileService::KnownCap() {
    const auto& profile = KnownProfile();
    return profile ? std::optional(profile->Cap) : std::nullopt;
}

// An unknown profile does not block buying; the answer to the purchase decides then.
bool RaceProfileService::CanBuyTicket() {
    const auto& profile = KnownProfile();
    return !profile || profile->CanBuyTicket();
}

// Before the first answer of the session this is the count that Apply last saved.
int RaceProfileService::Trophies() const {
    return _profile ? _profile->Trophies : Data().LastTrophies;
}

// The spendable balance, not the profile's total of dollars won; 0 while there is no currency
// service.
int RaceProfileService::Dollars() const {
    const CurrencyService* currency = _currency.Get();
    return currency ? static_cast<int>(currency->GetBalance(Currency::MpDollar)) : 0;
}

// --- Requests

Task<RaceFunctionResult> RaceProfileService::CallAsync(Json args, CancellationToken ct) {
    // Indexing a JSON array or number by key throws, so anything but an object is replaced before
    // the ticket rules are written into it.
    if (!args.is_object()) args = Json::object();
    // The configured rules overwrite whatever the caller passed, and both are raised to at least
    // 1.
    args["cap"] = std::max(1, Tickets().Cap);
    args["regenSeconds"] = std::max(1, Tickets().RegenSeconds);
    const std::string op = OpOf(args);
    // Callers wait here frame by frame. No wait lies between the last check and taking the gate,
    // so another coroutine on the same thread cannot slip in between.
    while (_gateHeld)
        co_await NextFrame(ct);
    _gateHeld = true;
    RaceFunctionResult result;
    try {
        result = co_await RequestAsync(args, ct);
    } catch (const std::exception&) {
        // Marked transient so that queued claims, refunds and purchases stay for a later try
        // instead of being settled as refused.
        result = RaceFunctionResult::Failed(DescribeException(std::current_exception()), true);
    } catch (...) {
        // Whatever does not derive from std::exception goes on to the caller, but the gate must
        // open first or later calls would wait forever.
        _gateHeld = false;
        throw;
    }
    // Opened before the events are raised, so a call started by a handler does not find the gate
    // held by this one.
    _gateHeld = false;
    // A refusal can carry a profile too, and it is applied all the same, before the handlers read
    // it.
    if (result.Profile) Apply(*result.Profile);
    _lastError = result.Ok ? std::string{} : result.Error;
    if (!result.Ok) {
        Log::Warning("{} {}: {}", LogTag, op, result.Error);
        OnCallFailed.Raise(op, result);
    }
    OnChanged.Raise();
    co_return result;
}

Task<RaceFunctionResult> RaceProfileService::RequestAsync(Json args, CancellationToken ct) {
    if (!UsesServer()) co_return CallLocal(args);
    // A device profile goes over before the request itself. If that fails transiently, its result
    // ends the request, so the server does not act on a profile that is still missing the device's
    // state.
    if (auto failed = co_await ImportLocalProfileAsync(args, ct)) co_return std::move(*failed);
    co_return co_await CallServerAsync(std::move(args), ct);
}

Task<RaceFunctionResult> RaceProfileService::CallServerAsync(Json args, CancellationToken ct) {
    const BackendCallResult call =
        co_await _session.ExecuteAsync(FunctionName, std::move(args), BackendTransport::Function, ct);
    RaceFunctionResult result = RaceFunctionResult::From(call, Now());
    // A refusal counts as an answer as well; only a transient failure leaves the remembered
    // backend as it was, so a due import stays due.
    if (!result.IsTransient) RememberBackend(RaceProfileBackend::PlayFab);
    co_return result;
}

Task<std::optional<RaceFunctionResult>> RaceProfileService::ImportLocalProfileAsync(Json request,
                                                                                    CancellationToken ct) {
    const RaceProfileData& data = Data();
    // None lets the request go on: there was nothing to import, or the server has answered, even
    // with a refusal. A result means that the import must be tried again.
    if (!RaceProfileSwitch::NeedsImport(data)) co_return std::nullopt;
    // Runs the device's rules up to the present, so the import sends the settled profile and not
    // the one of the last local call. The outcome is not stored, which leaves the kept state
    // intact for another try.
    const Json settle = {{"op", "profile"}, {"cap", request["cap"]}, {"regenSeconds", request["regenSeconds"]}};
    const Json profile = RaceRules::Handle(*data.LocalState, settle, LocalNowMs(), LocalLimits).Response["profile"];
    const Json import = RaceProfileSwitch::ImportArgs(profile, request, Config().ProfileImportLimit);
    // Sent past CallAsync on purpose: the request that led here already holds the gate, and
    // waiting for it again would never end.
    RaceFunctionResult result = co_await CallServerAsync(import, ct);
    if (result.IsTransient) {
        Log::Warning("{} import: {}, sent again with the next call", LogTag, result.Error);
        // The failure event comes twice for one call: here as "import", then from CallAsync under
        // the request's own operation.
        OnCallFailed.Raise("import", result);
        co_return result;
    }
    Log::Info("{} Profile carried over to the server: imported={}, {} tickets, {} trophies ({})", LogTag,
              result.Imported ? "True" : "False", import["tickets"].get<int64_t>(), import["trophies"].get<int64_t>(),
              result.Ok ? "ok" : result.Error);
    if (result.Profile) Apply(*result.Profile);
    OnImported.Raise(result);
    co_return std::nullopt;
}

RaceFunctionResult RaceProfileService::CallLocal(const Json& args) {
    const int64_t nowMs = LocalNowMs();
    RaceProfileData& data = Data();
    // A device state older than the server's last word is dropped, so the state is built anew from
    // the known server profile.
    if (RaceProfileSwitch::NeedsCarryFromServer(data)) data.LocalState.reset();
    const std::optional<std::string> stored = data.LocalState ? data.LocalState : CarryServerProfile(nowMs);
    RaceRules::Outcome outcome = RaceRules::Handle(stored.value_or(""), args, nowMs, LocalLimits);
    // An unchanged repeat at the same clock has nothing new to keep.
    const bool repeat = data.LocalState && nowMs == data.LocalClockMs && data.LastBackend == RaceProfileBackend::Local;
    if (outcome.Changed || !repeat) {
        // A state just carried from the server is kept even if the operation changed nothing;
        // otherwise the next call would build it again.
        if (outcome.Changed || !data.LocalState) data.LocalState = outcome.Json;
        // Becomes the lower bound of LocalNowMs, so later calls cannot go back before this one.
        data.LocalClockMs = nowMs;
        data.LastBackend = RaceProfileBackend::Local;
        Save();
    }
    // The local outcome is dressed as a successful call, so both routes are read by the same
    // parser and the rules' own refusals still come through.
    return RaceFunctionResult::From({.Status = BackendCallStatus::Ok, .Data = outcome.Response, .HttpCode = 200},
                                    Now());
}

std::optional<std::string> RaceProfileService::CarryServerProfile(int64_t nowMs) {
    const auto& profile = KnownProfile();
    if (!profile) return std::nullopt;
    const int tickets = profile->TicketsAt(Now());
    const double seconds = profile->SecondsToNextTicket(Now());
    // The anchor is when the running ticket timer began. With RegenSeconds 900 and 300 seconds
    // left, 600 have passed, so it lies 600,000 ms before nowMs. A full stock, or no running
    // timer, has no anchor.
    std::optional<int64_t> anchor;
    if (tickets < profile->Cap && seconds > 0)
        anchor = static_cast<int64_t>(static_cast<double>(nowMs) - (profile->RegenSeconds - seconds) * 1000);
    return RaceRules::StateJson(tickets, anchor, profile->Trophies);
}

// Skips the write when nothing changes, since this runs after every server answer that is not
// transient.
void RaceProfileService::RememberBackend(const char* backend) {
    if (Data().LastBackend == backend) return;
    Data().LastBackend = backend;
    Save();
}

void RaceProfileService::Apply(const RaceProfile& profile) {
    _profile = profile;
    RaceProfileData& data = Data();
    data.LastTrophies = profile.Trophies;
    data.LastDollars = profile.Dollars;
    data.SavedProfile = DumpJson(profile.ToJson());
    // Must come from the same clock that KnownProfile passes to Restore, because the time spent
    // closed is the difference of the two.
    data.SavedProfileAtUnixMs = UnixNowMs();
    Save();
    if (_multiplayer.Trophies() != profile.Trophies) _multiplayer.SetTrophies(profile.Trophies);
}

// A successful answer shows that requests get through, so the queues are sent now. The caller gets
// its profile without waiting for them.
Task<RaceFunctionResult> RaceProfileService::RefreshAsync(CancellationToken ct) {
    RaceFunctionResult result = co_await CallAsync({{"op", "profile"}}, ct);
    if (result.Ok && HasPending()) FlushPendingAsync().Forget();
    co_return result;
}

void RaceProfileService::Prefetch() {
    // Does nothing once an answer has arrived in this session or while a load is under way; a
    // restored saved profile does not count as an answer.
    if (!IsEnabled() || _profile || _prefetching) return;
    PrefetchAsync().Forget();
}

Task<> RaceProfileService::PrefetchAsync() {
    _prefetching = true;
    try {
        co_await RefreshAsync({});
    } catch (const std::exception& error) {
        Log::Warning("{} The profile could not be loaded: {}", LogTag, error.what());
    }
    _prefetching = false;
}

Task<> RaceProfileService::PostInitialize(CancellationToken) {
    CarryServerDollars();
    // Refunds get the repeating loop, whose passes send claims and purchases too; without refunds
    // a single pass is enough. Neither holds up the start.
    if (IsEnabled() && PendingRefunds() > 0)
        SettleRefundsAsync().Forget();
    else if (IsEnabled() && HasPending())
        FlushPendingAsync().Forget();
    return {};
}

void RaceProfileService::CarryServerDollars() {
    // The dollars of the last saved answer enter the currency balance once. The flag is set even
    // when there are none: Apply later stores new totals in LastDollars, and adding those would
    // pay prizes twice that SendClaimAsync has already paid.
    if (Data().DollarsCarried) return;
    Preferences::Batch batch; // the flag and the dollars, or neither
    Data().DollarsCarried = true;
    Save();
    if (Data().LastDollars >= 1)
        _currency->Add(Currency::MpDollar, Data().LastDollars, false, CurrencySource::RaceDollarsCarry);
    batch.Commit();
}

// --- Tickets of races

void RaceProfileService::HandleRoundStarting(const RoundStart& start) {
    try {
        if (!IsEnabled() || !_rooms.IsQuickRace()) return;
        const std::optional<std::string> key = RaceKeys::For(_network.RoomId(), start.RoundId);
        // Remembered until results or an abort arrive. Without a room or round it becomes none, so
        // a later abort cannot refund an earlier race.
        _unsettledRace = key;
        if (key) SpendAsync(*key).Forget();
    } catch (const std::exception& error) {
        Log::Exception(error); // the room starts its round all the same
    }
}

Task<> RaceProfileService::SpendAsync(std::string raceKey) {
    // Registered before the first wait, so a claim or refund of this race finds it and cannot
    // overtake the spend.
    const CompletionSource<> done;
    _spends[raceKey] = done;
    try {
        for (int attempt = 1; attempt <= SpendAttempts; ++attempt) {
            const RaceFunctionResult result = co_await CallAsync({{"op", "start"}, {"raceKey", raceKey}}, {});
            if (result.Ok) {
                // A retry that finds the race spent was preceded by an attempt that reached the function.
                if (result.Spent || attempt > 1) OnTicketSpent.Raise();
                break;
            }
            if (!result.IsTransient) {
                Log::Warning("{} No ticket spent on {}: {} — the race pays no prize", LogTag, raceKey, result.Error);
                break;
            }
            if (attempt == SpendAttempts) {
                Log::Warning("{} Could not spend a ticket on {}: the race pays no prize", LogTag, raceKey);
                break;
            }
            // The pause grows with each attempt: one SpendRetryDelayMs after the first, two after
            // the second; the division turns milliseconds into seconds.
            co_await DelayRealtime(attempt * SpendRetryDelayMs / 1000.0);
        }
    } catch (const std::exception& error) {
        Log::Warning("{} The ticket of {} failed: {}", LogTag, raceKey, error.what());
    }
    // Completed after a failed spend as well, or the claim and refund of this race would wait
    // forever.
    done.TrySetResult();
}

// --- Prizes

void RaceProfileService::HandleRaceResults(const std::vector<Standing>& standings) {
    try {
        ClaimPrize(standings);
    } catch (const std::exception& error) {
        Log::Exception(error); // the match shows its results all the same
    }
}

void RaceProfileService::ClaimPrize(const std::vector<Standing>& standings) {
    // Results settle the race, so a later abort must not refund it. This comes before the checks,
    // so it holds even when no claim follows.
    _unsettledRace.reset();
    if (!IsEnabled() || standings.empty() || !_rooms.IsQuickRace()) return;
    const std::optional<std::string> key = RaceKeys::For(_network.RoomId(), _rooms.RoundId);
    if (!key) return;
    auto& claims = Data().PendingClaims;
    // Results that arrive twice for one race do not queue a second claim while the first is
    // waiting.
    if (std::ranges::any_of(claims, [&](const PendingRaceClaim& claim) { return claim.RaceKey == *key; })) return;
    const std::optional<std::string> localId = _rooms.LocalId();
    const auto mine = std::ranges::find_if(standings, [&](const Standing& s) { return localId && s.Id == *localId; });
    // No claim for a player who is missing from the standings, left the race or has no place.
    if (mine == standings.end() || mine->Left || mine->Place < 1) return;
    // Counts all standings, including racers who left, since the prize row depends on the size of
    // the race.
    const int racers = static_cast<int>(standings.size());
    const RacePrize prize = RacePrizeTable::For(Config().RacePrizes, racers, mine->Place);
    // The prize is fixed at this moment and saved before sending, so a later config change does
    // not alter what the claim asks for.
    claims.push_back({*key, mine->Place, racers, prize.Trophies, prize.Dollars, UnixNowMs() / 1000});
    Save();
    SetPrize(*key, {RacePrizeState::Claiming, prize});
    FlushPendingAsync().Forget();
}

void RaceProfileService::HandleRaceAborted() {
    // Taking the key out while reading it makes a second abort of the same race do nothing.
    if (const std::optional<std::string> key = std::exchange(_unsettledRace, std::nullopt)) RefundRace(*key);
}

void RaceProfileService::RefundRace(const std::string& raceKey) {
    auto& refunds = Data().PendingRefunds;
    if (std::ranges::find(refunds, raceKey, &PendingRaceRefund::RaceKey) != refunds.end()) return;
    refunds.push_back({raceKey, UnixNowMs() / 1000});
    Save();
    // If the loop is already running this returns at once, and the running loop picks the new
    // refund up on a later pass.
    SettleRefundsAsync().Forget();
}

Task<> RaceProfileService::SettleRefundsAsync() {
    if (_settlingRefunds) co_return;
    _settlingRefunds = true;
    try {
        while (true) {
            // Returns at once when another flush is running; the loop then waits and looks again.
            // Refunds past ClaimMaxAge are dropped there, so an unreachable function does not keep
            // the loop going without end.
            co_await FlushPendingAsync();
            if (PendingRefunds() == 0) break;
            co_await DelayRealtime(RefundRetrySeconds);
        }
    } catch (const std::exception& error) {
        Log::Warning("{} The refunds failed: {}", LogTag, error.what());
    }
    _settlingRefunds = false;
}

std::optional<RacePrizeStatus> RaceProfileService::TryGetPrize(const std::string& raceKey) const {
    const RacePrizeStatus* status = _prizes.Find(raceKey);
    return status ? std::optional(*status) : std::nullopt;
}

void RaceProfileService::SetPrize(const std::string& raceKey, RacePrizeStatus status) {
    _prizes[raceKey] = status;
    OnPrizeChanged.Raise(raceKey);
}

Task<> RaceProfileService::FlushPendingAsync() {
    if (_flushing) co_return;
    _flushing = true;
    try {
        bool stopped = false;
        // Works on a copy, because settling a purchase erases it from the queue during the loop.
        // Purchases go first, then claims, then refunds; a transient failure ends the pass, as the
        // next request would likely fail too.
        for (const PendingRacePurchase& purchase : std::vector(Data().PendingPurchases)) {
            // Another coroutine is sending this one and will settle it.
            if (std::ranges::find(_purchasesInFlight, purchase.PurchaseId) != _purchasesInFlight.end()) continue;
            const RaceFunctionResult result = co_await SendPurchaseAsync(purchase.PurchaseId, false);
            if (result.IsTransient) {
                stopped = true;
                break;
            }
        }
        const int64_t now = UnixNowMs() / 1000;
        // The conditional yields a copy, so the sends below may erase from the real queue while
        // this loop runs.
        for (const PendingRaceClaim& claim : stopped ? std::vector<PendingRaceClaim>{} : Data().PendingClaims) {
            // A claim exactly ClaimMaxAge seconds old is still sent. One dated in the future by a
            // clock set back has a negative age and is kept.
            if (now - claim.CreatedAt > ClaimMaxAge) {
                std::erase_if(Data().PendingClaims, [&](const auto& c) { return c.RaceKey == claim.RaceKey; });
                Save();
                continue;
            }
            if (!co_await SendClaimAsync(claim)) {
                stopped = true;
                break;
            }
        }
        for (const PendingRaceRefund& refund : stopped ? std::vector<PendingRaceRefund>{} : Data().PendingRefunds) {
            if (now - refund.CreatedAt > ClaimMaxAge) {
                std::erase_if(Data().PendingRefunds, [&](const auto& r) { return r.RaceKey == refund.RaceKey; });
                Save();
                continue;
            }
            if (!co_await SendRefundAsync(refund)) break;
        }
    } catch (const std::exception& error) {
        Log::Warning("{} The pending claims and purchases failed: {}", LogTag, error.what());
    }
    Save();
    _flushing = false;
}

Task<> RaceProfileService::AfterSpendAsync(const std::string& raceKey) {
    // Without an entry there is nothing to wait for, as with a claim or refund saved by an earlier
    // session.
    if (const CompletionSource<>* found = _spends.Find(raceKey)) {
        const CompletionSource<> spend = *found; // the map may change while it runs
        co_await spend.GetTask();
    }
}

Task<bool> RaceProfileService::SendClaimAsync(PendingRaceClaim claim) {
    co_await AfterSpendAsync(claim.RaceKey);
    const RaceFunctionResult result = co_await CallAsync({{"op", "claim"},
                                                          {"raceKey", claim.RaceKey},
                                                          {"place", claim.Place},
                                                          {"racers", claim.Racers},
                                                          {"trophies", claim.Trophies},
                                                          {"dollars", claim.Dollars}},
                                                         {});
    // False keeps the claim queued and ends the pass of the flush; granted and refused claims both
    // return true.
    if (result.IsTransient) {
        SetPrize(claim.RaceKey, {RacePrizeState::Delayed, {claim.Trophies, claim.Dollars}});
        co_return false;
    }
    // A refusal pays nothing, and neither does a success without a grant.
    const RacePrize grant = result.Ok ? result.Grant.value_or(RacePrize{}) : RacePrize{};
    // Only the answer that takes the claim off the queue pays it, in the same write.
    if (std::erase_if(Data().PendingClaims, [&](const auto& c) { return c.RaceKey == claim.RaceKey; }) > 0) {
        Preferences::Batch batch;
        Save();
        if (grant.Dollars >= 1) _currency->Add(Currency::MpDollar, grant.Dollars, false, CurrencySource::RacePrize);
        batch.Commit();
        // CallAsync raised this before the dollars were added, so listeners need a second signal
        // to see the new balance.
        if (grant.Dollars >= 1) OnChanged.Raise();
    }
    _spends.erase(claim.RaceKey);
    SetPrize(claim.RaceKey, {result.Ok ? RacePrizeState::Granted : RacePrizeState::Refused, grant});
    co_return true;
}

Task<bool> RaceProfileService::SendRefundAsync(PendingRaceRefund refund) {
    // Asking for the refund before the spend has finished could find no ticket to give back.
    co_await AfterSpendAsync(refund.RaceKey);
    const RaceFunctionResult result = co_await CallAsync({{"op", "refund"}, {"raceKey", refund.RaceKey}}, {});
    if (result.IsTransient) co_return false;
    // Refused "no_ticket": no ticket was spent on it, and none is owed.
    if (std::erase_if(Data().PendingRefunds, [&](const auto& r) { return r.RaceKey == refund.RaceKey; }) > 0) Save();
    _spends.erase(refund.RaceKey);
    if (result.Refunded) Log::Info("{} The ticket of {} came back: the race got no result", LogTag, refund.RaceKey);
    co_return true;
}

// --- Purchases

PendingRacePurchase RaceProfileService::QueuePurchase(std::string source, int rubiesPaid, int amount) {
    // Negative rubies become 0 and the amount is at least 1, so a refund cannot take rubies away.
    PendingRacePurchase purchase{NewPurchaseId(), std::move(source), std::max(0, rubiesPaid), std::max(1, amount),
                                 UnixNowMs() / 1000};
    Data().PendingPurchases.push_back(purchase);
    Save();
    return purchase;
}

// One immediate retry is made. If that fails transiently too, the purchase stays queued for the
// next flush, so the caller must not buy again on a transient result.
Task<RaceFunctionResult> RaceProfileService::BuyTicketAsync(std::string source, int rubiesPaid, int amount) {
    const PendingRacePurchase purchase = QueuePurchase(std::move(source), rubiesPaid, amount);
    co_return co_await SendPurchaseAsync(purchase.PurchaseId, true);
}

Task<RaceFunctionResult> RaceProfileService::EarnRvTicketAsync(int amount) {
    // The cooldown and the earned ticket are written together, so neither is kept without the
    // other.
    Preferences::Batch batch;
    StartRvTicketCooldown();
    // The purchase is queued before the request's first wait, inside the batch.
    Task<RaceFunctionResult> bought = BuyTicketAsync(SourceRewardedVideo, 0, amount);
    batch.Commit();
    return bought;
}

Task<std::optional<RaceFunctionResult>> RaceProfileService::BuyTicketForRubiesAsync(int price, int amount) {
    std::optional<PendingRacePurchase> purchase;
    {
        Preferences::Batch batch; // the rubies go and the purchase is kept, or neither
        // None means that the rubies could not be spent and nothing was queued; a purchase that
        // fails later comes back as a result instead.
        if (!_currency->TrySpend(Currency::Rubies, price, CurrencySource::RaceTicket)) co_return std::nullopt;
        purchase = QueuePurchase(SourceRubies, price, amount);
        batch.Commit();
    }
    // The batch has closed with its scope, so it is not held open across the request.
    co_return co_await SendPurchaseAsync(purchase->PurchaseId, true);
}

Task<RaceFunctionResult> RaceProfileService::SendPurchaseAsync(std::string purchaseId, bool retryOnce) {
    // Looks the entry up afresh each time, because a pointer into the vector would not outlive
    // changes to the queue.
    const auto queued = [&]() -> const PendingRacePurchase* {
        for (const auto& p : Data().PendingPurchases)
            if (p.PurchaseId == purchaseId) return &p;
        return nullptr;
    };
    if (!queued()) co_return RaceFunctionResult::Failed("unknown purchase", false);
    Json request = {{"op", "buyTicket"}, {"source", queued()->Source}, {"purchaseId", purchaseId}};
    if (queued()->Amount > 0) request["amount"] = queued()->Amount;
    // Keeps a flush from sending the same purchase while this request is waiting.
    _purchasesInFlight.push_back(purchaseId);
    RaceFunctionResult result;
    try {
        result = co_await CallAsync(request, {});
        // The retry repeats the same purchaseId, so both attempts name one purchase.
        if (retryOnce && result.IsTransient) result = co_await CallAsync(request, {});
    } catch (...) {
        std::erase(_purchasesInFlight, purchaseId);
        throw;
    }
    std::erase(_purchasesInFlight, purchaseId);
    if (!result.IsTransient) SettlePurchase(purchaseId, result);
    co_return result;
}

void RaceProfileService::SettlePurchase(const std::string& purchaseId, const RaceFunctionResult& result) {
    auto& queue = Data().PendingPurchases;
    const auto found = std::ranges::find(queue, purchaseId, &PendingRacePurchase::PurchaseId);
    if (found == queue.end()) return; // another answer of this purchase settled it
    // Copied first, since erasing invalidates the iterator and the refund and event below still
    // need the values.
    const PendingRacePurchase purchase = *found;
    queue.erase(found);
    Preferences::Batch batch; // off the queue and refunded, or neither
    Save();
    if (!result.Ok && purchase.Rubies > 0)
        _currency->Add(Currency::Rubies, purchase.Rubies, false, CurrencySource::RaceTicketRefund);
    batch.Commit();
    // An answer without an amount counts as the amount asked for: BoughtAmount 0 with Amount 2
    // raises 2.
    if (result.Ok)
        OnTicketsBought.Raise(purchase.Source,
                              result.BoughtAmount >= 1 ? result.BoughtAmount : std::max(1, purchase.Amount));
}

double RaceProfileService::RvTicketCooldownLeft() const {
    // With a cooldown of 60 seconds and 45,500 ms elapsed, 14,500 ms remain and the result is
    // 14.5. A negative setting counts as no cooldown.
    const int64_t cooldownMs = std::max(0, Tickets().RvCooldownSeconds) * 1000LL;
    const int64_t elapsed = UnixNowMs() - Data().RvTicketAtUnixMs;
    // A clock set back before the last ticket ends the cooldown instead of stretching it.
    if (elapsed < 0) return 0;
    return static_cast<double>(std::max<int64_t>(0, cooldownMs - elapsed)) / 1000;
}

void RaceProfileService::StartRvTicketCooldown() {
    Data().RvTicketAtUnixMs = UnixNowMs();
    Save();
}

// --- Developer operations

Task<RaceFunctionResult> RaceProfileService::DevAddTicketsAsync(int delta, CancellationToken ct) {
    // Changes the count relative to what the player holds, while DevSetAsync passes absolute
    // values.
    return CallAsync({{"op", "devSet"}, {"ticketsDelta", delta}}, ct);
}

Task<RaceFunctionResult> RaceProfileService::DevSetAsync(std::optional<int> tickets, std::optional<int> trophies,
                                                         std::optional<int> dollars, bool reset, CancellationToken ct) {
    Json args = {{"op", "devSet"}};
    // Fields that were not given are left out of the request, so an explicit 0 stays distinct from
    // no value.
    if (reset) args["reset"] = true;
    if (tickets) args["tickets"] = *tickets;
    if (trophies) args["trophies"] = *trophies;
    if (dollars) args["dollars"] = *dollars;
    return CallAsync(std::move(args), ct);
}

Task<RaceFunctionResult> RaceProfileService::DevWinAsync(int trophies, CancellationToken ct) {
    return CallAsync({{"op", "devWin"}, {"trophies", trophies}}, ct);
}

} // namespace Vostrelin
