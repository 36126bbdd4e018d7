// The end of a round: the finals, the one set of standings, the result screen and the way back.

#include "engine/audio/Audio.h"
#include "engine/core/Runtime.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/flight/bonus/NearCrashService.h"
#include "game/levels/LevelController.h"
#include "game/levels/MultiplayerMode.h"
#include "game/race/RaceInterstitials.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/ui/MultiplayerHud.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/race/ui/RacePlayScreen.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/states/GameStateMachine.h"

#include <set>

namespace Vostrelin {

class RaceResultState;

class RaceMenuState;

namespace {

std::string TypeName(const std::optional<Type>& type) {
    return type ? std::string(type->Name()) : std::string("none");
}

// An exception_ptr cannot be read directly, so it is thrown again and caught by type. Anything not
// derived from std::exception gets the fixed text.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown failure";
    }
}

} // namespace

// Ends the local flight, sends this device's final and then picks one source for the standings.
// The phase moves to Ending before anything else, so the flight handlers, which ask for Playing,
// no longer count or respawn anything.
Task<> MultiplayerMatchService::EndRoundAsync() {
    if (!IsRunning()) co_return;
    SetPhase(MatchPhase::Ending, false);
    Log::Info("{} The race is over", LogTag);
    try {
        _mode.BlockLaunch();
        if (const Ref<SlingshotController> slingshot = _level.CurrentSlingshot()) slingshot->SetInputLock(true);
        if (_hud) _hud->ShowCountdown("");
        if (_racePlay) _racePlay->SetTime(0);
        if (_hud) _hud->HideIndicators();
        if (!_aloneInRace && _racePlay) {
            _racePlay->ShowTimeIsOver();
            // ShowResultsAsync waits until this moment, so the message gets its full time even
            // when the results arrive at once.
            _timeIsOverUntil = Time::RealtimeSinceStartup() + TimeIsOverSeconds;
        }
        if (_localFlying) {
            if (const Ref<PigController> pig = _level.CurrentPig()) {
                // The distance is taken before the pig is forced to finish. That finish may call
                // the flight handlers, but they return on the phase, so this is where an
                // unfinished flight gets counted.
                _localBest = std::max(_localBest, ProgressAt(pig->GetNode().Position().z));
                pig->ForceFinishForCheat();
            }
            Log::Info("{} The flight in the air counts, best {}%", LogTag,
                      MultiplayerStandings::ShownPercent(_localBest));
        }
        _localFlying = false;
        LockJoystick();
        // The host's bots must have their finals sent as well, since HostCollectFinalsAsync waits
        // for bots just as it does for connected players.
        if (IsHost()) FinishBots();
        OnRaceChanged.Raise();
        _network.Send(MultiplayerMessages::Final(RoundId(), _localFinished, _localBestFlightMs, _localBest), true);

        // A lone racer needs nobody's word. Results that came before the round ended here are used
        // straight away; failing that, the host gathers the finals and everybody else waits for
        // its list.
        if (_aloneInRace)
            co_await ResultsAloneAsync();
        else if (_pendingResults)
            ApplyResults(*_pendingResults);
        else if (IsHost())
            HostCollectFinalsAsync(RoundToken()).Forget();
        else
            AwaitResultsAsync(RoundToken()).Forget();
    } catch (const std::exception& error) {
        Log::Warning("{} The race's end failed: {}", LogTag, error.what());
        // If a step above fails while the round is still ending, the standings known here are
        // applied, so the player still reaches the results.
        if (_phase == MatchPhase::Ending) ApplyStandings(Standings());
    }
}

