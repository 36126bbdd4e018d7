/*
 * Turns the player's flights into weekly league metres, and the server's answers into standings,
 * promotion figures and results. A flight adds to the pending totals in the saved record, and a
 * sync carries them to the server in numbered batches. Each joined answer goes through Apply,
 * which stores the snapshot, moves its times to the device's clock and raises the events.
 * Standings are computed per query from that snapshot plus the pending metres, so they stay empty
 * until IsAvailable. One sync runs at a time, and its order matters: a batch is saved before it is
 * sent, and settled before its answer is applied.
 */
#include "game/leagues/WeeklyLeaguesService.h"

#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "game/analytics/AnalyticsService.h"
#include "game/arena/ArenaLeagueSettings.h"
#include "game/config/LenientConfigReader.h"
#include "game/device/time/TimeService.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/race/MultiplayerService.h"
#include "game/rules/LeagueBatch.h"
#include "game/tutorial/FeatureUnlockService.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace Vostrelin {

namespace {

std::string ReasonText(WeeklyLeagueOpenReason reason) {
    switch (reason) {
    case WeeklyLeagueOpenReason::Intro: return "intro";
    case WeeklyLeagueOpenReason::WeekResult: return "week_result";
    case WeeklyLeagueOpenReason::WeekStarted: return "week_started";
    case WeeklyLeagueOpenReason::RecruitEnded: return "recruit_ended";
    case WeeklyLeagueOpenReason::AppStart: return "app_start";
    case WeeklyLeagueOpenReason::LobbyReturn: return "lobby_return";
    case WeeklyLeagueOpenReason::LobbyButton: return "lobby_button";
    }
    // A value outside the enum is reported by its number instead of being lost.
    return std::to_string(static_cast<int>(reason));
}

// An empty name stands in for a missing league, so events and logs can be written with an empty
// configuration.
std::string LeagueName(const std::optional<WeeklyLeagueConfig>& league) {
    return league ? league->Name : std::string();
}

} // namespace

// The base class gets the key with its environment mark, here "WeeklyLeagues.Prod", so another
// environment would not share the saved record.
WeeklyLeaguesService::WeeklyLeaguesService(IRemoteConfigProvider& provider, Lazy<LevelController> levels,
                                           TimeService& time, PopupService& popups, ArenaLeagueSettings& arena,
                                           AnalyticsService& analytics, MultiplayerService& profile,
                                           PlayFabSession& session, Lazy<FeatureUnlockService> features,
                                           RewardService& rewards)
    : RemoteConfigService(WeeklyLeaguesEnvironment::PrefsKey(PrefsKeyBase), "weekly_leagues", provider),
      _levels(levels), _time(time), _popups(popups), _arena(arena), _analytics(analytics), _profile(profile),
      _features(features), _rewards(rewards), _server(session) {}

void WeeklyLeaguesService::LoadRemoteConfig() {
    std::vector<std::string> problems;
    // A document that does not parse leaves the leagues on their defaults rather than stopping the boot.
    _configuration = LenientConfigReader::ReadText<WeeklyLeaguesConfig>(_remoteConfigProvider.GetJson(ConfigKey()),
                                                                        ConfigKey(), problems);
    for (const std::string& problem : problems)
        Log::Error("{} Remote config '{}': {}", LogTag, ConfigKey(), problem);
}

Task<> WeeklyLeaguesService::Initialize(CancellationToken ct) {
    co_await RemoteConfigService::Initialize(ct);
    // Toasts() dereferences this optional unchecked, so a configuration without the section must
    // get a default one here.
    if (!_configuration.Toasts) _configuration.Toasts = WeeklyLeagueToastsConfig();
}

Task<> WeeklyLeaguesService::PostInitialize(CancellationToken) {
    // Tried by hand before subscribing: a feature unlocked earlier would raise no event for this
    // service to hear.
    TryUnlock();
    if (Data().Unlocked && Config().IsEnabled) StartSync();
    _features->OnFeatureUnlocked.Subscribe(this, &WeeklyLeaguesService::HandleFeatureUnlocked);
    _levels->OnPlainDistanceCommitted.Subscribe(this, &WeeklyLeaguesService::HandleFlightDistance);
    _time.OnSecondPassed.Subscribe(this, &WeeklyLeaguesService::HandleSecondPassed);
    _profile.OnIdentityChanged.Subscribe(this, &WeeklyLeaguesService::RequestRefresh);
    _subscribed = true;
    return {};
}

