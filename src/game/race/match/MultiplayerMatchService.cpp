/*
 * Connects the round to its sources and answers questions about it. The constructor subscribes to
 * the room, the network and the mode; `Dispose` undoes that and tears down what the round built.
 * The bots are hooked up later, through `Bots`. Standings are not stored here but rebuilt on each
 * call: the local racer's fields and the `_players` records become inputs, their seats fill in
 * nickname, icon and trophies, and `MultiplayerStandings` ranks them.
 */
#include "game/race/match/MultiplayerMatchService.h"

#include "game/cameras/CameraController.h"
#include "game/levels/LevelController.h"
#include "game/levels/MultiplayerMode.h"
#include "game/race/MultiplayerService.h"
#include "game/race/RaceInterstitials.h"
#include "game/race/bots/RaceBots.h"
#include "game/race/match/AppPauseWatcher.h"
#include "game/race/match/GiantSync.h"
#include "game/race/match/RaceStartLine.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/ui/MultiplayerHud.h"
#include "game/race/ui/RacePlayScreen.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

std::string_view PhaseName(MatchPhase phase) {
    switch (phase) {
    case MatchPhase::Idle: return "Idle";
    case MatchPhase::Loading: return "Loading";
    case MatchPhase::WaitingForPlayers: return "WaitingForPlayers";
    case MatchPhase::Countdown: return "Countdown";
    case MatchPhase::Playing: return "Playing";
    case MatchPhase::Ending: return "Ending";
    case MatchPhase::Results: return "Results";
    case MatchPhase::Returning: return "Returning";
    }
    // Reached only by a value outside the enum; a new phase needs its own case above.
    return "Unknown";
}

MultiplayerMatchService::MultiplayerMatchService(MultiplayerMode& mode, IMultiplayerNetwork& network,
                                                 MultiplayerRoomService& room, Lazy<MultiplayerPopups> ui,
                                                 LevelController& level, NearCrashService& nearCrash,
                                                 PopupService& popups, UILayerProvider& layers,
                                                 MobileJoystick& joystick, Lazy<RaceBots> bots, Container& resolver)
    : _mode(mode), _network(network), _room(room), _ui(ui), _level(level), _nearCrashService(nearCrash),
      _popups(popups), _layers(layers), _joystick(joystick), _bots(bots), _resolver(resolver), _stateMachine(resolver),
      _resultState(resolver), _looks(resolver), _interstitials(resolver) {
    // Both callbacks hold the network by reference, so it must outlive the giant sync.
    _giantSync = std::make_unique<GiantSync>(
        [&network] { return network.ServerNowMs(); },
        [&network](const Bytes& payload, bool reliable) { network.Send(payload, reliable); });
    // Subscriptions are keyed by `this`, and each one added here needs its counterpart in
    // `Dispose`.
    _room.OnRoundStarting.Subscribe(this, &MultiplayerMatchService::HandleRoundStarting);
    _room.OnLeftRoom.Subscribe(this, &MultiplayerMatchService::HandleLeftRoom);
    _room.OnHostChanged.Subscribe(this, &MultiplayerMatchService::HandleHostChanged);
    _network.OnMessage.Subscribe(this, &MultiplayerMatchService::HandleMessage);
    _network.OnPeerDisconnected.Subscribe(this, &MultiplayerMatchService::HandlePlayerGone);
    _mode.OnLocalFlightFinished.Subscribe(this, &MultiplayerMatchService::HandleLocalFlightFinished);
    _mode.OnLocalFinishLineCrossed.Subscribe(this, &MultiplayerMatchService::HandleLocalFinished);
}

// Defined here, where `GiantSync` and `RaceStartLine` can be complete types, as their `unique_ptr`
// members require. Unsubscribing is left to `Dispose`.
MultiplayerMatchService::~MultiplayerMatchService() = default;

// May be called any number of times: it does nothing while there are no bots, and hooks them up
// once when there are.
void MultiplayerMatchService::SubscribeBots() {
    RaceBots* bots = _bots.Get();
    if (_botsSubscribed || !bots) return;
    _botsSubscribed = true;
    bots->OnCrashed.Subscribe(this, &MultiplayerMatchService::HandleBotCrashed);
    bots->OnFinished.Subscribe(this, &MultiplayerMatchService::HandleBotFinished);
    bots->OnLaunched.Subscribe(this, &MultiplayerMatchService::HandleBotLaunched);
    // Looks at `_startLine` on each call, so bots launched without a start line get no offset. It
    // captures `this`, which is why `Dispose` clears it.
    bots->LaunchOffset = [this](const std::string& id) { return _startLine ? _startLine->OffsetOf(id) : VectorZero; };
}

