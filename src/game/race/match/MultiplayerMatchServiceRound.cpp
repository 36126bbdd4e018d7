// A round from the room's start to Go, and the three loops that run it: countdown, race clock and silence watch.

#include "engine/core/Runtime.h"
#include "game/flight/SlingshotController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/MultiplayerMode.h"
#include "game/race/MultiplayerService.h"
#include "game/race/bots/RaceBots.h"
#include "game/race/ghosts/MultiplayerGhost.h"
#include "game/race/match/AppPauseWatcher.h"
#include "game/race/match/GiantSync.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/race/match/RaceStartLine.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/ui/MultiplayerHud.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/race/ui/RacePlayScreen.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

class LaunchState;

namespace {

std::string TypeName(const std::optional<Type>& type) {
    return type ? std::string(type->Name()) : std::string("none");
}

} // namespace

// --- Round start

void MultiplayerMatchService::HandleRoundStarting(const RoundStart& start) {
    // A new round can start while the last one is still on screen. The visuals go first, because
    // clearing them needs the ghosts held in _players, which ResetRound empties.
    if (_phase != MatchPhase::Idle) ClearRoundVisuals();
    ResetRound();
    _start = start;
    // The start and the token source are set after ResetRound, which clears both. The loops of
    // this round all take their tokens from this source.
    _roundCts.emplace();
    _silenceTimeoutSeconds = Looks().SilenceTimeoutSeconds();
    WatchPause();
    SubscribeBots();

    const double now = Time::RealtimeSinceStartup();
    const std::vector<BotSeat>& bots = _room.Bots();
    _localSeat = {};
    if (!_room.TryGetSeat(LocalId(), _localSeat)) _localSeat = {};
    const std::string local = LocalId();
    // Slots number the other racers only and later pick the ghost colours. With A, us, an empty id
    // and B, A gets 0 and B gets 1.
    int32_t slot = 0;
    for (const std::string& id : start.Players) {
        if (id.empty() || id == local) continue;
        auto player = std::make_unique<Player>();
        player->Id = id;
        player->LastMessageAt = now;
        player->Slot = slot++;
        if (_room.TryGetSeat(id, player->Seat)) {
            player->Nickname = player->Seat.Nickname;
            player->HasSeat = true;
        } else {
            // A racer without a seat still takes part, under a stock nickname and with no look of
            // their own.
            player->Seat = {};
            player->Nickname = NoSeatNickname;
        }
        for (size_t index = 0; index < bots.size(); ++index)
            if (bots[index].Id == id) {
                player->IsBot = true;
                player->BotIndex = static_cast<int32_t>(index);
                player->BotSeed = bots[index].Seed;
            }
        // Each id keeps one entry: a repeated id replaces the earlier player in its place. The
        // slot number is used up all the same, so A, A, B leaves A with 1 and B with 2.
        const auto same = std::ranges::find_if(_players, [&](const auto& p) { return p->Id == id; });
        if (same != _players.end())
            *same = std::move(player);
        else
            _players.push_back(std::move(player));
    }

    Log::Info("{} Race {}: {} players in {}, cards {}, wings {}, {}s", LogTag, start.RoundId, start.Players.size(),
              MultiplayerSettings::LocationName(start.City), start.PigLevel, start.Wings, start.RaceMaxSeconds);
    SetPhase(MatchPhase::Loading);
    LoadRoundAsync(RoundToken()).Forget();
}

// Takes down what the round put on screen and into the level. Round data is left to ResetRound,
// which has to come after it.
void MultiplayerMatchService::ClearRoundVisuals() {
    SetRecordAlone(false, 0);
    _giantSync->End();
    HideRacePlay();
    SetGiantRacers(false);
    for (const auto& player : _players) {
        if (player->Ghost) player->Ghost->GetNode().Destroy();
        player->Ghost = nullptr;
    }
    if (_hud) {
        _hud->ShowCountdown("");
        _hud->HideIndicators();
        _hud->SetStatus(std::nullopt);
        _hud->SetVisible(false);
    }
    UnlockJoystick();
    UnsubscribeLocalPig();
    if (RaceBots* bots = Bots()) bots->DespawnAll();
    if (_startLine) _startLine->End();
    if (const Ref<SlingshotController> slingshot = _level.CurrentSlingshot()) {
        slingshot->SetRopeEnabled(true);
        slingshot->ResetToRest();
    }
}