void WeeklyLeaguesService::Dispose() {
    // Without a completed PostInitialize there is nothing to unsubscribe, and the lazy services
    // are left alone.
    if (!_subscribed) return;
    _features->OnFeatureUnlocked.Unsubscribe(this);
    _levels->OnPlainDistanceCommitted.Unsubscribe(this);
    _time.OnSecondPassed.Unsubscribe(this);
    _profile.OnIdentityChanged.Unsubscribe(this);
}

FeatureWidgetState WeeklyLeaguesService::WidgetState() const {
    // An enabled configuration with an empty league list counts as disabled.
    return FeaturePreview::Resolve(Config().IsEnabled && LeagueCount() > 0, Data().Unlocked,
                                   _features->GetPreviewFromLevel(Feature::WeeklyLeagues),
                                   _levels->ProgressLevelIndex());
}

int WeeklyLeaguesService::UnlockDisplayLevel() const {
    return FeaturePreview::DisplayLevel(_features->GetUnlockLevel(Feature::WeeklyLeagues));
}

std::optional<WeeklyLeagueConfig> WeeklyLeaguesService::NextLeague() const {
    // Nothing in the top league, and nothing for an empty list, where the test reads 0 < -1.
    return LeagueIndex() < LeagueCount() - 1 ? GetLeague(LeagueIndex() + 1) : std::nullopt;
}

DateTime WeeklyLeaguesService::Now() const {
    return _time.GetCurrentTimeUtc();
}

TimeSpan WeeklyLeaguesService::TimeLeft() const {
    // WeekEndUtc was moved to the device's clock in Apply, so it may be compared with Now()
    // directly. Once the week is over the result stays at zero.
    return std::max(Data().WeekEndUtc - Now(), TimeSpan::Zero());
}

TimeSpan WeeklyLeaguesService::RecruitLeft() const {
    // Without a snapshot in this run the answer is zero even if the saved end lies ahead, so
    // IsRecruiting() is false until the server has answered.
    if (!IsAvailable()) return TimeSpan::Zero();
    return std::max(Data().RecruitEndUtc - Now(), TimeSpan::Zero());
}

int64_t WeeklyLeaguesService::PlayerMeters() const {
    int64_t meters = 0;
    if (_snapshot)
        for (const WeeklyLeagueSnapshotRow& row : _snapshot->Rows)
            if (row.IsPlayer) meters = row.Meters;
    // Metres of a batch under way are still part of PendingMeters until it is settled, so the
    // total does not dip while a call runs.
    return meters + Data().PendingMeters;
}

std::optional<WeeklyLeagueConfig> WeeklyLeaguesService::GetLeague(int index) const {
    if (index < 0 || index >= LeagueCount()) return std::nullopt;
    return Config().Leagues[static_cast<size_t>(index)].value_or(WeeklyLeagueConfig{});
}

int WeeklyLeaguesService::ClampLeague(int index) const {
    // The empty list needs its own case: std::clamp with an upper bound of -1 below the lower
    // bound of 0 is undefined.
    return LeagueCount() == 0 ? 0 : std::clamp(index, 0, LeagueCount() - 1);
}

// Unlocking

void WeeklyLeaguesService::TryUnlock() {
    if (!Data().Unlocked && Config().IsEnabled && LeagueCount() > 0 &&
        _features->IsFeatureUnlocked(Feature::WeeklyLeagues))
        Unlock();
}

void WeeklyLeaguesService::HandleFeatureUnlocked(Feature feature) {
    if (feature == Feature::WeeklyLeagues) TryUnlock();
}

void WeeklyLeaguesService::Unlock() {
    // The record is filled and saved before the events are raised, so listeners already read the
    // unlocked state. The sync that fetches the group starts last.
    Data().Unlocked = true;
    Data().LeagueIndex = 0;
    Data().HighestLeagueIndex = 0;
    Log::Info("{} Unlocked", LogTag);
    SendEvent("weekly_league_unlocked");
    Save();
    Changed.Raise();
    Unlocked.Raise();
    StartSync();
}

// Counting flights