void MultiplayerMatchService::Dispose() {
    _room.OnRoundStarting.Unsubscribe(this);
    _room.OnLeftRoom.Unsubscribe(this);
    _room.OnHostChanged.Unsubscribe(this);
    _network.OnMessage.Unsubscribe(this);
    _network.OnPeerDisconnected.Unsubscribe(this);
    _mode.OnLocalFlightFinished.Unsubscribe(this);
    _mode.OnLocalFinishLineCrossed.Unsubscribe(this);
    // Bots that were never subscribed are not asked for, so disposal does not fetch them just to
    // let them go.
    if (RaceBots* bots = _botsSubscribed ? _bots.Get() : nullptr) {
        bots->OnCrashed.Unsubscribe(this);
        bots->OnFinished.Unsubscribe(this);
        bots->OnLaunched.Unsubscribe(this);
        bots->LaunchOffset = nullptr;
        bots->DespawnAll();
    }
    if (_startLine) _startLine->End();
    _giantSync->End();
    // The watcher sits on a root node of its own that survives scene loads, so nothing but this
    // service would remove it.
    if (_pauseWatcher) {
        _pauseWatcher->OnPause.Unsubscribe(this);
        _pauseWatcher->GetNode().Destroy();
    }
    UnsubscribeLocalPig();
    HideRacePlay();
    if (_roundCts) _roundCts->Cancel();
    _roundCts.reset();
    if (_hud) _hud->GetNode().Destroy();
}

// --- What others read

int32_t MultiplayerMatchService::RoundId() const {
    return _start ? _start->RoundId : 0;
}

float MultiplayerMatchService::SecondsLeft() const {
    return _hasClock ? _clock.SecondsLeft(Now()) : 0.0f;
}

std::string MultiplayerMatchService::Status() const {
    if (_phase == MatchPhase::Idle) return "Race: none";
    // Until Go is known there is no end to count down to, and the time shows as dashes.
    std::string line = fmt::format("Race {}: {} {} ", RoundId(), PhaseName(_phase),
                                   _hasClock ? RoundClock::Format(SecondsLeft()) : std::string("--:--"));
    const std::string local = LocalId();
    std::vector<std::string> parts;
    for (const Standing& standing : LiveStandings()) {
        std::string part = (standing.Id == local ? std::string("me") : standing.Nickname) + "=" +
                           MultiplayerStandings::ShownResult(standing);
        if (_room.IsBot(standing.Id)) part += "(bot)";
        if (standing.Left) part += "(left)";
        parts.push_back(std::move(part));
    }
    return line + fmt::format("{}", fmt::join(parts, ", "));
}

std::vector<Standing> MultiplayerMatchService::LiveStandings() const {
    if (!_start || _phase == MatchPhase::Idle) return {};
    // The ranking helpers are not const, partly because they hand out mutable `Player` pointers,
    // but they change none of this service's fields. They must stay that way, since callers here
    // hold a const object.
    return const_cast<MultiplayerMatchService*>(this)->Standings();
}

void MultiplayerMatchService::EndRaceNow() {
    if (!IsHost() || _phase != MatchPhase::Playing || !_hasClock) return;
    HostEndRaceBy(Now(), CutShortReason);
}

// --- Progress and metres

float MultiplayerMatchService::ProgressAt(float worldZ) const {
    // Written as a negation so that NaN is caught along with 0, the value before a city is loaded.
    // With a target of 500 and a multiplier of 2, z 100 gives 200 / 500 = 0.4, and z 300 is
    // clamped from 1.2 to 1.
    if (!(_targetDistance > 0)) return 0;
    return std::clamp(worldZ * _distanceMultiplier / _targetDistance, 0.0f, 1.0f);
}

// Takes metres that are already scaled, so unlike `ProgressAt` it applies no multiplier.
float MultiplayerMatchService::ProgressOf(float metres) const {
    if (!(_targetDistance > 0)) return 0;
    return std::clamp(metres / _targetDistance, 0.0f, 1.0f);
}

int MultiplayerMatchService::Metres(float progress) const {
    // Rounds down so that the full distance does not show early: 500 at 0.999 is 499.5, shown as
    // 499.
    return static_cast<int>(std::floor(_targetDistance * progress));
}

// --- Seats and standings

bool MultiplayerMatchService::TryGetRaceSeat(std::string_view id, RosterEntry& seat) {
    // `LocalId` is empty while the network has no id, and an empty id could otherwise match a
    // local seat that was never filled.
    if (id.empty()) return false;
    if (id == LocalId() && _localSeat.Id == id) {
        seat = _localSeat;
        return true;
    }
    // The seat recorded for the race goes before the room's, which is only the last resort.
    if (const Player* player = FindPlayer(id); player && player->HasSeat) {
        seat = player->Seat;
        return true;
    }
    return _room.TryGetSeat(id, seat);
}

