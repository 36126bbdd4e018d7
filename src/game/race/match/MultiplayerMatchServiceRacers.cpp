// The other racers: their messages, finishes and departures, a host that moves, the game going to the background,
// and the ends of a round that nobody chose: a lost room and a drop from the round.

#include "game/levels/MultiplayerMode.h"
#include "game/race/bots/RaceBots.h"
#include "game/race/ghosts/MultiplayerGhost.h"
#include "game/race/match/AppPauseWatcher.h"
#include "game/race/match/GiantSync.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/ui/MultiplayerHud.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/race/ui/RacePlayScreen.h"

namespace Vostrelin {

using Type_ = MultiplayerMessageType;

// A message acts only if a round is set up, its sender is in _players and its payload can be read.
// Two tests then sort what may act: fromHost for orders that only the host gives, and thisRound so
// that a late message from an earlier round cannot change this one.
void MultiplayerMatchService::HandleMessage(const std::string& fromId, const Bytes& payload) {
    if (_phase == MatchPhase::Idle || !_start || fromId.empty()) return;
    Player* player = FindPlayer(fromId);
    if (!player) return;
    MultiplayerMessage message;
    if (!MultiplayerMessages::TryRead(payload, message)) return;
    const bool fromHost = _room.HostId() == fromId;
    const bool thisRound = message.RoundId == _start->RoundId;

    // Results come before the Left check, so the host's standings still count when the host has
    // already been marked as out of the race.
    if (message.Type == Type_::Results) {
        if (fromHost && thisRound) HandleResults(message.Results);
        return;
    }
    // Nothing below reaches a racer who is out, so a late message can neither bring them back nor
    // restart their silence timer.
    if (player->Left) return;
    player->LastMessageAt = Time::RealtimeSinceStartup();
    // The host's own bots speak through this device; only the others' words show that the room still hears it.
    if (!player->IsBot || !IsHost()) ++_messagesHeard;
    switch (message.Type) {
    case Type_::Loaded:
        if (thisRound) player->Loaded = true;
        break;
    case Type_::Go:
        if (fromHost && thisRound) ApplyGo(message.GoServerMs);
        break;
    case Type_::Pose: HandlePose(*player, message.Pose, false, message); break;
    case Type_::BotPose: HandlePose(*player, message.Pose, true, message); break;
    case Type_::Progress:
        if (thisRound) HandleProgress(*player, message.Attempt, message.Progress);
        break;
    // HasFinal is set whether or not the racer reached the end. An unfinished one only brings
    // their best progress, which cannot lower what is already stored.
    case Type_::Final:
        if (!thisRound) break;
        player->HasFinal = true;
        if (message.Finished)
            MarkFinished(*player, message.BestFlightMs);
        else if (!player->Finished)
            RaiseProgress(*player, message.Progress);
        break;
    case Type_::Left: MarkLeft(*player); break;
    // Finished and Final may both report the same flight, in either order: MarkFinished keeps the
    // shorter time and ignores a repeat.
    case Type_::Finished:
        if (!thisRound) break;
        if (_racePlay) _racePlay->FinishRacer(player->Id);
        MarkFinished(*player, message.BestFlightMs);
        break;
    case Type_::EndAt:
        if (fromHost && thisRound) ApplyEndAt(message.EndServerMs);
        break;
    case Type_::GiantPoses:
    case Type_::GiantStep:
    case Type_::GiantThrow:
    case Type_::GiantStepEnded:
        if (fromHost) _giantSync->Receive(message);
        break;
    case Type_::Dropped:
        if (fromHost && thisRound) HandleDropped(message.Players);
        break;
    default: break;
    }
}

// Poses may arrive out of order. An older one leaves LastPose alone, but it still goes to the
// ghost and may still raise the racer's best progress.
void MultiplayerMatchService::HandlePose(Player& player, const GhostPose& pose, bool botPose,
                                         const MultiplayerMessage& message) {
    const bool flownHere = player.IsBot && IsHost();
    // The first flying pose after a resting one is the take-off, so this test must run before
    // LastPose is overwritten below. Pose time counts seconds from Go: with Go at 50000 and a pose
    // at 12.5, the flight began at 62500. Bots flown on this device are left out.
    if (pose.Flying && !(player.HasPose && player.LastPose.Flying) && !flownHere && _hasClock)
        player.FlightStartServerMs = _clock.GoServerMs + static_cast<int64_t>(pose.Time * 1000.0);
    if (!player.HasPose || pose.Time >= player.LastPose.Time) {
        player.HasPose = true;
        player.LastPose = pose;
        if (botPose) {
            player.HasBody = true;
            player.BodyPosition = message.BodyPosition;
            player.BodyRotation = message.BodyRotation;
        }
        if (!player.Left && _racePlay) _racePlay->SetProgress(player.Id, ProgressAt(pose.Position.z));
    }
    if (player.Ghost) player.Ghost->AddPose(pose);
    // Only flight counts towards the best. Once a racer has finished, their best stays at 1.
    if (pose.Flying && !player.Finished) RaiseProgress(player, ProgressAt(pose.Position.z));
}

void MultiplayerMatchService::HandleProgress(Player& player, int32_t attempt, float bestProgress) {
    // A higher attempt number means that the last flight is over, even if no resting pose arrived.
    // Without clearing the flag, HandlePose would take the next flight for the same one and keep
    // the old start time.
    if (attempt > player.Attempts) player.LastPose.Flying = false;
    player.Attempts = std::max(player.Attempts, attempt);
    if (player.Finished) return;
    RaiseProgress(player, bestProgress);
    // ShownBest is kept apart from Best, which also rises with each flying pose. It moves only on
    // progress messages, and only when the value in metres changes, so the leaderboard is not
    // rebuilt for differences that nobody could see.
    const float shown = std::max(player.ShownBest, std::clamp(bestProgress, 0.0f, 1.0f));
    if (Metres(shown) != Metres(player.ShownBest)) {
        player.ShownBest = shown;
        RefreshLeaderboard();
    }
}

// Best never goes down here. The exact value is stored at once, but listeners are told only when
// the percentage on show changes.
void MultiplayerMatchService::RaiseProgress(Player& player, float progress) {
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (!(progress > player.Best)) return;
    const int before = MultiplayerStandings::ShownPercent(player.Best);
    player.Best = progress;
    if (MultiplayerStandings::ShownPercent(progress) != before) OnRaceChanged.Raise();
}

void MultiplayerMatchService::MarkFinished(Player& player, int64_t bestFlightMs) {
    // A time below 1 ms is no finish, and a later finish counts only if it is faster: with 41200
    // stored, 42000 is ignored and 40500 replaces it.
    if (bestFlightMs < 1 || (player.Finished && bestFlightMs >= player.BestFlightMs)) return;
    player.Finished = true;
    player.BestFlightMs = bestFlightMs;
    player.Best = 1;
    Log::Info("{} {}: best flight {:.2f} s", LogTag, player.Nickname, static_cast<double>(bestFlightMs) / 1000);
    RefreshLeaderboard();
    OnRaceChanged.Raise();
}

void MultiplayerMatchService::MarkLeft(Player& player) {
    // Departure messages, the room, the host's dropped list and the silence watch all end here, so
    // the exchange makes the steps below run once for each racer. The player is flagged and not
    // erased, which keeps the Player pointers held by callers valid.
    if (std::exchange(player.Left, true)) return;
    if (player.Ghost) player.Ghost->GetNode().Destroy();
    player.Ghost = nullptr;
    if (_hud) _hud->HideIndicator(player.Id);
    if (_racePlay) _racePlay->DropRacer(player.Id);
    RefreshLeaderboard();
    Log::Info("{} {} is out of the race", LogTag, player.Nickname);
    OnRaceChanged.Raise();

    const bool racingPhase = _phase == MatchPhase::Loading || _phase == MatchPhase::WaitingForPlayers || IsRunning();
    // Bots are in _players too, so a race with a bot still in it goes on.
    if (!racingPhase || !std::ranges::all_of(_players, [](const auto& p) { return p->Left; })) return;
    Log::Info("{} Everyone else left the race", LogTag);
    _aloneInRace = true;
    // While the level is loading only the flag is set. LoadRoundAsync reads it once it reaches
    // WaitingForPlayers and ends the round from there.
    if (_phase != MatchPhase::Loading) EndAlone();
}

void MultiplayerMatchService::HandleDropped(const std::vector<std::string>& ids) {
    const std::string local = LocalId();
    for (const std::string& id : ids) {
        // Our own id ends the loop, because the whole round is about to be cleared. With the list
        // A, us, B, A is marked as out and B is not.
        if (id == local) {
            SitOutAsync().Forget();
            return;
        }
        if (Player* player = FindPlayer(id)) MarkLeft(*player);
    }
}

void MultiplayerMatchService::HandlePlayerGone(const std::string& id) {
    // Once this device is out of the room itself, HandleLeftRoom decides what happens to the
    // round.
    if (_phase == MatchPhase::Idle || !_start || !_room.IsInRoom()) return;
    if (Player* player = FindPlayer(id)) MarkLeft(*player);
}

void MultiplayerMatchService::EndAlone() {
    if (IsRunning()) {
        EndRoundAsync().Forget();
    } else if (_phase == MatchPhase::WaitingForPlayers && _hud) {
        // The phase changes first: HostStartWhenLoadedAsync sends Go only while it still reads
        // WaitingForPlayers.
        SetPhase(MatchPhase::Ending, false);
        _mode.BlockLaunch();
        ResultsAloneAsync().Forget();
    }
}

Task<> MultiplayerMatchService::ResultsAloneAsync() {
    const CancellationToken ct = RoundToken();
    if (_hud) {
        _hud->SetStatus(std::nullopt);
        _hud->ShowCountdown("");
    }
    if (_racePlay) {
        const Outcome<> banner = co_await _racePlay->ShowAllLeftAsync(ct).Settled();
        if (banner.Failed()) Log::Warning("{} The all-left banner failed: {}", LogTag, banner.Message());
    }
    // The round may have been cancelled or replaced while the banner was up, so both are checked
    // again before the standings are applied.
    if (!ct.IsCancelled() && _phase == MatchPhase::Ending) ApplyStandings(Standings());
}

// The new host takes up the host's work at the point the round has reached. Loading needs no case,
// since LoadRoundAsync asks IsHost() itself when it is done.
void MultiplayerMatchService::HandleHostChanged() {
    if (_phase == MatchPhase::Idle) return;
    _giantSync->SetHost(IsHost());
    if (!IsHost()) {
        if (RaceBots* bots = Bots()) bots->DespawnAll();
        return;
    }
    if (!_roundCts) return;
    if (_hasClock) _room.PublishRoundEnd(_clock.EndServerMs);
    switch (_phase) {
    case MatchPhase::WaitingForPlayers:
        // With a clock or a sent Go the start is already settled, and a second wait for the
        // loaders would be pointless.
        if (!_hasClock && !_goSent) {
            SpawnBots();
            HostStartWhenLoadedAsync(RoundToken()).Forget();
        }
        break;
    case MatchPhase::Countdown:
    case MatchPhase::Playing: TakeOverBots(); break;
    case MatchPhase::Ending:
        // The finals still have to be collected unless results are in, or the round ended because
        // everyone left.
        if (!_resultsApplied && !_aloneInRace) {
            FinishBots();
            HostCollectFinalsAsync(RoundToken()).Forget();
        }
        break;
    default: break;
    }
}

void MultiplayerMatchService::HandlePause(bool paused) {
    if (paused) HandOverHostWhileAway();
}

void MultiplayerMatchService::HandOverHostWhileAway() {
    const bool racing = _phase == MatchPhase::Loading || _phase == MatchPhase::WaitingForPlayers || IsRunning();
    if (!IsHost() || !_start || !racing) return;
    const std::vector<std::string> peers = _network.Peers();
    for (Player* player : PlayersInMapOrder()) {
        // The race goes to the first racer in map order who is no bot, is still racing and is
        // still connected as a peer. If there is none, the host role stays here.
        if (player->IsBot || player->Left || std::ranges::find(peers, player->Id) == peers.end()) continue;
        Log::Info("{} Going to the background: handing the race over to {}", LogTag, player->Nickname);
        _network.HandOverMaster(player->Id);
        return;
    }
}

void MultiplayerMatchService::HandleLeftRoom(const std::optional<std::string>& reason) {
    switch (_phase) {
    case MatchPhase::Idle: return;
    case MatchPhase::Results:
    // The race is already over in these phases, so the reason is only kept and nothing is aborted.
    case MatchPhase::Returning: _roomLostReason = reason; return;
    default: AbortAsync(reason).Forget();
    }
}

// The reason is taken by value because this task can outlive the caller's string.
Task<> MultiplayerMatchService::AbortAsync(std::optional<std::string> reason) {
    if (_phase == MatchPhase::Idle) co_return;
    // Returning is set before the first wait, so a second loss of the room lands in the branch
    // that only stores the reason and starts no second abort.
    SetPhase(MatchPhase::Returning, false);
    if (_roundCts) _roundCts->Cancel();
    OnRaceAborted.Raise();
    // Settled turns a failed return into a result, so the reset and the step to Idle below still
    // happen.
    co_await ReturnToOwnCityAsync().Settled();
    ResetRound();
    SetPhase(MatchPhase::Idle);
    _ui->ShowOnlineProblem(reason);
}

// Unlike AbortAsync, this keeps the player in the room and gives up only the round.
Task<> MultiplayerMatchService::SitOutAsync() {
    if (_phase == MatchPhase::Idle || _phase == MatchPhase::Returning) co_return;
    Log::Warning("{} Race {} went on without us: waiting in the room for the next one", LogTag, RoundId());
    _room.SitOutRound();
    SetPhase(MatchPhase::Returning, false);
    if (_roundCts) _roundCts->Cancel();
    OnRaceAborted.Raise();
    co_await ReturnToOwnCityAsync().Settled();
    ResetRound();
    SetPhase(MatchPhase::Idle);
    // The room may have been lost during the way back, so membership is asked again.
    if (_room.IsInRoom()) _ui->ShowRoom();
}

} // namespace Vostrelin