int64_t WeeklyLeaguesService::CountedMeters(uint64_t plainDistance, float& multiplier) const {
    // The bonus applies when the plain distance reaches the current level's target; without a
    // level the multiplier stays 1.
    multiplier = 1;
    if (const Ref<LevelHolder> level = _levels->CurrentLevel();
        level && plainDistance >= static_cast<uint64_t>(level->Config().TargetDistance()))
        multiplier = std::max(1.0f, Config().LevelCompleteMultiplier);
    // The configuration may name any multiplier: what no league holds would not fit the count.
    return static_cast<int64_t>(std::nearbyint(
        std::min(static_cast<double>(plainDistance) * multiplier, static_cast<double>(MaxLeagueMeters))));
}

std::optional<std::string_view> WeeklyLeaguesService::SkipReason() const {
    // The first match wins, so the order decides which reason is logged. Nothing means that the
    // flight counts.
    if (!Config().IsEnabled) return "leagues disabled in remote config";
    if (!Data().Unlocked) return "leagues not unlocked yet";
    // A failed state call clears _notJoined, so an unreachable server does not stop flights from
    // counting; only a clear "not joined" without a join request does.
    if (AwaitsJoin()) return "not joined to a group yet";
    if (IsRecruiting()) return "group is still recruiting";
    if (_levels->IsTournamentLevel() || _levels->IsMultiplayerLevel() || _levels->IsVisitingPassedCity())
        return "this city does not count (replayed passed city, tournament or race)";
    return std::nullopt;
}

void WeeklyLeaguesService::HandleFlightDistance(uint64_t plainDistance) {
    if (plainDistance == 0) return;
    float multiplier = 1;
    const int64_t counted = CountedMeters(plainDistance, multiplier);
    // The metres are worked out before this check because the log needs the multiplier: only a
    // completed level with a bonus leaves a trace when skipped.
    if (const auto reason = SkipReason()) {
        if (multiplier > 1) Log::Info("{} Level complete toast skipped: {}", LogTag, *reason);
        return;
    }
    // Both totals are saved before any call, so a flight survives a kill or a lost connection and
    // goes out with a later sync.
    Data().PendingMeters = std::min(Data().PendingMeters + counted, MaxLeagueMeters);
    ++Data().PendingFlights;
    Save();
    Changed.Raise();
    FlightCounted.Raise(counted);
    if (multiplier > 1) LevelCompleteCounted.Raise(static_cast<int64_t>(plainDistance), counted, multiplier);
    // If a sync is already running this start does nothing; its batch loop reads the pending
    // totals again on each pass, and the second tick retries whatever remains.
    StartSync();
}

// Syncing

void WeeklyLeaguesService::HandleSecondPassed() {
    // The end of recruiting is found by comparing with the previous tick. _recruiting starts as
    // false, so an end that passed while the game was closed raises no event here.
    const bool recruiting = IsRecruiting();
    if (_recruiting && !recruiting) {
        MarkRecruitWaited(true);
        RecruitEnded.Raise();
        // The rows in hand were taken while rivals still came: the group as it stands now is the server's.
        RequestRefresh();
    }
    // Updated before the early return below, so the comparison stays right while a sync is
    // running.
    _recruiting = recruiting;
    if (!Config().IsEnabled || !Data().Unlocked || _syncing || AwaitsJoin()) return;
    // The first matching case wins. Having no snapshot, or work still owed to the server, gives 30
    // s even after the week's end; then come 10 s after the end, 5 s while recruiting and 300 s
    // otherwise.
    const double interval = !_snapshot || Data().PendingFlights > 0 || Data().InFlightSeq > 0 || RecoveryPending()
                                ? ServerRetrySeconds
                            : Now() >= Data().WeekEndUtc ? WeekEndRetrySeconds
                            : recruiting                 ? RecruitRetrySeconds
                                                         : ServerRefreshSeconds;
    // _syncedAt starts at minus infinity, so the first tick that gets this far syncs at once.
    if (Time::RealtimeSinceStartup() - _syncedAt >= interval) StartSync();
}

void WeeklyLeaguesService::RequestRefresh() {
    if (!Config().IsEnabled || !Data().Unlocked) return;
    // The running sync may already have sent the old nickname or join flag, so one more run
    // follows it. Several requests during one sync collapse into that single run.
    if (_syncing)
        _syncAgain = true;
    else
        StartSync();
}