StandingInput MultiplayerMatchService::WithSeat(StandingInput input) {
    RosterEntry seat;
    // A racer without a seat keeps the input as it came, nickname included.
    if (!TryGetRaceSeat(input.Id, seat)) return input;
    input.IconIndex = seat.IconIndex;
    input.Trophies = seat.Trophies;
    if (!seat.Nickname.empty()) input.Nickname = seat.Nickname;
    return input;
}

// The best flight is kept in milliseconds and ranked in seconds: 83450 becomes 83.45. An
// unfinished racer passes 0 and counts by its progress.
StandingInput MultiplayerMatchService::LocalInput() {
    return WithSeat({
        .Id = LocalId(),
        .Finished = _localFinished,
        .FinishSeconds = _localFinished ? static_cast<float>(_localBestFlightMs) / 1000.0f : 0.0f,
        .Progress = _localBest,
    });
}

std::vector<StandingInput> MultiplayerMatchService::StandingInputs() {
    std::vector<StandingInput> inputs;
    // The local racer is not in `_players`, so it is added by itself. Those who left stay in the
    // list, marked as such.
    inputs.push_back(LocalInput());
    for (Player* player : PlayersInMapOrder())
        inputs.push_back(WithSeat({
            .Id = player->Id,
            .Nickname = player->Nickname,
            .Finished = player->Finished,
            .FinishSeconds = player->Finished ? static_cast<float>(player->BestFlightMs) / 1000.0f : 0.0f,
            .Progress = player->Best,
            .Left = player->Left,
        }));
    return inputs;
}

std::vector<Standing> MultiplayerMatchService::Standings() {
    return MultiplayerStandings::Rank(StandingInputs());
}

// --- Shared helpers

int64_t MultiplayerMatchService::Now() const {
    return _network.ServerNowMs();
}

std::string MultiplayerMatchService::LocalId() const {
    // No id yet reads as an empty string, which `TryGetRaceSeat` turns down.
    return _network.LocalId().value_or("");
}

bool MultiplayerMatchService::IsHost() const {
    return _room.IsHost();
}

void MultiplayerMatchService::SetPhase(MatchPhase phase, bool raise) {
    // Stored before the event is raised, because listeners read the phase back. With `raise` false
    // the caller has to raise the event itself if listeners should know.
    _phase = phase;
    if (raise) OnRaceChanged.Raise();
}

// Null for an unknown id and for the local player. The pointer survives growth of `_players`,
// whose entries are held by `unique_ptr`, but not the removal of its entry.
MultiplayerMatchService::Player* MultiplayerMatchService::FindPlayer(std::string_view id) {
    const auto found = std::ranges::find_if(_players, [&](const auto& player) { return player->Id == id; });
    return found == _players.end() ? nullptr : found->get();
}

std::vector<MultiplayerMatchService::Player*> MultiplayerMatchService::PlayersInMapOrder() {
    std::vector<Player*> players;
    for (const auto& player : _players)
        players.push_back(player.get());
    return players;
}

std::vector<MultiplayerMatchService::Player*> MultiplayerMatchService::PlayersBySlot() {
    std::vector<Player*> players = PlayersInMapOrder();
    // Stable, so racers with equal slots keep the order of the round's list.
    std::ranges::stable_sort(players, {}, &Player::Slot);
    return players;
}

CancellationToken MultiplayerMatchService::RoundToken() const {
    // With no round this is a default token, tied to no source that `Dispose` cancels, so take it
    // only once the round's source exists.
    return _roundCts ? _roundCts->Token() : CancellationToken{};
}

GameStateMachine& MultiplayerMatchService::StateMachine() {
    return *_stateMachine;
}

RaceResultPage& MultiplayerMatchService::ResultState() {
    return *_resultState;
}

MultiplayerService& MultiplayerMatchService::Looks() {
    return *_looks;
}

RaceInterstitials& MultiplayerMatchService::Interstitials() {
    return *_interstitials;
}

RaceStartLine& MultiplayerMatchService::StartLine() {
    // Built on the first call, which is also when the camera controller is resolved. Code that
    // must not create one tests `_startLine` directly, as `Dispose` does.
    if (!_startLine) _startLine = std::make_unique<RaceStartLine>(_level, _resolver.Resolve<CameraController>());
    return *_startLine;
}

RaceBots* MultiplayerMatchService::Bots() {
    // Subscribes before handing the bots out, so that no launch, crash or finish the caller sets
    // off goes unheard. The result can still be null.
    SubscribeBots();
    return _bots.Get();
}

} // namespace Vostrelin