// Returns the round's fields to their starting values but leaves the phase alone, so each caller
// sets that itself.
void MultiplayerMatchService::ResetRound() {
    // Cancelling comes before the source is dropped, since it is how the running loops learn that
    // their round is over.
    if (_roundCts) _roundCts->Cancel();
    _roundCts.reset();
    _players.clear();
    _botPoseNextAt.clear();
    if (RaceBots* bots = Bots()) bots->DespawnAll();
    _start.reset();
    _pendingResults.reset();
    // ApplyGo ignores a Go while _hasClock is set, so a flag left over from the last round would
    // keep the next one from starting.
    _hasClock = _goSent = _resultsApplied = _cloudsShown = false;
    _localFlying = _localStruck = _localFinished = _aloneInRace = false;
    _pendingEndServerMs.reset();
    _targetDistance = _distanceMultiplier = 0;
    _localAttempts = 0;
    _localBest = 0;
    _localBestFlightMs = _localLaunchServerMs = 0;
    _timeIsOverUntil = 0;
    _roomLostReason.reset();
    _countdownWord.clear();
    if (_startLine) _startLine->End();
}

// One watcher serves all rounds; creating it again would subscribe HandlePause twice.
void MultiplayerMatchService::WatchPause() {
    if (_pauseWatcher) return;
    _pauseWatcher = AppPauseWatcher::Create();
    _pauseWatcher->OnPause.Subscribe(this, &MultiplayerMatchService::HandlePause);
}

// --- Loading

Task<> MultiplayerMatchService::LoadRoundAsync(CancellationToken ct) {
    // A copy, because ResetRound may clear _start during any of the waits below.
    const RoundStart start = *_start;
    try {
        co_await _ui->CloseRoomAsync();
        // The token is checked after each wait that does not take it, so a cancelled round does
        // not go on to change the mode or the level of the next one.
        ct.ThrowIfCancelled();
        co_await EnsureCloudsShownAsync();
        ct.ThrowIfCancelled();
        _mode.Enter(start.City, start.PigLevel, start.PlacementSeed, Looks().RaceWingsAt(start.City, start.Wings));
        co_await WaitWhile([this] { return StateMachine().IsTransitioning() || StateMachine().TargetStateType(); }, ct);
        co_await _level.LoadLevel().WithCancellation(ct);
        ct.ThrowIfCancelled();

        const Ref<LevelHolder> level = _level.CurrentLevel();
        SetGiantRacers(true);
        // Without a level the giants are an empty list and both distances are 0.
        _giantSync->Begin(level ? level->Giants() : std::vector<Ref<Giant>>{}, start.RoundId, IsHost());
        _targetDistance = level ? level->Config().TargetDistance() : 0.0f;
        _distanceMultiplier = level ? level->Config().DistanceMultiplier() : 0.0f;

        co_await GoToSlingshotAsync(ct);

        // The start line has to be laid out before the ghosts are made, because CreateGhosts asks
        // it for each racer's resting offset.
        StartLine().Begin(start.Players, LocalId(), start.PlacementSeed);
        CreateGhosts();
        co_await CloseCloudsAsync();

        EnsureHud();
        if (_hud) {
            _hud->SetVisible(true);
            _hud->SetStatus(std::string(WaitingStatus));
        }
        ShowRacePlay();
        SubscribeLocalPig();
        // This phase must be set before the checks below: EndAlone and HostStartWhenLoadedAsync
        // act only in it, and from now on ApplyGo starts the round by itself.
        SetPhase(MatchPhase::WaitingForPlayers);
        if (_aloneInRace) {
            EndAlone();
            co_return;
        }
        if (IsHost()) SpawnBots();
        _network.Send(MultiplayerMessages::Loaded(start.RoundId), true);
        // Go may have arrived while this device was loading. ApplyGo then stored the clock and
        // left the start to this line, and the countdown joins at the current time.
        if (_hasClock)
            StartRound();
        else if (IsHost())
            HostStartWhenLoadedAsync(ct).Forget();
    } catch (const Cancelled&) {
        // A wait that another flow cut short, while the round still stands, is a failure like any other.
        if (!ct.IsCancelled() && !Runtime::Current().IsShuttingDown()) {
            Log::Warning("{} The race's loading was cut short", LogTag);
            _room.LeaveAsync(std::string(StartFailedReason)).Forget();
        }
    } catch (const std::exception& error) {
        // After a cancel the error belongs to a round that has already been given up, and leaving
        // the room for it would hurt the next one.
        if (ct.IsCancelled()) co_return;
        Log::Warning("{} The race could not start: {}", LogTag, error.what());
        _room.LeaveAsync(std::string(StartFailedReason)).Forget();
    }
}