Task<> WeeklyLeaguesService::SyncAsync() {
    // Sets the flag and tests its old value in one step, so a second caller leaves without
    // touching the running sync.
    if (std::exchange(_syncing, true)) co_return;
    // Settled() hands a failure back as a value, so the flag below is cleared even then; otherwise
    // no later sync could start.
    const auto run = co_await SyncStepsAsync().Settled();
    if (run.Failed()) Log::Exception(run.Error());
    _syncing = false;
    // _syncing must be false by now, or the new run would return at once.
    if (std::exchange(_syncAgain, false)) StartSync();
}

Task<> WeeklyLeaguesService::SyncStepsAsync() {
    // The answer to an add brings a full snapshot, so the state call is spared when flights wait
    // and a snapshot is in hand. An unsettled batch forbids this: only the state's seq tells what
    // became of it.
    const bool skipState = _snapshot && Data().InFlightSeq <= 0 && Data().PendingFlights != 0;
    if (!skipState) {
        const std::optional<WeeklyLeagueSnapshot> state =
            co_await _server.StateAsync(Data().JoinRequested, _profile.Nickname(), _profile.IconIndex());
        // Set on a failure too, so the retry interval runs from the last attempt.
        _syncedAt = Time::RealtimeSinceStartup();
        if (!state) {
            // A failed call says nothing about membership, so the old verdict is dropped and
            // polling goes on.
            _notJoined = false;
            co_return;
        }
        _notJoined = !state->Joined;
        if (!state->Joined) co_return;
        if (Data().InFlightSeq >= 1) {
            // The answer to the last batch was lost: the server's seq tells whether it was counted.
            if (state->Seq >= Data().InFlightSeq) SettleSent(Data().InFlightMeters, Data().InFlightFlights);
            ClearInFlight();
        }
        // Applied after settling: the player's row already holds the counted metres, and the
        // standings would add them a second time.
        Apply(*state);
    }
    // The totals are read anew on each pass, so flights that landed during a call go out in the
    // same sync.
    while (Data().PendingFlights >= 1 && Data().PendingMeters > 0) {
        // A game that was away long may hold more than the server takes at once: the rest goes in the next batch.
        const LeagueBatch::Batch batch = LeagueBatch::Next(Data().PendingMeters, Data().PendingFlights);
        Data().InFlightMeters = batch.Meters;
        Data().InFlightFlights = batch.Flights;
        // The number advances by the flights in the batch, from the highest seq the server has
        // reported.
        Data().InFlightSeq = Data().ServerSeq + Data().InFlightFlights;
        // Saved before the call: if the game is killed while waiting, the next run still knows
        // which seq to ask about.
        Save();
        const std::optional<WeeklyLeagueSnapshot> added =
            co_await _server.AddAsync(Data().InFlightMeters, Data().InFlightSeq);
        _syncedAt = Time::RealtimeSinceStartup();
        // The in-flight fields are left set on purpose, so the next sync asks for the state first
        // and settles this batch by its seq.
        if (!added || !added->Joined) co_return;
        SettleSent(Data().InFlightMeters, Data().InFlightFlights);
        ClearInFlight();
        // This also raises ServerSeq, from which the next batch takes its number.
        Apply(*added);
    }
    // Reached when either total has run out; a leftover of the other is dropped, as flights
    // without metres would hold the polling at the retry interval.
    Data().PendingFlights = 0;
    Data().PendingMeters = 0;
    if (RecoveryPending()) co_await RecoverClaimAsync();
}

void WeeklyLeaguesService::SettleSent(int64_t meters, int flights) {
    // Subtracts instead of clearing, as a flight may land during the call: with 800 m in 2 flights
    // pending and 500 m in 1 sent, 300 m in 1 flight remain. Saving is left to ClearInFlight,
    // which the callers run next.
    Data().PendingMeters = std::max<int64_t>(0, Data().PendingMeters - meters);
    Data().PendingFlights = std::max(0, Data().PendingFlights - flights);
}

void WeeklyLeaguesService::ClearInFlight() {
    Data().InFlightSeq = 0;
    Data().InFlightMeters = 0;
    Data().InFlightFlights = 0;
    Save();
}