// Looks ten times a second whether a final is still owed, and stops at the deadline at the latest.
// Racers who sent none by then are ranked from what the host already knows.
Task<> MultiplayerMatchService::HostCollectFinalsAsync(CancellationToken ct) {
    const double deadline = Time::RealtimeSinceStartup() + MultiplayerSettings::FinalsWaitSeconds;
    const auto someoneOwesAFinal = [this] {
        const std::vector<std::string>& peers = _network.Peers();
        return std::ranges::any_of(_players, [&](const auto& p) {
            // A player who is no longer among the peers is not waited for, even if not yet marked
            // as left. Bots are not looked up there, because the host speaks for them.
            return !p->Left && !p->HasFinal && (p->IsBot || std::ranges::find(peers, p->Id) != peers.end());
        });
    };
    try {
        while (_phase == MatchPhase::Ending && Time::RealtimeSinceStartup() < deadline && someoneOwesAFinal())
            co_await DelayRealtime(0.1, ct);
    } catch (const Cancelled&) {
        co_return;
    }
    // The standings may have been applied during the wait, in which case the phase has moved on
    // and no list must go out.
    if (_phase != MatchPhase::Ending) co_return;
    std::vector<Standing> standings = Standings();
    std::vector<ResultEntry> results;
    for (const Standing& s : standings)
        results.push_back({s.Id, s.Nickname, s.Finished, s.FinishSeconds, s.Progress, s.Left});
    _network.Send(MultiplayerMessages::Results(RoundId(), results), true);
    ApplyStandings(std::move(standings));
}

// The fallback for a host that stays silent. When HandleResults has been served in time, the phase
// is no longer Ending and this ends without effect.
Task<> MultiplayerMatchService::AwaitResultsAsync(CancellationToken ct) {
    try {
        co_await DelayRealtime(MultiplayerSettings::ResultsWaitSeconds, ct);
    } catch (const Cancelled&) {
        co_return;
    }
    if (_phase != MatchPhase::Ending) co_return;
    Log::Warning("{} No results from the host, using what this player knows", LogTag);
    ApplyStandings(Standings());
}

/// The host's results rank the round's racers, each once, this one among them. Any other list cannot come from a
/// host of this round, and would place this racer where nobody raced.
std::optional<std::string> MultiplayerMatchService::WrongResults(const std::vector<ResultEntry>& results) const {
    // The set holds views into the entries' own ids, which stay valid because the list outlives
    // this call.
    std::set<std::string_view> named;
    for (const ResultEntry& entry : results) {
        if (std::ranges::find(_start->Players, entry.Id) == _start->Players.end())
            return fmt::format("{:?} is not in the race", entry.Id);
        // Insert reports false for an id already present: for a list of A, B, B the third entry is
        // refused as ranked twice.
        if (!named.insert(entry.Id).second) return fmt::format("{:?} is ranked twice", entry.Id);
    }
    if (!named.contains(LocalId())) return std::string("this racer is left out");
    return std::nullopt;
}

// The host may finish before this device's own round has ended. The list is then stored first and
// the round ended, and EndRoundAsync picks it up; if the round is already ending, it is applied
// directly.
void MultiplayerMatchService::HandleResults(const std::vector<ResultEntry>& results) {
    if (results.empty() || _resultsApplied) return;
    if (const std::optional<std::string> wrong = WrongResults(results)) {
        Log::Warning("{} The host's results are refused: {}", LogTag, *wrong);
        return;
    }
    if (IsRunning()) {
        _pendingResults = results;
        EndRoundAsync().Forget();
    } else if (_phase == MatchPhase::Ending) {
        ApplyResults(results);
    }
}

// The host's entries become ranking inputs and are ranked again here, so a replaced local entry
// takes the place its own figures earn.
void MultiplayerMatchService::ApplyResults(const std::vector<ResultEntry>& results) {
    std::vector<StandingInput> inputs;
    for (const ResultEntry& entry : results) {
        // A host whose link dropped for a while hears nothing more from this racer and counts it gone, while this
        // device raced the round to its end: it stands on its own final rather than on no place and no prize.
        if (entry.Left && entry.Id == LocalId()) {
            Log::Warning("{} The host's results count this racer gone; it stands on its own final", LogTag);
            inputs.push_back(LocalInput());
            continue;
        }
        inputs.push_back(WithSeat({
            .Id = entry.Id,
            .Nickname = entry.Nickname,
            .Finished = entry.Finished,
            .FinishSeconds = entry.FinishSeconds,
            .Progress = entry.Progress,
            .Left = entry.Left,
        }));
    }
    ApplyStandings(MultiplayerStandings::Rank(inputs));
}