Task<> MultiplayerMatchService::GoToSlingshotAsync(CancellationToken ct) {
    _level.ResetFail();
    co_await NextFrame(ct);
    EnableSlingshotRope();
    const auto busy = [this] { return StateMachine().IsTransitioning() || StateMachine().TargetStateType(); };
    co_await WaitWhile(busy, ct);
    // Settled keeps a change that was cancelled apart from one that failed: the first is waited
    // out, the second is thrown on.
    const Outcome<> changed = co_await StateMachine().ChangeStateAsync<LaunchState>().Settled();
    ct.ThrowIfCancelled();
    // A newer change that took over this one (another return to the slingshot) is judged by where it ends.
    if (changed.WasCancelled())
        co_await WaitWhile(busy, ct);
    else
        changed.Rethrow();
    // Whatever way the change went, only the state it ended in counts. The exception makes
    // LoadRoundAsync give up the round.
    if (StateMachine().CurrentStateType() != Type::Of<LaunchState>())
        throw std::runtime_error("ChangeStateAsync<LaunchState> did not take effect (still " +
                                 TypeName(StateMachine().CurrentStateType()) + ")");
}

// Waits until all racers still in the race have loaded or the deadline passes, drops the late ones
// and then sends Go.
Task<> MultiplayerMatchService::HostStartWhenLoadedAsync(CancellationToken ct) {
    const double deadline =
        Time::RealtimeSinceStartup() + (_room.IsQuickRace() ? MultiplayerSettings::LoadTimeoutSeconds
                                                            : MultiplayerSettings::FriendsLoadTimeoutSeconds);
    const auto someoneLoading = [this] {
        return std::ranges::any_of(_players, [](const auto& p) { return !p->Left && !p->Loaded; });
    };
    try {
        // The wait also ends when the phase moves on or a clock arrives, so a Go from another host
        // is not followed by one from here.
        while (_phase == MatchPhase::WaitingForPlayers && !_hasClock && Time::RealtimeSinceStartup() < deadline &&
               someoneLoading())
            co_await DelayRealtime(0.2, ct);
    } catch (const Cancelled&) {
        co_return;
    }
    // The host may have moved during the wait, so everything is asked again before anyone is
    // dropped.
    if (_phase != MatchPhase::WaitingForPlayers || _hasClock || _goSent || !IsHost()) co_return;

    std::vector<Player*> laggards;
    for (Player* player : PlayersInMapOrder())
        if (!player->Left && !player->Loaded) laggards.push_back(player);
    if (!laggards.empty()) {
        std::vector<std::string> ids;
        for (const Player* player : laggards)
            ids.push_back(player->Id);
        // The late racers are named to everyone before Go is sent. A device that finds itself on
        // the list sits the round out.
        _network.Send(MultiplayerMessages::Dropped(_start->RoundId, ids), true);
        _room.DropFromRound(ids);
        for (Player* player : laggards) {
            Log::Warning("{} {} did not load in time, the race goes on without them", LogTag, player->Nickname);
            MarkLeft(*player);
        }
    }
    // If the last racer was among the late ones, MarkLeft has already ended the round through
    // EndAlone, and no Go may follow.
    if (_phase != MatchPhase::WaitingForPlayers) co_return;
    _goSent = true;
    // Go lies in the future, which gives the message time to arrive and the countdown time to run
    // on each device.
    const int64_t go = Now() + static_cast<int64_t>(MultiplayerSettings::GoDelaySeconds * 1000);
    _network.Send(MultiplayerMessages::Go(_start->RoundId, go), true);
    ApplyGo(go);
}

// The first Go wins and later ones are ignored. Go at 100000 with a limit of 90 seconds puts the
// end at 190000. An end time that came in before Go was kept aside and is applied here.
void MultiplayerMatchService::ApplyGo(int64_t goServerMs) {
    if (_hasClock || !_start) return;
    _clock = RoundClock(goServerMs, goServerMs + static_cast<int64_t>(_start->RaceMaxSeconds) * 1000);
    if (_pendingEndServerMs) _clock = _clock.EndingBy(*_pendingEndServerMs);
    _pendingEndServerMs.reset();
    _hasClock = true;
    if (IsHost()) _room.PublishRoundEnd(_clock.EndServerMs);
    // While still loading only the clock is stored, and LoadRoundAsync starts the round when it is
    // ready.
    if (_phase == MatchPhase::WaitingForPlayers) StartRound();
}

void MultiplayerMatchService::StartRound() {
    const double now = Time::RealtimeSinceStartup();
    // Time spent waiting for the others must not count as silence, so each timer starts afresh.
    for (const auto& player : _players)
        player->LastMessageAt = now;
    if (_hud) _hud->SetStatus(std::nullopt);
    // The phase comes before the loops, since they stop as soon as the round no longer counts as
    // running. All five share one token, so a single cancel ends them together.
    SetPhase(MatchPhase::Countdown);
    const CancellationToken ct = RoundToken();
    RunCountdownAsync(ct).Forget();
    RunClockAsync(ct).Forget();
    StreamPosesAsync(ct).Forget();
    WatchSilenceAsync(ct).Forget();
    TrackIndicatorsAsync(ct).Forget();
}

// --- Countdown, race clock and silence watch