void WeeklyLeaguesService::Apply(const WeeklyLeagueSnapshot& snapshot) {
    const bool first = !_snapshot;
    _snapshot = snapshot;
    // Server times are shifted to the device's clock. If the server says 12:05 and the device
    // 12:00, an end at 18:00 is stored as 17:55, and both sides see 5 h 55 min left.
    const TimeSpan offset = snapshot.ServerNowUtc - Now();
    WeeklyLeaguesData& data = Data();
    // An answer with a lower seq must not pull the number back, since the next batch is numbered
    // from it.
    data.ServerSeq = std::max(data.ServerSeq, snapshot.Seq);
    data.LeagueIndex = snapshot.LeagueIndex;
    data.HighestLeagueIndex = snapshot.HighestLeagueIndex;
    data.GroupSize = snapshot.GroupSize;
    data.WeekStartUtc = snapshot.WeekStartUtc - offset;
    data.WeekEndUtc = snapshot.WeekEndUtc - offset;
    data.RecruitEndUtc = snapshot.RecruitEndUtc - offset;
    if (snapshot.WeekNumber != data.WeekNumber) {
        // Only a change from a known week counts as a new start: going from 0 to 5 leaves this
        // false, from 5 to 6 sets it.
        data.WeekStartPending = data.WeekNumber > 0;
        data.WeekNumber = snapshot.WeekNumber;
        // Seen places are keyed by seat, and seats of the past week say nothing about this week's
        // rivals.
        data.SeenPlaces.clear();
        Log::Info("{} Week {} in {} ({} places), ends {}", LogTag, data.WeekNumber, LeagueName(CurrentLeague()),
                  data.GroupSize, data.WeekEndUtc.ToString("u"));
        const auto player = std::ranges::find_if(snapshot.Rows, &WeeklyLeagueSnapshotRow::IsPlayer);
        // The 1-based position in the server's own row order, or 0 if the player has no row.
        const auto position = player == snapshot.Rows.end() ? 0 : player - snapshot.Rows.begin() + 1;
        SendEvent("weekly_league_iteration_started", {{"league", LeagueName(CurrentLeague())},
                                                      {"league_index", static_cast<int64_t>(LeagueIndex() + 1)},
                                                      {"position", static_cast<int64_t>(position)}});
        SendEvent("weekly_league_group_joined",
                  {{"group_id", snapshot.GroupId.value_or("")},
                   {"league", LeagueName(CurrentLeague())},
                   {"league_index", static_cast<int64_t>(LeagueIndex() + 1)},
                   {"week", static_cast<int64_t>(data.WeekNumber)},
                   {"group_size", static_cast<int64_t>(data.GroupSize)},
                   {"players", static_cast<int64_t>(snapshot.Rows.size())},
                   {"humans",
                    static_cast<int64_t>(std::ranges::count(snapshot.Rows, false, &WeeklyLeagueSnapshotRow::IsBot))}});
    }
    std::vector<WeeklyLeagueServerResult> results = snapshot.Results;
    // Ascending order lets each new week pass the test below once: with LastResultWeek 4 and
    // results 6 and 5, week 5 is reported, then 6. The other way round, 6 would hide 5.
    std::ranges::stable_sort(results, {}, &WeeklyLeagueServerResult::Week);
    bool finished = false;
    for (const WeeklyLeagueServerResult& result : results)
        if (result.Week > data.LastResultWeek) {
            data.LastResultWeek = result.Week;
            SendFinished(result);
            finished = true;
        }
    if (_recovered) {
        // The server has marked that week claimed already, so only this record still owes its reward: it goes first.
        data.PendingResult = _recovered;
    } else if (!results.empty()) {
        // The oldest result is offered first. A record already pending for that week is kept as
        // saved, not mapped anew.
        if (!data.PendingResult || data.PendingResult->WeekNumber != results.front().Week)
            data.PendingResult = MapResult(results.front());
    } else {
        // The server lists no results, so a saved one is no longer pending.
        data.PendingResult.reset();
    }
    // Saved before the events, so listeners see a complete record.
    Save();
    // Raised here as well as in Unlock(), because IsAvailable() can only turn true with the first
    // snapshot.
    if (first) Unlocked.Raise();
    if (finished) WeekFinished.Raise();
    Changed.Raise();
}

// Standings