void MultiplayerMatchService::ApplyStandings(std::vector<Standing> standings) {
    // The first standings win. The host's list, the time-out fallback and the failure path all end
    // here, and whichever comes later is dropped, so the result screen opens once per round.
    if (std::exchange(_resultsApplied, true)) return;
    SetPhase(MatchPhase::Results, false);
    _room.FinishRound();
    OnRaceChanged.Raise();
    OnRaceResults.Raise(standings);
    // The standings are moved away in this call, so it has to come after the event that still
    // reads them.
    ShowResultsAsync(std::move(standings), RoundToken()).Forget();
}

Task<> MultiplayerMatchService::ShowResultsAsync(std::vector<Standing> standings, CancellationToken ct) {
    FadeOutFlightMusic();
    if (_hud) {
        _hud->SetStatus(std::nullopt);
        _hud->HideIndicators();
        _hud->SetVisible(false);
    }
    const bool quickRace = _room.IsQuickRace();
    // Exit stands as the choice if the screen fails or is closed before the player has chosen.
    RaceResultChoice choice = RaceResultChoice::Exit;
    bool cancelled = false;
    try {
        RaceResultPage* result = _resultState.Get();
        if (result) result->Setup(standings, LocalId(), quickRace, _targetDistance);
        // Settled holds back a failure or cancellation of the wait, so the race screen is hidden
        // in those cases too; Rethrow then passes it on to the handlers below.
        const Outcome<> waited =
            co_await [](MultiplayerMatchService* self, bool quick, CancellationToken token) -> Task<> {
            // Just the remainder is waited for: if the message runs until 103 and it is now 101.5,
            // that is 1.5 seconds. In a race alone the message is not shown, so EndRoundAsync sets
            // no new moment.
            const double left = self->_timeIsOverUntil - Time::RealtimeSinceStartup();
            if (left > 0) co_await DelayRealtime(left, token);
            co_await self->Interstitials().ShowBeforeResultsAsync(quick).WithCancellation(token);
        }(this, quickRace, ct)
                                                                                                   .Settled();
        HideRacePlay();
        waited.Rethrow();
        co_await WaitForStateChangeAsync();
        ct.ThrowIfCancelled();
        if (!result) throw std::runtime_error("there is no result screen");
        co_await StateMachine().ChangeStateAsync<RaceResultState>();
        // A state change can return without having led to the wanted state. Waiting for a choice
        // on a screen that is not showing would leave the player stuck, so this is treated as a
        // failure.
        if (StateMachine().CurrentStateType() != Type::Of<RaceResultState>())
            throw std::runtime_error("ChangeStateAsync<RaceResultState> did not take effect (still " +
                                     TypeName(StateMachine().CurrentStateType()) + ")");
        choice = co_await result->ChoiceAsync().WithCancellation(ct);
    } catch (const Cancelled&) {
        // A cancelled round or a shutdown ends the method silently, since others then take care of
        // the round. Any other cancellation means the screen was closed, and the way back still
        // has to be taken.
        cancelled = ct.IsCancelled() || Runtime::Current().IsShuttingDown();
        if (!cancelled) Log::Warning("{} The result screen was closed", LogTag);
    } catch (const std::exception& error) {
        if (ct.IsCancelled())
            cancelled = true;
        else
            Log::Warning("{} The result screen failed: {}", LogTag, error.what());
    }
    // The return is awaited here, after the handlers, because C++ does not allow co_await inside a
    // catch block.
    if (cancelled) co_return;
    co_await ReturnToRoomAsync(quickRace, choice);
}