namespace {

// Takes the negative seconds before Go. A bound belongs to the later word: -3.4 gives READY, -3
// gives 3, -2 gives 2 and -0.2 gives 1.
std::string_view CountdownWord(float secondsSinceGo) {
    if (secondsSinceGo < -3) return "READY";
    if (secondsSinceGo < -2) return "3";
    if (secondsSinceGo < -1) return "2";
    return "1";
}

} // namespace

Task<> MultiplayerMatchService::RunCountdownAsync(CancellationToken ct) {
    try {
        while (true) {
            // The word is read from the shared clock in each frame and not counted down, so a
            // device that joins 1.5 seconds before Go starts at 2 and still reaches GO! with the
            // rest.
            const float x = _clock.SecondsSinceGo(Now());
            if (x >= 0) break;
            const std::string_view word = CountdownWord(x);
            // The display and the preview flight are touched only when the word changes, not in
            // each frame.
            if (word != _countdownWord) {
                _countdownWord = word;
                if (_hud) _hud->ShowCountdown(word);
                if (x >= -3) StartLine().FlyToLocal(-x);
            }
            co_await NextFrame(ct);
        }
        // The round may have ended during the countdown, and launching must then stay blocked.
        if (_phase != MatchPhase::Countdown) co_return;
        _countdownWord = "GO!";
        if (_hud) _hud->ShowCountdown("GO!");
        StartLine().EndPreview();
        if (_racePlay) _racePlay->SetSpeedometerShown(true, SpeedometerFadeSeconds);
        SetPhase(MatchPhase::Playing);
        _mode.AllowLaunch();
        if (IsHost()) LaunchBots();
        co_await DelayRealtime(0.8, ct);
        // GO! is cleared only if the race is still on, so that text shown by a later phase is not
        // wiped.
        if (_phase == MatchPhase::Playing && _hud) _hud->ShowCountdown("");
    } catch (const Cancelled&) {
    }
}

Task<> MultiplayerMatchService::RunClockAsync(CancellationToken ct) {
    try {
        // _clock is read anew ten times a second, so an end that the host moves forward takes
        // effect at the next tick.
        while (!ct.IsCancelled() && IsRunning()) {
            if (_racePlay) _racePlay->SetTime(_clock.SecondsLeft(Now()));
            if (_clock.IsOver(Now())) {
                EndRoundAsync().Forget();
                co_return;
            }
            co_await DelayRealtime(0.1, ct);
        }
    } catch (const Cancelled&) {
    }
}

Task<> MultiplayerMatchService::WatchSilenceAsync(CancellationToken ct) {
    double lastCheck = Time::RealtimeSinceStartup();
    try {
        while (!ct.IsCancelled() && IsRunning()) {
            co_await DelayRealtime(0.5, ct);
            const double now = Time::RealtimeSinceStartup();
            const double gap = now - lastCheck;
            lastCheck = now;
            // A long gap between two checks means that this device itself stood still and could
            // hear nobody. The timers restart, or everyone would be thrown out at once on waking.
            if (gap > SilenceCheckGraceSeconds) {
                for (const auto& player : _players)
                    player->LastMessageAt = now;
                continue;
            }
            for (Player* player : PlayersInMapOrder()) {
                // Bots are exempt. A racer whose silence equals the limit exactly is still in.
                if (player->IsBot || player->Left || now - player->LastMessageAt <= _silenceTimeoutSeconds) continue;
                Log::Warning("{} Nothing from {} for {:.0f}s, treating them as gone", LogTag, player->Nickname,
                             _silenceTimeoutSeconds);
                MarkLeft(*player);
            }
        }
    } catch (const Cancelled&) {
    }
}

void MultiplayerMatchService::ApplyEndAt(int64_t endServerMs) {
    if (_hasClock) {
        _clock = _clock.EndingBy(endServerMs);
        return;
    }
    // Before Go there is no clock to shorten, so the earliest end is kept for ApplyGo. The largest
    // possible value stands in for none: 150000 is taken first, then 140000 replaces it.
    _pendingEndServerMs = std::min(_pendingEndServerMs.value_or(std::numeric_limits<int64_t>::max()), endServerMs);
}

// Can only bring the end forward: with the end at 190000, a call with 195000 does nothing. Call it
// only during a round that has its clock, since it reads _start and _clock directly.
void MultiplayerMatchService::HostEndRaceBy(int64_t endServerMs, std::string_view why) {
    if (endServerMs >= _clock.EndServerMs) return;
    _clock = _clock.EndingBy(endServerMs);
    Log::Info("{} The race ends in {:.1f}s: {}", LogTag, _clock.SecondsLeft(Now()), why);
    _network.Send(MultiplayerMessages::EndAt(_start->RoundId, endServerMs), true);
    _room.PublishRoundEnd(endServerMs);
}

} // namespace Vostrelin