std::vector<WeeklyLeagueParticipant> WeeklyLeaguesService::GetStandings() const {
    std::vector<WeeklyLeagueParticipant> standings;
    if (!IsAvailable()) return standings;
    const std::vector<std::string>& botNames = _arena.BotNicknames();
    // No name sits twice at one table: a bot whose pick lands on a name already there takes the next free one.
    std::set<std::string> seated;
    // People are seated before any bot, so a bot gives way to a player's name wherever its row
    // stands.
    for (const WeeklyLeagueSnapshotRow& row : _snapshot->Rows)
        if (!row.IsBot) seated.insert(row.Nickname.value_or(""));
    for (const WeeklyLeagueSnapshotRow& row : _snapshot->Rows) {
        WeeklyLeagueParticipant participant{.Id = row.IsPlayer ? WeeklyLeagueParticipant::PlayerId : row.Seat};
        if (row.IsBot) {
            const int count = static_cast<int>(botNames.size());
            if (count == 0) {
                participant.Nickname = fmt::format("Guest_{:05}", row.Pick);
            } else {
                // Brings a negative pick into range too: with 10 names, -3 gives 7.
                const int first = ((row.Pick % count) + count) % count;
                int pick = first;
                // The walk wraps round the list, and the step limit ends it even when all names
                // are taken.
                for (int step = 1; step < count && seated.contains(botNames[static_cast<size_t>(pick)]); ++step)
                    pick = (first + step) % count;
                participant.Nickname = botNames[static_cast<size_t>(pick)];
            }
            seated.insert(participant.Nickname);
        } else {
            participant.Nickname = row.Nickname.value_or("");
        }
        participant.AvatarIndex = row.IsBot ? row.Avatar : row.Icon;
        // Unsent metres show at once in the player's own row; the server's rows do not hold them
        // yet.
        participant.Meters = row.Meters + (row.IsPlayer ? Data().PendingMeters : 0);
        standings.push_back(std::move(participant));
    }
    // On equal metres the player comes first; other ties keep the server's row order, as the sort
    // is stable.
    std::ranges::stable_sort(standings, [](const WeeklyLeagueParticipant& a, const WeeklyLeagueParticipant& b) {
        if (a.Meters != b.Meters) return a.Meters > b.Meters;
        return a.IsPlayer() && !b.IsPlayer();
    });
    const size_t count = standings.size();
    // Walked from the bottom so that ties can copy the row beneath: 500, 300, 300, 100 gives Below
    // 3, 1, 1, 0.
    for (size_t i = count; i-- > 0;)
        standings[i].Below = i + 1 == count                                   ? 0
                             : standings[i].Meters != standings[i + 1].Meters ? static_cast<int>(count - i - 1)
                                                                              : standings[i + 1].Below;
    for (size_t i = 0; i < count; ++i) {
        // The same four rows get places 1, 2, 2, 3.
        standings[i].Place =
            i == 0 ? 1 : standings[i - 1].Place + (standings[i].Meters != standings[i - 1].Meters ? 1 : 0);
        if (const auto seen = Data().SeenPlaces.find(standings[i].Id); seen != Data().SeenPlaces.end())
            standings[i].PlaceChange = seen->second - standings[i].Place;
    }
    return standings;
}

int WeeklyLeaguesService::GetPlayerPlace() const {
    for (const WeeklyLeagueParticipant& participant : GetStandings())
        if (participant.IsPlayer()) return participant.Place;
    // Zero means no standings or no row for the player; real places start at 1.
    return 0;
}

std::optional<int64_t> WeeklyLeaguesService::GetMetersToPromotion() const {
    const std::optional<WeeklyLeagueConfig> league = CurrentLeague();
    // Nothing means that promotion does not apply here, while 0 below means that it is already
    // reached.
    if (!IsAvailable() || !league || !league->HasPromotion() || LeagueIndex() >= LeagueCount() - 1) return std::nullopt;
    const std::vector<WeeklyLeagueParticipant> standings = GetStandings();
    const auto player = std::ranges::find_if(standings, &WeeklyLeagueParticipant::IsPlayer);
    if (player == standings.end()) return std::nullopt;
    if (league->PromotionGuaranteed || player->Place <= league->PromotionPlaces) return 0;
    // Rows run from most to fewest metres, so the last match is the lowest promoted one. With 500,
    // 300, 300, 100 and 2 promotion places, a player at 100 needs 200: drawing level is enough, as
    // equal metres share a place.
    int64_t lastPromoted = -1;
    for (const WeeklyLeagueParticipant& participant : standings)
        if (participant.Place <= league->PromotionPlaces) lastPromoted = participant.Meters;
    return lastPromoted < 0 ? 0 : std::max<int64_t>(0, lastPromoted - player->Meters);
}

