// The local racer's flights: launch, fall, finish, the way back to the slingshot, the live leaderboard, and the
// pose that tells the others where the pig is.

#include "engine/core/Runtime.h"
#include "engine/core/ScopeExit.h"
#include "engine/platform/Input.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/flight/bonus/NearCrashService.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/markers/TextRecord.h"
#include "game/race/ghosts/MultiplayerGhost.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/ui/MultiplayerHud.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/race/ui/RacePlayScreen.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/widgets/MobileJoystick.h"

namespace Vostrelin {

// --- The local pig

void MultiplayerMatchService::SubscribeLocalPig() {
    // Dropping the old subscription first makes repeated calls harmless. The subscribed pig is
    // remembered, because the level's current pig may be a different one when the time comes to
    // unsubscribe.
    UnsubscribeLocalPig();
    _subscribedPig = _level.CurrentPig();
    if (!_subscribedPig) return;
    _subscribedPig->OnLaunch.Subscribe(this, &MultiplayerMatchService::HandleLocalLaunch);
    _subscribedPig->OnHitByProjectile.Subscribe(this, &MultiplayerMatchService::HandleLocalStruck);
}

void MultiplayerMatchService::UnsubscribeLocalPig() {
    if (_subscribedPig) {
        _subscribedPig->OnLaunch.Unsubscribe(this);
        _subscribedPig->OnHitByProjectile.Unsubscribe(this);
    }
    _subscribedPig = nullptr;
}

void MultiplayerMatchService::HandleLocalLaunch() {
    if (_phase != MatchPhase::Playing) return;
    _localFlying = true;
    // The flight handlers subtract this stamp to get the flight time, so it is taken in the same
    // server time they read.
    _localLaunchServerMs = Now();
}

// Shows the message at the moment of the hit. The flag tells HandleLocalFlightFinished that the
// message is already up and that the flight ended by a hit.
void MultiplayerMatchService::HandleLocalStruck() {
    _localStruck = true;
    if (_racePlay) _racePlay->ShowWasted();
}

void MultiplayerMatchService::DropFlightBonuses() {
    _nearCrashService.TakeCoins();
}

void MultiplayerMatchService::HandleLocalFlightFinished(float metres) {
    DropFlightBonuses();
    // Read and cleared before the phase check, so a hit in a flight that ends outside play does
    // not carry over to the next one.
    const bool struck = std::exchange(_localStruck, false);
    if (_phase != MatchPhase::Playing) return;

    _localFlying = false;
    ++_localAttempts;
    const float progress = ProgressOf(metres);
    // Kept from before the update, since the record check below compares this flight with the mark
    // it had to beat.
    const float previousBest = _localBest;
    _localBest = std::max(_localBest, progress);
    _network.Send(MultiplayerMessages::Progress(RoundId(), _localAttempts, _localBest), true);
    Log::Info("{} Attempt {}: {:.0f} m, best {}%", LogTag, _localAttempts, metres,
              MultiplayerStandings::ShownPercent(_localBest));
    // Without a known launch the duration is 0, and a clock that moved back cannot make it
    // negative.
    const int64_t flightMs = _localLaunchServerMs >= 1 ? std::max<int64_t>(0, Now() - _localLaunchServerMs) : 0;
    OnLocalFlightEnded.Raise(false, metres, flightMs, struck);
    OnRaceChanged.Raise();
    EnableSlingshotRope();
    LockJoystick();
    if (_racePlay && !struck) _racePlay->ShowWasted();
    // Whole metres are compared, and the first flight of a round sets the mark rather than beating one.
    const bool record = previousBest > 0 && Metres(progress) > Metres(previousBest);
    if (_racePlay) _racePlay->ShowFallResult(Metres(progress), record);
    if (record) {
        FadeDistanceLabel();
        SetRecordAlone(true, RecordFadeSeconds);
    }
    RefreshLeaderboard();
    RespawnAsync(FallRespawnSeconds, RoundToken()).Forget();
}

// Handles a flight that reached the finish. The flying flag is required and then cleared, so a
// second finish signal for the same flight is ignored.
void MultiplayerMatchService::HandleLocalFinished() {
    DropFlightBonuses();
    if (_phase != MatchPhase::Playing || !_localFlying) return;

    const int64_t flightMs = std::max<int64_t>(1, Now() - _localLaunchServerMs);
    // Decided before the best time and the finished flag are updated. A first finish of 42000 ms
    // is no record; 40500 ms after it is one, while a later 43000 ms is not and 40500 is sent
    // again.
    const bool record = _localFinished && flightMs < _localBestFlightMs;
    if (!_localFinished || flightMs < _localBestFlightMs) _localBestFlightMs = flightMs;
    _localFinished = true;
    // Progress is a share of the course, so a finish counts as the whole of it.
    _localBest = 1;
    _localFlying = false;
    LockJoystick();
    _network.Send(MultiplayerMessages::Finished(RoundId(), _localBestFlightMs), true);
    Log::Info("{} Finished in {:.2f} s, best {:.2f} s", LogTag, static_cast<double>(flightMs) / 1000,
              static_cast<double>(_localBestFlightMs) / 1000);
    OnLocalFlightEnded.Raise(true, _targetDistance, flightMs, false);
    if (_racePlay) {
        _racePlay->FinishRacer(LocalId());
        // The screen gets the time of this flight, while the network message above carries the
        // best one.
        _racePlay->ShowResult(static_cast<float>(flightMs) / 1000.0f, record);
    }
    FadeDistanceLabel();
    if (record) SetRecordAlone(true, RecordFadeSeconds);
    RefreshLeaderboard();
    OnRaceChanged.Raise();
    EnableSlingshotRope();
    RespawnAsync(FinishRespawnSeconds, RoundToken()).Forget();
}

void MultiplayerMatchService::EnableSlingshotRope() {
    if (const Ref<SlingshotController> slingshot = _level.CurrentSlingshot()) slingshot->SetRopeEnabled(true);
}

// Brings the racer back after the delay. The look of the last flight is undone before the phase is
// checked, so it goes away even if the round has ended meanwhile.
Task<> MultiplayerMatchService::RespawnAsync(float delaySeconds, CancellationToken ct) {
    try {
        co_await DelayRealtime(delaySeconds, ct);
        if (_racePlay) _racePlay->HideWasted();
        SetRecordAlone(false, RecordFadeSeconds);
        if (_phase != MatchPhase::Playing) co_return;
        co_await GoToSlingshotAsync(ct);
        // The phase can change during the way back; the joystick must then stay locked, as
        // EndRoundAsync left it.
        if (_phase == MatchPhase::Playing) UnlockJoystick();
    } catch (const Cancelled&) {
        // A cancellation that comes neither from the round's token nor from a shutdown leaves the
        // racer with no slingshot to fly from, so the room is left with a reason the player can be
        // told.
        if (!ct.IsCancelled() && !Runtime::Current().IsShuttingDown()) {
            Log::Warning("{} The way back to the slingshot was cut short", LogTag);
            _room.LeaveAsync(std::string(RespawnFailedReason)).Forget();
        }
    } catch (const std::exception& error) {
        if (ct.IsCancelled()) co_return;
        Log::Warning("{} Could not return to the slingshot: {}", LogTag, error.what());
        _room.LeaveAsync(std::string(RespawnFailedReason)).Forget();
    }
}

// --- Joystick and the outcome's look

void MultiplayerMatchService::LockJoystick() {
    // The joystick is told about changes alone, so the several places that lock it need not know
    // whether it is locked already.
    if (std::exchange(_joystickLocked, true)) return;
    _joystick.SetLocked(true, false);
}

void MultiplayerMatchService::UnlockJoystick() {
    if (!std::exchange(_joystickLocked, false)) return;
    _joystick.SetLocked(false, false);
}

void MultiplayerMatchService::FadeDistanceLabel() {
    const Ref<LevelHolder> level = _level.CurrentLevel();
    if (!level || !level->GetTextRecord()) return;
    level->GetTextRecord()->FreezeFollow();
    level->GetTextRecord()->FadeOut(RecordFadeSeconds);
}

// While a record is on display the race HUD fades and the ghosts' name labels are hidden; the
// respawn reverses both. Asking for the current state again does nothing, so a running fade is not
// restarted.
void MultiplayerMatchService::SetRecordAlone(bool alone, float fadeSeconds) {
    if (alone == _recordAlone) return;
    _recordAlone = alone;
    if (_hud) _hud->SetFaded(alone, fadeSeconds);
    for (const auto& player : _players)
        if (player->Ghost) player->Ghost->SetLabelHidden(alone);
}

void MultiplayerMatchService::RefreshLeaderboard() {
    using LeaderboardRow = RacePlayScreen::LeaderboardRow;
    if (!_racePlay) return;
    struct Row {
        std::string Nickname;
        bool Finished;
        int64_t BestFlightMs;
        float Progress;
        bool IsLocal;
    };
    RosterEntry seat;
    // The local racer takes the first row, which matters for ties: the sorts below are stable, so
    // equal results keep this order and put the local racer ahead.
    std::vector<Row> rows{{TryGetRaceSeat(LocalId(), seat) ? seat.Nickname : std::string(NoSeatNickname),
                           _localFinished, _localBestFlightMs, _localBest, true}};
    for (const Player* player : PlayersInMapOrder())
        if (!player->Left)
            rows.push_back({player->Nickname, player->Finished, player->BestFlightMs, player->ShownBest, false});

    std::vector<LeaderboardRow> finishers, flyers;
    for (const Row& row : rows) {
        if (row.Finished)
            finishers.push_back(
                LeaderboardRow::Finisher(row.Nickname, static_cast<float>(row.BestFlightMs) / 1000.0f, row.IsLocal));
        else if (Metres(row.Progress) >= 1)
            flyers.push_back(
                LeaderboardRow::Flyer(row.Nickname, static_cast<float>(Metres(row.Progress)), row.IsLocal));
    }
    // Finishers go by rising time, then flyers by falling distance. Times of 41.2 and 39.8 with
    // distances of 300 and 520 give 39.8, 41.2, 520, 300.
    std::ranges::stable_sort(finishers, {}, &LeaderboardRow::Seconds);
    std::ranges::stable_sort(flyers, std::greater{}, &LeaderboardRow::Metres);
    finishers.insert(finishers.end(), flyers.begin(), flyers.end());
    _racePlay->SetLeaderboard(finishers);
}

// --- Poses and indicators

GhostPose MultiplayerMatchService::LocalPose() const {
    // Without a skin the pose keeps its default position and rotation, and the velocity is zero
    // unless the racer is flying. The time counts from the start signal, as it does for the bots'
    // poses.
    GhostPose pose;
    pose.Time = _clock.SecondsSinceGo(Now());
    if (const Ref<Node> body = LocalSkin()) {
        pose.Position = body->Position();
        pose.Rotation = body->Rotation();
    }
    const Ref<PigController> pig = _level.CurrentPig();
    pose.Velocity = _localFlying && pig ? pig->VelocityVector() : VectorZero;
    pose.Flying = _localFlying;
    return pose;
}

// Runs once per frame while the round does, sending the local pose and, on the host, the bots'
// poses. It also watches its own silence: when the others must have given this player up, it
// leaves the room.
Task<> MultiplayerMatchService::StreamPosesAsync(CancellationToken ct) {
    double nextSend = 0;
    double lastSent = Time::RealtimeSinceStartup();
    double lastPass = lastSent;
    // After a standstill longer than the silence time-out: the messages heard by then, and when the room's word is due.
    std::optional<std::pair<int64_t, double>> awaitingWord;
    try {
        while (!ct.IsCancelled() && IsRunning()) {
            const double now = Time::RealtimeSinceStartup();
            // Measures the gap since the previous pass. A large one means that the loop itself did
            // not run, which is told apart from a loop that runs but has nothing to send.
            if (now - std::exchange(lastPass, now) > SilenceCheckGraceSeconds) {
                // This device stood still: stopped, in the background, or stuck in one frame. Whether the others
                // dropped it meanwhile depends on whether they stood still with it, as on one machine that stops
                // them all. Their silence watch forgives its own standstill alike; the room's first word tells.
                // With nobody else in the race but the host's own bots, only the relay could have dropped it, and
                // the link tells that.
                const bool othersToHear =
                    std::ranges::any_of(_players, [&](const auto& p) { return !p->Left && (!p->IsBot || !IsHost()); });
                if (now - lastSent > _silenceTimeoutSeconds) {
                    Log::Info("{} This device stood still for {:.0f}s, longer than the others wait", LogTag,
                              now - lastSent);
                    // The count of messages so far is noted along with a deadline. If 120 had been
                    // heard, the 121st shows that the room still talks to this device.
                    if (othersToHear) awaitingWord = {_messagesHeard, now + StandstillWordSeconds};
                }
                // Restarts the silence clock; otherwise the check further down would take the
                // standstill for silence and leave the room in this very pass.
                lastSent = now;
            }
            // Checked before the deadline, so a message that has arrived counts even if this pass
            // comes late.
            if (awaitingWord && _messagesHeard > awaitingWord->first) awaitingWord.reset();
            if (awaitingWord && now > awaitingWord->second) {
                Log::Warning("{} Nothing from the room since, the others have dropped this player", LogTag);
                _room.LeaveAsync(std::string(ConnectionLostReason)).Forget();
                co_return;
            }
            // Applies when the passes keep coming but no pose goes out, as while the level has no
            // current pig.
            if (now - lastSent > _silenceTimeoutSeconds) {
                Log::Warning("{} No pose sent for {:.0f}s, the others have dropped this player", LogTag,
                             now - lastSent);
                _room.LeaveAsync(std::string(ConnectionLostReason)).Forget();
                co_return;
            }
            if (_level.CurrentPig() && now >= nextSend) {
                nextSend = now + (_localFlying ? MultiplayerSettings::PoseIntervalFlying
                                               : MultiplayerSettings::PoseIntervalIdle);
                _network.Send(MultiplayerMessages::Pose(LocalPose()), false);
                lastSent = now;
            }
            // Stands outside the pig check, so the host's bots keep streaming even while the host
            // has no pig of its own.
            if (IsHost()) StreamBotPoses(now);
            co_await EndOfFrame(ct);
        }
    } catch (const Cancelled&) {
    }
}

Task<> MultiplayerMatchService::AskToLeaveAsync() {
    if (_phase != MatchPhase::WaitingForPlayers && _phase != MatchPhase::Countdown && _phase != MatchPhase::Playing)
        co_return;
    if (std::exchange(_askingToLeave, true)) co_return;
    // Clears the flag on each way out of the coroutine, including a cancelled question, so the
    // player can ask again later.
    const ScopeExit asked([this] { _askingToLeave = false; });
    const bool leave = co_await _ui->ConfirmAsync(MultiplayerPopups::LeaveQuestion, "LEAVE", "STAY", RoundToken());
    // The room may have been lost while the question was open, and then there is nothing left to
    // leave.
    if (!leave || !_room.IsInRoom()) co_return;
    Log::Info("{} The player leaves the race", LogTag);
    co_await _room.LeaveAsync();
}

// Once per frame this refreshes the race screen, handles the back key and matches the indicators
// to the ghosts. A player who has left, is not flying or has no visual gets the indicator hidden.
Task<> MultiplayerMatchService::TrackIndicatorsAsync(CancellationToken ct) {
    try {
        while (!ct.IsCancelled() && IsRunning()) {
            UpdateRacePlay();
            // A popup in front takes the key for itself.
            if (Input::BackPressed() && !_askingToLeave && !_popups.TopPopup()) AskToLeaveAsync().Forget();
            if (_hud)
                for (Player* player : PlayersInMapOrder()) {
                    const Ref<Node> visual = player->Ghost ? player->Ghost->Visual() : nullptr;
                    if (!player->Left && player->Ghost && player->Ghost->IsFlying() && visual)
                        _hud->ShowIndicator(player->Id, player->Nickname, MultiplayerSettings::GhostColor(player->Slot),
                                            visual->Position());
                    else
                        _hud->HideIndicator(player->Id);
                }
            co_await EndOfFrame(ct);
        }
    } catch (const Cancelled&) {
    }
    // Reached both when the round ends and after a cancellation, so no indicator stays behind.
    if (_hud) _hud->HideIndicators();
}

} // namespace Vostrelin