Task<> MultiplayerMatchService::ReturnToRoomAsync(bool quickRace, RaceResultChoice choice) {
    SetPhase(MatchPhase::Returning);
    // The outcome is ignored on purpose of order: the round must be reset and the phase set to
    // Idle even if the way back failed.
    co_await ReturnToOwnCityAsync().Settled();
    // Copied before ResetRound, because the reason belongs to the round being cleared and is
    // needed below.
    const std::optional<std::string> reason = _roomLostReason;
    ResetRound();
    SetPhase(MatchPhase::Idle);
    // A quick race gives up its room whatever the choice, and playing again asks for a new one. In
    // other rooms a lost connection is reported first; otherwise playing again shows the same room
    // and exit leaves it.
    if (quickRace) {
        if (_room.IsInRoom()) _room.LeaveAsync().Forget();
        if (choice == RaceResultChoice::PlayAgain) _ui->RequestQuickRace();
    } else if (reason) {
        _ui->ShowOnlineProblem(reason);
    } else if (_room.IsInRoom() && choice == RaceResultChoice::PlayAgain) {
        _ui->ShowRoom();
    } else if (_room.IsInRoom()) {
        _room.LeaveAsync().Forget();
    }
}

Task<> MultiplayerMatchService::ReturnToOwnCityAsync() {
    FadeOutFlightMusic();
    // The clouds come first so that they cover the clearing of the round. Leaving the mode waits
    // until no level is loading and no state change is running, and the menu state is entered
    // last.
    const Outcome<> back = co_await [](MultiplayerMatchService* self) -> Task<> {
        co_await self->EnsureCloudsShownAsync();
        self->ClearRoundVisuals();
        co_await WaitWhile([self] { return self->_level.IsLoadingLevel(); });
        co_await self->WaitForStateChangeAsync();
        self->_mode.Exit();
        if (self->_level.IsLevelReady()) self->_level.ResetFail();
        self->_nearCrashService.TakeCoins();
        co_await self->StateMachine().ChangeStateAsync<RaceMenuState>();
        self->_cloudsShown = false;
        co_await self->WaitForRaceMenuAsync();
    }(this)
                                                                             .Settled();
    // On failure or cancellation the mode and the coins are dealt with here, possibly a second
    // time, and the clouds are closed explicitly so that they do not stay over the screen.
    if (!back.Failed() && !back.WasCancelled()) co_return;
    Log::Warning("{} The way back from the race failed: {}", LogTag, Describe(back.Error()));
    _mode.Exit();
    _nearCrashService.TakeCoins();
    co_await CloseCloudsAsync();
}

// Callers may overlap: a second one waits frame by frame for the first and then finds the clouds
// shown. If showing fails, the flag for work in progress is cleared before the error goes on, so a
// later call can try again.
Task<> MultiplayerMatchService::EnsureCloudsShownAsync() {
    while (_cloudsShowing)
        co_await NextFrame();
    if (_cloudsShown) co_return;
    _cloudsShowing = true;
    const Outcome<PopupHandle> shown = co_await _popups.ShowModalAsync<LoadingPopupController>().Settled();
    _cloudsShowing = false;
    shown.Rethrow();
    _cloudsShown = true;
}

Task<> MultiplayerMatchService::CloseCloudsAsync() {
    co_await _popups.TryCloseModal<LoadingPopupController>().Settled();
    _cloudsShown = false;
}

void MultiplayerMatchService::FadeOutFlightMusic() {
    constexpr float FadeSeconds = 1;
    Audio::StopMusic(FadeSeconds);
}

Task<> MultiplayerMatchService::WaitForStateChangeAsync() {
    // A target state counts as busy too, so a change that is requested but not yet in transition
    // is also waited for.
    const auto busy = [this] { return StateMachine().IsTransitioning() || StateMachine().TargetStateType(); };
    const bool settled = co_await WaitUntilOrTimeout([&] { return !busy(); }, StateChangeTimeoutSeconds);
    if (!settled)
        Log::Warning("{} A state change is still under way after {:.0f}s, going back to the race screen anyway", LogTag,
                     StateChangeTimeoutSeconds);
    co_await WaitWhile(busy);
}

// The time-out's outcome is not looked at, so the caller goes on after LobbyReadyTimeoutSeconds
// even if the menu or its level is not ready.
Task<> MultiplayerMatchService::WaitForRaceMenuAsync() {
    co_await WaitUntilOrTimeout(
        [this] {
            return !StateMachine().IsTransitioning() &&
                   StateMachine().CurrentStateType() == Type::Of<RaceMenuState>() && _level.IsLevelReady();
        },
        LobbyReadyTimeoutSeconds);
}

} // namespace Vostrelin