std::optional<int> WeeklyLeaguesService::GetPlacesToPromotion() const {
    const std::optional<WeeklyLeagueConfig> league = CurrentLeague();
    if (!IsAvailable() || !league || !league->HasPromotion() || LeagueIndex() >= LeagueCount() - 1) return std::nullopt;
    if (league->PromotionGuaranteed) return 0;
    // At place 7 with 5 promotion places the answer is 2. A player without a row has place 0 and
    // so gets 0.
    return std::max(0, GetPlayerPlace() - league->PromotionPlaces);
}

bool WeeklyLeaguesService::IsInDemotionZone() const {
    // The first league has none beneath it to fall to.
    if (!IsAvailable() || LeagueIndex() == 0) return false;
    const std::vector<WeeklyLeagueParticipant> standings = GetStandings();
    const auto player = std::ranges::find_if(standings, &WeeklyLeagueParticipant::IsPlayer);
    const std::optional<WeeklyLeagueConfig> league = CurrentLeague();
    // Judged by how many stand below, not by place, so participants with equal metres share the
    // same fate.
    return player != standings.end() && league && league->IsDemoted(player->Below);
}

void WeeklyLeaguesService::MarkStandingsSeen() {
    if (!IsAvailable()) return;
    Data().SeenPlaces.clear();
    // These places become the baseline from which GetStandings derives PlaceChange.
    for (const WeeklyLeagueParticipant& participant : GetStandings())
        Data().SeenPlaces[participant.Id] = participant.Place;
    Save();
}

void WeeklyLeaguesService::MarkIntroShown() {
    if (Data().IntroShown) return;
    Data().IntroShown = true;
    Save();
    Changed.Raise();
}

void WeeklyLeaguesService::MarkRecruitWaited(bool waited) {
    // Keeps the week's number, not a bare flag, so the mark can be tied to one week; 0 clears it.
    Data().RecruitWaitWeek = waited ? Data().WeekNumber : 0;
    Save();
}

Task<bool> WeeklyLeaguesService::JoinAsync(CancellationToken ct) {
    if (!IsUnlocked()) co_return false;
    if (!Data().JoinRequested) {
        // The wish is saved first, so syncs after a timeout or a restart still ask to join. It
        // also ends AwaitsJoin(), which would otherwise keep the second tick from polling.
        Data().JoinRequested = true;
        Save();
    }
    RequestRefresh();
    const double until = Time::RealtimeSinceStartup() + JoinWaitSeconds;
    // A snapshot already in hand ends the wait at once; a timeout returns false but does not
    // withdraw the request.
    while (!_snapshot && Time::RealtimeSinceStartup() < until)
        co_await NextFrame(ct);
    co_return _snapshot.has_value();
}

void WeeklyLeaguesService::SendEvent(std::string eventName, AnalyticsParams parameters) {
    // A caller's own iteration_id wins, for events about a week other than the current one.
    if (!parameters.contains("iteration_id")) parameters["iteration_id"] = static_cast<int64_t>(Data().WeekNumber);
    _analytics.TrySendEvent(std::move(eventName), std::move(parameters));
}

void WeeklyLeaguesService::SendPopupOpened(WeeklyLeagueOpenReason reason) {
    SendEvent("weekly_league_popup_opened", {{"league", LeagueName(CurrentLeague())},
                                             {"position", static_cast<int64_t>(GetPlayerPlace())},
                                             {"source", ReasonText(reason)}});
}

// Developer hooks

void WeeklyLeaguesService::DevServer(Json args) {
    DevServerAsync(std::move(args), false).Forget();
}

