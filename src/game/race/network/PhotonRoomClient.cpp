/*
 * Drives one realtime connection as a state machine that advances in Tick. Entering or leaving a
 * room is only recorded as a step with a deadline; each Tick first services the library, whose
 * callbacks update the room state and may end the step, and then moves the step on, connecting
 * when needed. Listing rooms and closing the room have their own pending operations beside that
 * step. Credentials have to be set before a request needs to connect, and without regular ticks
 * nothing times out or completes by waiting.
 */
#include "game/race/network/PhotonRoomClient.h"

#include "engine/core/Crypto.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "game/race/network/ServerTime.h"

#include <fmt/format.h>

namespace Vostrelin {

using namespace Engine;

namespace {

std::string StateName(RealtimeClient::State state) {
    using State = RealtimeClient::State;
    switch (state) {
    case State::New: return "PeerCreated";
    case State::Connecting: return "Connecting";
    case State::SigningIn: return "Authenticating";
    case State::OnMaster: return "ConnectedToMasterServer";
    case State::JoiningLobby: return "JoiningLobby";
    case State::InLobby: return "JoinedLobby";
    case State::Entering: return "Joining";
    case State::InRoom: return "Joined";
    case State::Leaving: return "Leaving";
    case State::Disconnecting: return "Disconnecting";
    case State::Disconnected: return "Disconnected";
    }
    return "Unknown";
}

// A disconnection with this cause counts as expected in OnDisconnected, even if _expectDisconnect
// was not set.
constexpr char ExpectedCause[] = "DisconnectByClientLogic";

/// Where a room can be asked for: joining the lobby is still on the way there.
bool IsOnMasterState(RealtimeClient::State state) {
    return state == RealtimeClient::State::OnMaster || state == RealtimeClient::State::InLobby;
}

} // namespace

// Missing loggers become empty functions, so the rest of the code calls _log and _warn without
// checking them. Nothing connects yet: that waits for EnsureOnMaster.
PhotonRoomClient::PhotonRoomClient(std::string appId, std::string appVersion, std::string region, std::string nickname,
                                   RelayAddress relay, Logger log, Logger warn, Clock clock)
    : _client(std::make_unique<RealtimeClient>(static_cast<RealtimeListener&>(*this))),
      _signIn{.appId = std::move(appId), .appVersion = std::move(appVersion), .region = std::move(region)},
      _relay(std::move(relay)), _nickname(std::move(nickname)), _log(log ? std::move(log) : [](const std::string&) {}),
      _warn(warn ? std::move(warn) : [](const std::string&) {}), _clock(std::move(clock)),
      _startedAtSeconds(Time::RealtimeSinceStartup()), _startedAtMs(ServerTime::ToMilliseconds(DateTime::UtcNow())) {
    _client->SetNickname(_nickname);
}

PhotonRoomClient::~PhotonRoomClient() {
    // Set before disconnecting, so that a report arriving during Disconnect is taken as expected
    // and does not raise ConnectionLost.
    _expectDisconnect = true;
    // Failed first: the disconnection below may report back at once, and what waits must hear of the close.
    const std::string closed = "The connection was closed";
    if (_operation) _operation->Fail(closed);
    if (_listing) _listing->Fail(closed);
    if (_closing) _closing->Fail(closed);
    _client->Disconnect();
}

// Members

std::string PhotonRoomClient::UserId() const {
    // The library's id wins once there is one; until then the id from the credentials stands in.
    return _client->UserId().empty() ? _credentialsUserId : _client->UserId();
}

bool PhotonRoomClient::IsInRoom() const {
    // Both conditions matter, because callers dereference Room() right after this check.
    return _client->InRoom() && _client->Room().has_value();
}

std::optional<std::string> PhotonRoomClient::RoomId() const {
    if (!IsInRoom()) return std::nullopt;
    return _client->Room()->id;
}

bool PhotonRoomClient::IsMasterClient() const {
    return IsInRoom() && _client->Room()->master == _client->Room()->localNumber;
}

std::optional<std::string> PhotonRoomClient::MasterId() const {
    if (!IsInRoom()) return std::nullopt;
    const RealtimeRoom& room = *_client->Room();
    // The own id goes through UserId, which can fall back on the credentials. Another master
    // without an id gives no value, not an empty string.
    if (room.master == room.localNumber) return UserId();
    const std::string id = UserIdOf(room.master);
    if (id.empty()) return std::nullopt;
    return id;
}

std::string PhotonRoomClient::UserIdOf(int32_t number) const {
    if (!IsInRoom()) return {};
    const auto& members = _client->Room()->members;
    const auto found = members.find(number);
    return found == members.end() ? std::string() : found->second.userId;
}

const std::vector<std::string>& PhotonRoomClient::Peers() {
    // The list is rebuilt on every call, so a reference or iterator from an earlier call sees its
    // contents replaced. The local player is not in it, since AddMember leaves them out.
    _peerIds.clear();
    for (const auto& [number, id] : _peersByActor)
        _peerIds.push_back(id);
    return _peerIds;
}

bool PhotonRoomClient::NeedsCredentials() const {
    // These are the two states in which EnsureOnMaster starts a connection, and so the moments
    // when the stored credentials are used.
    return LibraryState() == State::New || LibraryState() == State::Disconnected;
}

bool PhotonRoomClient::LibraryOnMaster() const {
    return IsOnMasterState(LibraryState());
}

bool PhotonRoomClient::IsOnMaster() const {
    return LibraryOnMaster();
}

bool PhotonRoomClient::IsIdle() const {
    return !IsInRoom() && _step == Step::None && !_listing;
}

// Credentials

void PhotonRoomClient::SetAnonymous(std::string userId) {
    _credentialsUserId = std::move(userId);
    _hasCredentials = !_credentialsUserId.empty();
    _signIn.userId = _credentialsUserId;
    // A token left from an earlier SetCredentials must not travel with the anonymous id.
    _signIn.token.clear();
}

void PhotonRoomClient::SetCredentials(std::string userId, std::string token) {
    _credentialsUserId = std::move(userId);
    // Has to be worked out before the token is moved from below. An empty id or an empty token
    // counts as having no credentials.
    _hasCredentials = !_credentialsUserId.empty() && !token.empty();
    _signIn.userId = _credentialsUserId;
    _signIn.token = std::move(token);
}

// Requests

RealtimeRoomArgs PhotonRoomClient::EnterArgs(const RoomOptions& options) const {
    RealtimeRoomArgs args{.roomId = options.RoomId.value_or(""),
                          .lobby = options.Lobby.value_or(""),
                          .visible = options.Listed,
                          .open = true,
                          .maxPlayers = options.Capacity,
                          .properties = NewRoomProperties(options),
                          .lobbyKeys = {RoomListingData::LobbyKeys.begin(), RoomListingData::LobbyKeys.end()},
                          .password =
                              std::string(RoomListingData::VerifierHash(options.PasswordVerifier.value_or("")))};
    // Without a chosen id the room gets a fresh GUID with its hyphens removed, so the request does
    // not go out with an empty id.
    if (args.roomId.empty()) args.roomId = Strings::Replace(Crypto::NewGuid(), "-", "");
    return args;
}

RealtimeProperties PhotonRoomClient::NewRoomProperties(const RoomOptions& options) {
    RealtimeProperties properties = RoomListingData::ForNewRoom(options);
    for (const auto& [key, value] : options.Data)
        SetProperty(properties, key, value);
    return properties;
}

std::shared_ptr<PhotonOperation> PhotonRoomClient::BeginCreateRoom(const RoomOptions& options, std::string nickname) {
    // The name is kept here as well as in the library, because ReplaceClient has to give it to a
    // new client.
    _client->SetNickname(_nickname = std::move(nickname));
    return Begin(Step::Creating, EnterArgs(options));
}

std::shared_ptr<PhotonOperation> PhotonRoomClient::BeginJoinRoom(std::string roomId, std::string nickname,
                                                                 std::string password) {
    _client->SetNickname(_nickname = std::move(nickname));
    return Begin(Step::Joining, RealtimeRoomArgs{.roomId = std::move(roomId), .password = std::move(password)});
}

std::shared_ptr<PhotonOperation> PhotonRoomClient::BeginQuickMatch(const RoomOptions& options, std::string nickname) {
    _client->SetNickname(_nickname = std::move(nickname));
    RealtimeRoomArgs args = EnterArgs(options);
    // The filter is stored because the request is sent later, from TickEnter, and sent again on
    // each retry. An unset mode is matched as an empty string.
    _joinRandomExpected = {{RoomListingData::ModeKey, options.Mode.value_or("")}};
    _joinRandomLobby = options.Lobby.value_or("");
    _matchAttempts = 0;
    return Begin(Step::Matching, std::move(args));
}

std::shared_ptr<PhotonOperation> PhotonRoomClient::BeginLeaveRoom() {
    // A leave during an unfinished enter is allowed and replaces it. With no room and no step
    // there is nothing to undo, so the caller gets an operation that is already complete.
    if (IsInRoom() || _step != Step::None) return Begin(Step::Leaving, std::nullopt);
    auto done = std::make_shared<PhotonOperation>();
    done->Complete();
    return done;
}

// Replaces whatever step was running; its operation fails, so its waiter is not left hanging.
// Nothing is sent here: TickOperation does that. The deadline covers the whole step, including
// connecting and quick match retries, and is not extended on the way.
std::shared_ptr<PhotonOperation> PhotonRoomClient::Begin(Step step, std::optional<RealtimeRoomArgs> arguments) {
    const int64_t now = LocalMs();
    _lastUseMs = now;
    if (_operation) _operation->Fail("Replaced by another request");
    _operation = std::make_shared<PhotonOperation>();
    _step = step;
    _stepSent = false;
    _enterArgs = std::move(arguments);
    _stepDeadlineMs = now + (step == Step::Leaving ? LeaveTimeoutMs : OperationTimeoutMs);
    return _operation;
}

std::shared_ptr<PhotonOperation> PhotonRoomClient::BeginListRooms() {
    const int64_t now = LocalMs();
    _lastUseMs = now;
    // Callers that ask while a listing is pending share its operation and its original deadline.
    if (_listing) return _listing;
    _listing = std::make_shared<PhotonOperation>();
    _listingDeadlineMs = now + OperationTimeoutMs;
    // The local copy is needed because TickListing may complete or fail the listing at once and
    // clear _listing, for example when already in a room.
    const auto listing = _listing;
    TickListing(now);
    return listing;
}

// Closing counts as done when the server's own property change comes back, not when it is sent.
// The member snapshot is taken at that moment, so someone who got in just before the close is
// still included.
std::shared_ptr<PhotonOperation> PhotonRoomClient::BeginCloseRoom() {
    const int64_t now = LocalMs();
    _lastUseMs = now;
    if (_closing) return _closing;
    auto closing = std::make_shared<PhotonOperation>();
    if (!IsInRoom()) {
        closing->Fail("Not in a room");
        return closing;
    }
    // The server already reported the room closed, so no further change would arrive to wait for.
    if (!_serverOpen) {
        SnapshotMembers();
        closing->Complete();
        return closing;
    }
    _closing = closing;
    _closingDeadlineMs = now + CloseEchoWaitMs;
    // If the room already reads as closed locally, nothing more is sent and only the confirmation
    // is awaited.
    if (_client->Room()->open) _client->SetRoomProperties({{RoomKeys::Open, false}});
    return closing;
}

std::vector<RoomListing> PhotonRoomClient::ReadRooms() const {
    std::vector<RoomListing> listings;
    for (const auto& [id, entry] : _rooms)
        if (entry.memberCount >= 1)
            listings.push_back(
                RoomListingData::Read(id, entry.memberCount, entry.maxPlayers, entry.open, entry.properties));
    return listings;
}

// The room

std::optional<Bytes> PhotonRoomClient::ReadRoomData(std::string_view key) const {
    if (!IsInRoom() || key.empty()) return std::nullopt;
    const RealtimeValue* value = FindProperty(_client->Room()->properties, std::string(key));
    // A value of another type reads as absent, while an empty byte array is returned as a real
    // value.
    const Bytes* bytes = value ? value->Get<Bytes>() : nullptr;
    if (!bytes) return std::nullopt;
    return *bytes;
}

void PhotonRoomClient::WriteRoomData(std::string_view key, Bytes value) {
    if (!IsInRoom() || key.empty()) return;
    _client->SetRoomProperties({{std::string(key), std::move(value)}});
}

void PhotonRoomClient::SetPhase(RoomPhase phase, int64_t roundEndSeconds, bool open) {
    if (!IsInRoom()) return;
    RealtimeProperties changes = RoomListingData::ForPhase(phase, roundEndSeconds);
    // The open flag travels in the same call as the phase, so the two are not sent as separate
    // changes.
    changes.emplace_back(RoomKeys::Open, open);
    _client->SetRoomProperties(changes);
}

void PhotonRoomClient::SetMaxPlayers(int32_t maxPlayers) {
    if (!IsInRoom()) return;
    // At least one seat remains: 0 or -3 becomes 1. A limit equal to the current one sends
    // nothing.
    const int32_t limit = std::max(1, maxPlayers);
    if (limit != _client->Room()->maxPlayers) _client->SetRoomProperties({{RoomKeys::MaxPlayers, limit}});
}

// True means that the request was accepted for sending, not that the master has changed; that is
// reported through OnMasterChanged. The local player's id is not among the peers, so it gives
// false unless a peer shares it.
bool PhotonRoomClient::HandOverMaster(std::string_view id) {
    if (!IsInRoom() || id.empty()) return false;
    for (const auto& [number, peer] : _peersByActor)
        if (peer == id) {
            if (!_client->SetMaster(number)) return false;
            // Pushed out now, without waiting for the next Tick.
            _client->SendOutgoing();
            return true;
        }
    return false;
}

void PhotonRoomClient::Send(const Bytes& payload, bool reliable) {
    if (!IsInRoom() || _peersByActor.empty()) return;
    _client->RaiseEvent(GameEvent, payload, RealtimeReceivers::Others, reliable);
}

void PhotonRoomClient::SendAs(std::string_view senderId, const Bytes& payload, bool reliable) {
    if (!IsInRoom() || _peersByActor.empty() || senderId.empty()) return;
    // The receiving side, in OnEvent, expects exactly this pair, name first and bytes second, and
    // drops other shapes. It also drops the event unless the sender is the room's master.
    _client->RaiseEvent(ProxyEvent, RealtimeValue::Array{std::string(senderId), payload}, RealtimeReceivers::Others,
                        reliable);
}

// Per frame

void PhotonRoomClient::Tick() {
    // Goes first, so that the steps below work on the state left by this frame's callbacks.
    // TickIdle comes last, so it already sees requests that ended in this tick.
    _client->Service();
    // OnMasterChanged only sets the flag. Several changes within one Service call therefore raise
    // one event, carrying the master as it stands now, and a change is dropped if the room is gone
    // by then.
    if (std::exchange(_masterChangePending, false) && IsInRoom()) MasterChanged.Raise(MasterId().value_or(""));
    const int64_t now = LocalMs();
    TickStuckDisconnect(now);
    TickOperation(now);
    TickListing(now);
    TickClosing(now);
    TickClock(now);
    TickIdle(now);
}

std::string PhotonRoomClient::StepName() const {
    switch (_step) {
    case Step::None: return "None";
    case Step::Creating: return "Creating";
    case Step::Joining: return "Joining";
    case Step::Matching: return "Matching";
    case Step::Leaving: return "Leaving";
    }
    return "None";
}

void PhotonRoomClient::TickOperation(int64_t now) {
    if (_step == Step::None) return;
    // The deadline itself still counts as in time; the step times out one millisecond later.
    if (_stepDeadlineMs >= now) {
        if (_step == Step::Leaving)
            TickLeave();
        else
            TickEnter();
        return;
    }
    _warn(fmt::format("{} timed out: Photon {} on {}{}", StepName(), StateName(LibraryState()),
                      IsInRoom() ? "GameServer" : "MasterServer",
                      _stepSent ? ", the request was sent" : ", the request was never sent"));
    if (_step == Step::Leaving) {
        // A leave that gets no answer ends by dropping the connection, which also gets out of the
        // room, so it is finished as a success. Disconnect may already finish the step through
        // OnDisconnected; the Finish below then finds no operation and does nothing more.
        Disconnect();
        Finish(std::nullopt);
    } else {
        Finish("Timed out");
    }
}

void PhotonRoomClient::TickEnter() {
    if (IsInRoom() && _stepSent) {
        // Entering is complete only when the clock is ready too, so whoever waits for the
        // operation can rely on server time. The step's deadline covers this wait as well.
        if (!IsClockReady()) return;
        _status = IsMasterClient() ? "In the room (master client)" : "In the room";
        return Finish(std::nullopt);
    }
    if (IsInRoom()) {
        // In a room although this step has sent nothing: it is the previous room, which must be
        // left first. The flag tells OnLeftRoom that the departure was asked for, so no lost
        // connection is raised.
        if (LibraryState() == State::InRoom && _client->LeaveRoom()) _leaveRequested = true;
        return;
    }
    // After sending, the answer comes through OnJoinedRoom or OnEnterFailed. When EnsureOnMaster
    // returns false it may have failed the step and cleared _enterArgs, so the code below must not
    // run.
    if (_stepSent || !EnsureOnMaster()) return;
    bool sent = false;
    switch (_step) {
    case Step::Creating:
        _status = "Opening the room";
        sent = _client->CreateRoom(*_enterArgs);
        break;
    case Step::Matching:
        _status = "Looking for a race";
        sent = _client->JoinRandomOrCreate(_joinRandomExpected, _joinRandomLobby, *_enterArgs);
        break;
    case Step::Joining:
        _status = "Joining the room";
        sent = _client->JoinRoom(_enterArgs->roomId, _enterArgs->password);
        break;
    default: break;
    }
    if (sent)
        _stepSent = true;
    else
        Finish("The request could not be sent");
}

void PhotonRoomClient::TickLeave() {
    if (IsInRoom()) {
        // If the library refuses, both flags stay false and the next tick tries again.
        if (!_stepSent && LibraryState() == State::InRoom) _stepSent = _leaveRequested = _client->LeaveRoom();
        return;
    }
    const State state = LibraryState();
    // Only settled states end the leave. If it was asked for while a join was still under way, the
    // step waits; should the join succeed, the branch above leaves that room, and the step ends
    // once the client is back on the master.
    if (state == State::New || state == State::InLobby || state == State::Disconnected || state == State::OnMaster)
        Finish(std::nullopt);
}

void PhotonRoomClient::Finish(std::optional<std::string> error) {
    // The operation and step are cleared before anyone is told, so a new request started in
    // response is not wiped out afterwards. No error means success.
    const std::shared_ptr<PhotonOperation> operation = std::exchange(_operation, nullptr);
    _enterArgs.reset();
    _step = Step::None;
    if (!operation) return;
    if (error)
        operation->Fail(*error);
    else
        operation->Complete();
}

// Fails the step and the listing, the two kinds of request that need the master connection. A
// pending close is not touched.
void PhotonRoomClient::FailPending(const std::string& error) {
    if (_step != Step::None) Finish(error);
    if (_listing) std::exchange(_listing, nullptr)->Fail(error);
}

bool PhotonRoomClient::EnsureOnMaster() {
    // Read once, before connecting: the call that starts a connection returns false, and callers
    // simply ask again on a later tick.
    const State state = LibraryState();
    if (state == State::New || state == State::Disconnected) {
        if (!_hasCredentials) {
            FailPending("Not signed in");
            return false;
        }
        _status = "Connecting";
        _log(std::string("Connecting over ") + (UseWebSockets ? "wss" : "udp"));
        _expectDisconnect = false;
        _connectStartedMs = LocalMs();
        _connectReportPending = true;
        // Remembers what was asked for, so the report in OnConnectedToMaster stays right if the
        // setting changes while connecting.
        _connectOverWebSockets = UseWebSockets;
        // Falling back makes sense only when starting over UDP; a connection that starts as a
        // stream has it turned off.
        const RealtimeRoute route{
            .stream = _connectOverWebSockets, .fallBack = !_connectOverWebSockets, .tls = _relay.tls};
        if (!_client->Connect(_relay.host, _relay.port, _signIn, route)) _warn("Photon refused to start connecting");
    }
    return IsOnMasterState(state);
}

void PhotonRoomClient::TickListing(int64_t now) {
    if (!_listing) return;
    // Entering or leaving takes precedence. The listing completes without an error, and ReadRooms
    // then gives whatever is known at that point.
    if (IsInRoom() || _step != Step::None) return std::exchange(_listing, nullptr)->Complete();
    if (_listingDeadlineMs < now) {
        _warn(fmt::format("The room list timed out: Photon {} on {}", StateName(LibraryState()), "MasterServer"));
        return std::exchange(_listing, nullptr)->Fail("Timed out");
    }
    if (!EnsureOnMaster()) return;
    if (LibraryState() == State::OnMaster) {
        _client->JoinLobby();
        return;
    }
    if (LibraryState() != State::InLobby) return;
    // Completes on the first list, or without one when more than FirstListWaitMs has passed since
    // joining the lobby. A lobby that sends no list thus gives an empty result instead of a
    // timeout.
    if (!_listReceived && now - _joinedLobbyAtMs < FirstListWaitMs + 1) return;
    std::exchange(_listing, nullptr)->Complete();
}

void PhotonRoomClient::TickClosing(int64_t now) {
    if (!_closing) return;
    if (!IsInRoom()) return std::exchange(_closing, nullptr)->Fail("Left the room");
    // The usual completion is in OnRoomPropertiesChanged; the code below runs only if no
    // confirmation came in time.
    if (now <= _closingDeadlineMs) return;
    _warn("The server did not confirm the room close; treating the room as closed");
    // With this set, another BeginCloseRoom completes at once instead of waiting again.
    _serverOpen = false;
    SnapshotMembers();
    std::exchange(_closing, nullptr)->Complete();
}

void PhotonRoomClient::TickIdle(int64_t now) {
    if (!IsIdle()) {
        // Moves along while the client is busy, so the idle time is counted from the end of the
        // last use.
        _lastUseMs = now;
        return;
    }
    if (LibraryOnMaster() && now - _lastUseMs > IdleDisconnectMs) {
        _log("Idle outside a room, closing the connection");
        Disconnect();
    }
}

void PhotonRoomClient::HandleBackground() {
    // Same conditions as the idle timeout but without the wait. An attempt that is still
    // connecting is left alone.
    if (IsIdle() && LibraryOnMaster()) {
        _log("Going to the background outside a room, closing the connection");
        Disconnect();
    }
}

void PhotonRoomClient::Disconnect() {
    _expectDisconnect = true;
    _client->Disconnect();
}

void PhotonRoomClient::TickStuckDisconnect(int64_t now) {
    if (LibraryState() != State::Disconnecting) {
        _disconnectingSinceMs = 0;
        return;
    }
    // Zero means that no wait is being measured. The first tick in this state only notes the time;
    // later ones compare against it.
    if (_disconnectingSinceMs == 0) {
        _disconnectingSinceMs = now;
        return;
    }
    if (now - _disconnectingSinceMs < StuckDisconnectMs) return;
    // Copied, because the client that holds the text is destroyed below.
    const std::string cause = _client->DisconnectCause().empty() ? "None" : _client->DisconnectCause();
    _warn(fmt::format("Photon stayed in Disconnecting for {}s ({}): starting over with a new connection",
                      (now - _disconnectingSinceMs) / 1000, cause));
    _disconnectingSinceMs = 0;
    // The replacement happens in Tick after Service has returned, not from inside a callback of
    // the client being destroyed. OnDisconnected is then called by hand to run the usual cleanup,
    // with the new client already in place.
    ReplaceClient();
    OnDisconnected(cause);
}

void PhotonRoomClient::ReplaceClient() {
    _client = std::make_unique<RealtimeClient>(static_cast<RealtimeListener&>(*this));
    _client->SetNickname(_nickname);
}

// The library's reports

void PhotonRoomClient::ClearRoomList() {
    _rooms.clear();
    _listReceived = false;
}

void PhotonRoomClient::ArriveOnMaster(const std::string& region) {
    _status = fmt::format("Connected ({}, {})", region, _client->OverStream() ? "wss" : "udp");
    ClearRoomList();
}

void PhotonRoomClient::OnConnectedToMaster(const std::string& region) {
    const bool overStream = _client->OverStream();
    ArriveOnMaster(region);
    // One report for each connection started by EnsureOnMaster; arriving on the master again
    // without a new Connect raises nothing.
    if (!std::exchange(_connectReportPending, false)) return;
    const ConnectionReport report{.RequestedWebSockets = _connectOverWebSockets,
                                  .UsedWebSockets = overStream,
                                  .Seconds = static_cast<float>(LocalMs() - _connectStartedMs) / 1000,
                                  .Region = region};
    if (report.FellBack())
        _warn(fmt::format("UDP got no answer: connected over WebSockets after {:.1f}s", report.Seconds));
    Connected.Raise(report);
}

void PhotonRoomClient::OnSignInFailed(const std::string& message) {
    _warn("Photon sign-in failed: " + message);
    // Stops EnsureOnMaster from trying the rejected credentials again; new ones must be set before
    // the next connection.
    _hasCredentials = false;
    _status = "Sign-in failed";
    FailPending("Sign-in failed");
}

void PhotonRoomClient::OnLobbyJoined() {
    ClearRoomList();
    _joinedLobbyAtMs = LocalMs();
}

void PhotonRoomClient::OnLobbyLeft() {
    ClearRoomList();
}

void PhotonRoomClient::OnRoomListUpdate(const std::vector<RealtimeRoomEntry>& entries) {
    _listReceived = true;
    // Updates are partial: a listed room is replaced or removed, and rooms not mentioned stay as
    // they were.
    for (const RealtimeRoomEntry& entry : entries) {
        if (entry.removed)
            _rooms.erase(entry.roomId);
        else
            _rooms[entry.roomId] = entry;
    }
}

void PhotonRoomClient::OnJoinedRoom(bool) {
    const RealtimeRoom& room = *_client->Room();
    _wasInRoom = true;
    // A quick match may join or create, and the step alone does not tell which. Being member
    // number 1 is taken to mean that this client created the room.
    _createdRoom = _step == Step::Creating || (_step == Step::Matching && room.localNumber == 1);
    ClearRoomList();
    ResetClock();
    StartClockSync();
    _masterChangePending = _leaveRequested = false;
    _serverOpen = room.open;
    // Members who were there first are announced through PeerConnected just like later arrivals.
    // This runs last, so handlers already find the room state and the clock reset for this room.
    for (const auto& [number, member] : room.members)
        AddMember(member);
}

void PhotonRoomClient::AddMember(const RealtimeMember& member) {
    // Skips the local player, members without an id and numbers already known, so a member
    // reported both on joining and as an arrival raises PeerConnected once.
    if (!_client->Room() || member.number == _client->Room()->localNumber || member.userId.empty() ||
        _peersByActor.contains(member.number))
        return;
    _peersByActor[member.number] = member.userId;
    PeerConnected.Raise(member.userId);
}

std::string PhotonRoomClient::DescribeEnterError(int32_t code, const std::string& message) const {
    switch (code) {
    case RealtimeErrors::ServerFull: return "The servers are full, try again later";
    case RealtimeErrors::RoomMissing: return "The room no longer exists";
    case RealtimeErrors::RoomClosed: return "A round is in progress";
    case RealtimeErrors::RoomFull: return "The room is full";
    case RealtimeErrors::RoomIdTaken: return "That code is taken";
    case RealtimeErrors::WrongPassword: return "Wrong password";
    case RealtimeErrors::TooManyAttempts: return "Too many tries, wait a moment";
    case 32746:
    case RealtimeErrors::AlreadyInRoom: return "This player is already in the room";
    // The server's own text is passed on for other codes; with an empty message, code 12345 would
    // read "Error 12345".
    default: return message.empty() ? fmt::format("Error {}", code) : message;
    }
}

void PhotonRoomClient::OnEnterFailed(RealtimeFrame request, int32_t code, const std::string& message) {
    const std::string text = DescribeEnterError(code, message);
    // A failure is matched with the step now running, so a late answer to a different kind of
    // request does not end it.
    if (request == RealtimeFrame::CreateRoom && _step == Step::Creating) return Finish(text);
    if (request == RealtimeFrame::JoinRandom && _step == Step::Matching) return Finish(text);
    if (request != RealtimeFrame::JoinRoom) return;
    const bool retry =
        code == RealtimeErrors::RoomMissing || code == RealtimeErrors::RoomClosed || code == RealtimeErrors::RoomFull;
    // The room that was found vanished, closed or filled up before the join got through. Counts 0,
    // 1 and 2 each allow another try, so the fourth such failure ends the step. Clearing _stepSent
    // makes TickEnter send the request again.
    if (_step == Step::Matching && retry && _matchAttempts < 3) {
        ++_matchAttempts;
        _stepSent = false;
        _status = "Room closed, looking again";
    } else if (_step == Step::Joining || _step == Step::Matching) {
        Finish(text);
    }
}

void PhotonRoomClient::LeaveRoomState() {
    _wasInRoom = _createdRoom = _masterChangePending = false;
    _serverOpen = true;
    _membersAtClose.clear();
    if (_closing) std::exchange(_closing, nullptr)->Fail("Left the room");
    ResetClock();
    // Peers are dropped without a PeerDisconnected for each; that event is for members leaving
    // while this client stays.
    _peersByActor.clear();
}

void PhotonRoomClient::OnLeftRoom() {
    // Has to be read before LeaveRoomState clears _wasInRoom.
    const bool asked = !_wasInRoom || _leaveRequested;
    _leaveRequested = false;
    LeaveRoomState();
    // The connection outlives the room: the client is back where rooms are asked for, and says so as on arriving.
    ArriveOnMaster(_client->Region());
    if (asked || _expectDisconnect) return;
    _warn("Dropped out of the room");
    ConnectionLost.Raise();
}

void PhotonRoomClient::OnDisconnected(const std::string& cause) {
    const bool expected = cause == ExpectedCause || _expectDisconnect;
    // Used up by this one report, so a later unplanned drop is not mistaken for a wanted one.
    _expectDisconnect = false;
    _status = expected ? "Offline" : fmt::format("Offline ({})", cause);
    ClearRoomList();
    // Worked out before LeaveRoomState and Finish, which clear _wasInRoom and _step. A drop during
    // a leave is not a loss, because the player was going anyway.
    const bool dropped = !expected && _wasInRoom && _step != Step::Leaving;
    if (!expected && !dropped) _log(fmt::format("Disconnected outside a room: {}", cause));
    LeaveRoomState();
    if (_step == Step::Leaving)
        Finish(std::nullopt);
    else if (_step != Step::None)
        Finish(fmt::format("Disconnected: {}", cause));
    // After an expected disconnection the listing stays pending, and TickListing connects again
    // for it until its deadline.
    if (!expected && _listing) std::exchange(_listing, nullptr)->Fail(fmt::format("Disconnected: {}", cause));
    if (dropped) {
        _warn(fmt::format("Dropped out of the room: {}", cause));
        // Raised last, when the old room's state and requests are cleared, so a handler can start
        // a new request.
        ConnectionLost.Raise();
    }
}

void PhotonRoomClient::OnMemberEntered(const RealtimeMember& member) {
    AddMember(member);
}

void PhotonRoomClient::OnMemberLeft(const RealtimeMember& member) {
    const auto found = _peersByActor.find(member.number);
    if (found == _peersByActor.end()) return;
    // Copied before the erase invalidates the entry. The event follows the erase, so Peers() no
    // longer contains the member when handlers run.
    const std::string id = found->second;
    _peersByActor.erase(found);
    PeerDisconnected.Raise(id);
}

void PhotonRoomClient::OnRoomPropertiesChanged(const RealtimeProperties& changed) {
    // Only a change that carries the open flag as a bool updates _serverOpen; other changes leave
    // it alone.
    if (const RealtimeValue* open = FindProperty(changed, RoomKeys::Open); open && open->Get<bool>()) {
        _serverOpen = *open->Get<bool>();
        if (!_serverOpen && _closing) {
            SnapshotMembers();
            std::exchange(_closing, nullptr)->Complete();
        }
    }
    for (const auto& [key, value] : changed)
        if (const auto* name = key.Get<std::string>(); name && !RoomListingData::IsLobbyKey(*name))
            RoomDataChanged.Raise(*name);
}

void PhotonRoomClient::OnMasterChanged(const RealtimeMember& master) {
    // Raising the event waits for Tick, after the library has finished its callbacks.
    _masterChangePending = true;
    if (!_client->Room()) return;
    if (master.number != _client->Room()->localNumber) {
        StartClockSync();
        return;
    }
    // As master this client counts its clock as synced, which also lets a pending enter step pass
    // IsClockReady.
    _clockSynced = true;
    _clockSyncing = false;
    _status = "In the room (master client)";
}

void PhotonRoomClient::SnapshotMembers() {
    _membersAtClose.clear();
    if (!IsInRoom()) return;
    const RealtimeRoom& room = *_client->Room();
    for (const auto& [number, member] : room.members) { // ordered by number
        // The local player is included, with the id from UserId in case the member entry has none.
        // Members without an id are left out.
        const std::string id = number == room.localNumber ? UserId() : member.userId;
        if (!id.empty()) _membersAtClose.push_back(id);
    }
}

void PhotonRoomClient::OnEvent(uint8_t code, int32_t sender, const RealtimeValue& content) {
    const Bytes* bytes = content.Get<Bytes>();
    switch (code) {
    case GameEvent:
        // Game messages count only from known peers; content that is not bytes is ignored.
        if (bytes && _peersByActor.contains(sender)) Message.Raise(_peersByActor.at(sender), *bytes);
        return;
    case ClockPingEvent:
        if (bytes) HandleClockPing(sender, *bytes);
        return;
    case ClockPongEvent:
        if (bytes) HandleClockPong(sender, *bytes);
        return;
    case ProxyEvent: {
        // In the name of a bot, only from the room's master, and never in the name of a real member.
        if (!IsInRoom() || sender != _client->Room()->master || !_peersByActor.contains(sender)) return;
        const auto* pair = content.Get<RealtimeValue::Array>();
        if (!pair || pair->size() != 2) return;
        const auto* name = (*pair)[0].Get<std::string>();
        const auto* payload = (*pair)[1].Get<Bytes>();
        if (!name || name->empty() || !payload || *name == UserId()) return;
        for (const auto& [number, id] : _peersByActor)
            if (id == *name) return;
        Message.Raise(*name, *payload);
        return;
    }
    default: return;
    }
}

} // namespace Vostrelin