Task<> WeeklyLeaguesService::DevServerAsync(Json args, bool reset) {
    const std::optional<WeeklyLeagueSnapshot> answer = co_await _server.DevAsync(std::move(args));
    // The local record is wiped only after the server has answered, so a failed call leaves it as
    // it was.
    if (reset && answer) {
        Data() = WeeklyLeaguesData();
        Save();
        _snapshot.reset();
        _recovered.reset();
        // Runs after the old snapshot is gone, as unlocking starts a sync that must begin from an
        // empty state.
        TryUnlock();
        Changed.Raise();
    } else if (answer && answer->Joined) {
        Apply(*answer);
    }
}

void WeeklyLeaguesService::DevUnlock() {
    // Unlike TryUnlock, this does not ask whether the player has reached the feature.
    if (!Data().Unlocked && Config().IsEnabled && LeagueCount() > 0) Unlock();
}

void WeeklyLeaguesService::DevAddMeters(int64_t meters) {
    DevUnlock();
    // Right after a first unlock there is no snapshot yet, so the request is dropped until the
    // server has answered.
    if (IsAvailable()) DevServer({{"op", "dev_meters"}, {"meters", meters}});
}

void WeeklyLeaguesService::DevSetLeague(int index) {
    DevUnlock();
    if (IsAvailable()) DevServer({{"op", "dev_league"}, {"league", ClampLeague(index)}});
}

void WeeklyLeaguesService::DevGoTop() {
    if (!IsAvailable()) return;
    const std::vector<WeeklyLeagueParticipant> standings = GetStandings();
    // Aims 1000 m past the leader: with a leader at 5000 and the player at 3200, the target is
    // 6000 and 2800 m are added.
    const int64_t target = standings.empty() ? 1000 : standings.front().Meters + 1000;
    DevAddMeters(std::max<int64_t>(1000, target - PlayerMeters()));
}

void WeeklyLeaguesService::DevResetIntro() {
    Data().IntroShown = false;
    Save();
    Changed.Raise();
}

void WeeklyLeaguesService::DevSkipDay() {
    if (IsAvailable()) DevServer({{"op", "dev_shift"}, {"hours", 24}});
}

void WeeklyLeaguesService::DevRestartGroup() {
    if (IsAvailable()) DevServer({{"op", "dev_restart_group"}});
}

void WeeklyLeaguesService::DevEndRecruit() {
    // The extra 0.001 h, 3.6 s, carries the shift just past the end of recruiting.
    if (IsRecruiting()) DevServer({{"op", "dev_shift"}, {"hours", RecruitLeft().TotalHours() + 0.001}});
}

void WeeklyLeaguesService::DevReset() {
    DevServerAsync({{"op", "dev_reset"}}, true).Forget();
}

std::string WeeklyLeaguesService::DevDescribe() const {
    std::string text =
        fmt::format("Server {}, sync {}, unsent {} m / {} flights, seq {}\n", WeeklyLeaguesServer::FunctionName,
                    _syncing ? "running" : "idle", Data().PendingMeters, Data().PendingFlights, Data().ServerSeq);
    if (!IsAvailable()) {
        const char* state = !Config().IsEnabled ? "disabled" : Data().Unlocked ? "waiting for the server" : "locked";
        return text + fmt::format("Weekly leagues: {}, unlock: feature_unlock WeeklyLeagues", state);
    }
    const int64_t left = static_cast<int64_t>(TimeLeft().TotalSeconds());
    // Days, then hours, minutes and seconds: 90061 s prints as 1.01:01:01.
    text += fmt::format("League {}/{} {}, week {}, left {}.{:02}:{:02}:{:02}\n", LeagueIndex() + 1, LeagueCount(),
                        LeagueName(CurrentLeague()), Data().WeekNumber, left / 86400, left / 3600 % 24, left / 60 % 60,
                        left % 60);
    const std::optional<int64_t> toPromotion = GetMetersToPromotion();
    text += fmt::format("Metres {}, place {}/{}, to promotion {}\n", PlayerMeters(), GetPlayerPlace(), Data().GroupSize,
                        toPromotion ? std::to_string(*toPromotion) : "-");
    // League indices count from 0 and are printed from 1.
    if (const auto& result = Data().PendingResult)
        return text + fmt::format("Result: place {} in league {} -> {}, rewards {}", result->Place,
                                  result->LeagueIndex + 1, result->NewLeagueIndex + 1, result->Rewards.size());
    return text + "Result: none";
}

} // namespace Vostrelin
