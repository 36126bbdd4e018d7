/*
 * Runs the room operations as coroutines over a single room client, created on first need and
 * replaced when the region changes. An entering or listing call obtains a signed-in client, begins
 * an operation on it and checks it once a frame until it is done, while PumpAsync ticks the client
 * and its events are raised again as this class's own. The client can be dropped during a wait, so
 * code that resumes compares its pointer with `_client` before using it. Messages sent for bots
 * also pass through a local queue that the pump empties. Dispose ends all of this.
 */
#include "game/race/network/PhotonMultiplayerNetwork.h"

#include "game/backend/BackendConfig.h"
#include "game/backend/PlayFabSession.h"
#include "game/device/user/UserService.h"
#include "game/race/RaceIdentity.h"
#include "game/race/match/AppPauseWatcher.h"
#include "game/race/network/RelayDirectory.h"
#include "game/race/network/ServerTime.h"
#include "game/rules/MultiplayerSettings.h"

#include <fmt/format.h>

namespace Vostrelin {

PhotonMultiplayerNetwork::PhotonMultiplayerNetwork(PlayFabSession& session, UserService& users,
                                                   const BackendConfig& backend)
    : _session(session), _users(users), _backend(backend) {}

PhotonMultiplayerNetwork::~PhotonMultiplayerNetwork() = default;

void PhotonMultiplayerNetwork::Info(const std::string& line) const {
    Log::Info("{} {}", LogTag, line);
}

void PhotonMultiplayerNetwork::Warn(const std::string& line) const {
    Log::Warning("{} {}", LogTag, line);
}

// Members

std::optional<std::string> PhotonMultiplayerNetwork::LocalId() const {
    if (!_client) return std::nullopt;
    return _client->UserId();
}

std::optional<std::string> PhotonMultiplayerNetwork::RoomId() const {
    return _client ? _client->RoomId() : std::nullopt;
}

const std::vector<std::string>& PhotonMultiplayerNetwork::Peers() {
    // The returned reference is to a member that the next call overwrites, so a caller that needs
    // the list for longer has to copy it.
    _peerIds.clear();
    if (_client) _peerIds = _client->Peers();
    return _peerIds;
}

std::optional<std::string> PhotonMultiplayerNetwork::MasterId() const {
    if (!_client || !_client->IsInRoom()) return std::nullopt;
    // As master, this client answers with its own id and doesn't consult the room's master id. An
    // empty id from the client counts as no master.
    if (_client->IsMasterClient()) return _client->UserId();
    std::optional<std::string> id = _client->MasterId();
    if (id && id->empty()) return std::nullopt;
    return id;
}

bool PhotonMultiplayerNetwork::IsMaster() const {
    return _client && _client->IsInRoom() && _client->IsMasterClient();
}

bool PhotonMultiplayerNetwork::IsRoomOpen() const {
    return _client && _client->IsRoomOpen();
}

int64_t PhotonMultiplayerNetwork::ServerNowMs() const {
    // Without a client there is no shared clock, so the device's own UTC time stands in and may
    // differ from the other players' time.
    return _client ? _client->NowMs() : ServerTime::ToMilliseconds(DateTime::UtcNow());
}

std::string PhotonMultiplayerNetwork::Status() const {
    return _client ? _client->Status() : "Offline";
}

void PhotonMultiplayerNetwork::SetUseWebSockets(bool value) {
    // Remembered as well as passed on, because EnsureClientAsync gives the value to each client it
    // creates later.
    _useWebSockets = value;
    if (_client) _client->UseWebSockets = value;
}

// Room operations

Task<std::vector<RoomListing>> PhotonMultiplayerNetwork::FindRoomsAsync(CancellationToken ct) {
    PhotonRoomClient* client = co_await SignedInClientAsync(ct);
    co_await RunAsync(client->BeginListRooms(), ct);
    // The client may have been dropped or replaced during the wait. Only the addresses are
    // compared here, so a stale pointer is not dereferenced.
    if (_client.get() != client) throw MultiplayerNetworkException("The connection was closed");
    co_return client->ReadRooms();
}

Task<> PhotonMultiplayerNetwork::CreateRoomAsync(RoomOptions options, std::string nickname, CancellationToken ct) {
    // Copied out before the call, since `options` is moved in the same argument list and the order
    // of evaluating arguments is unspecified.
    std::string name = options.Name.value_or("");
    return EnterAsync(Entry::Create, std::move(options), {}, std::move(name), std::move(nickname), ct);
}

Task<> PhotonMultiplayerNetwork::JoinRoomAsync(RoomListing room, std::string nickname, CancellationToken ct) {
    // A private room's listing carries the verifier that the typed password makes, whose hash the relay checks.
    RoomOptions password{.PasswordVerifier = std::move(room.PasswordVerifier)};
    return EnterAsync(Entry::Join, std::move(password), std::move(room.RoomId), std::move(room.Name),
                      std::move(nickname), ct);
}

Task<bool> PhotonMultiplayerNetwork::QuickMatchAsync(RoomOptions options, std::string nickname, CancellationToken ct) {
    co_await EnterAsync(Entry::Quick, std::move(options), {}, {}, std::move(nickname), ct);
    // Known only after entering, because a quick match may either open a room or join one.
    co_return IsMaster();
}

// Leaves the present room, runs the steps and, if they fail or are cancelled, leaves again so that
// no half-entered room remains. The caller then gets the first error, not one from the cleanup.
Task<> PhotonMultiplayerNetwork::EnterAsync(Entry entry, RoomOptions options, std::string roomId, std::string name,
                                            std::string nickname, CancellationToken ct) {
    co_await LeaveAsync();
    // Settled turns an exception into a value, because C++ doesn't allow co_await inside a catch
    // handler and the cleanup below has to wait.
    const Outcome<> entered =
        co_await EnterStepsAsync(entry, std::move(options), std::move(roomId), std::move(name), std::move(nickname), ct)
            .Settled();
    if (!entered.Succeeded()) {
        co_await LeaveAsync();
        entered.Rethrow();
    }
}

Task<> PhotonMultiplayerNetwork::EnterStepsAsync(Entry entry, RoomOptions options, std::string roomId, std::string name,
                                                 std::string nickname, CancellationToken ct) {
    PhotonRoomClient* client = co_await SignedInClientAsync(ct);
    options.Capacity = std::clamp(options.Capacity, MultiplayerSettings::MinRoomSize, MultiplayerSettings::MaxRoomSize);
    switch (entry) {
    case Entry::Create: co_await RunAsync(client->BeginCreateRoom(options, nickname), ct); break;
    case Entry::Join:
        co_await RunAsync(
            client->BeginJoinRoom(roomId, nickname,
                                  std::string(RoomListingData::VerifierHash(options.PasswordVerifier.value_or("")))),
            ct);
        break;
    case Entry::Quick: co_await RunAsync(client->BeginQuickMatch(options, nickname), ct); break;
    }
    // Checked before the log lines, which read the room id and `CreatedRoom` from the client.
    if (_client.get() != client) throw MultiplayerNetworkException("The connection was closed");
    const std::string id = RoomId().value_or("");
    switch (entry) {
    case Entry::Create: Info(fmt::format("Opened room '{}' ({})", name, id)); break;
    case Entry::Join: Info(fmt::format("Joined room '{}' ({})", name, id)); break;
    case Entry::Quick:
        Info(fmt::format("Quick match: {} room {}{}", client->CreatedRoom() ? "opened" : "joined", id,
                         IsMaster() ? " as its master" : ""));
        break;
    }
}

Task<> PhotonMultiplayerNetwork::LeaveAsync() {
    // Cleared even without a client, so that bot messages queued for the old room can't turn up in
    // the next one.
    _loopback.clear();
    if (!_client) co_return;
    // The empty token keeps a caller's cancellation from cutting the leaving short. EnterAsync
    // relies on that when it cleans up after a cancelled entry.
    const Outcome<> left = co_await RunAsync(_client->BeginLeaveRoom(), {}).Settled();
    if (!left.Failed()) co_return;
    try {
        left.Rethrow();
    } catch (const MultiplayerNetworkException& error) {
        Warn(std::string("Leaving the room failed: ") + error.what());
    }
}

Task<> PhotonMultiplayerNetwork::SetPhaseAsync(RoomPhase phase, int64_t roundEndSeconds, bool open) {
    // IsMaster is true only with a client in a room, so it also guards the dereference. The other
    // master-only methods rely on the same check.
    if (IsMaster()) _client->SetPhase(phase, roundEndSeconds, open);
    return {};
}

void PhotonMultiplayerNetwork::HandOverMaster(const std::string& id) {
    if (!IsMaster()) return;
    if (!_client->HandOverMaster(id)) Warn("Could not hand the room over to " + id);
}

void PhotonMultiplayerNetwork::SetSeatCount(int32_t seats) {
    if (IsMaster()) _client->SetMaxPlayers(seats);
}

Task<std::vector<std::string>> PhotonMultiplayerNetwork::CloseRoomAsync(CancellationToken ct) {
    if (!_client || !_client->IsInRoom()) throw MultiplayerNetworkException("Not in a room");
    PhotonRoomClient* client = _client.get();
    co_await RunAsync(client->BeginCloseRoom(), ct);
    // MembersAtClose belongs to the client that ran the operation, so the list is read only if
    // that client is still the current one.
    if (_client.get() != client) throw MultiplayerNetworkException("The connection was closed");
    Info(fmt::format("Room closed with {} players in it", client->MembersAtClose().size()));
    co_return client->MembersAtClose();
}

std::optional<Engine::Bytes> PhotonMultiplayerNetwork::ReadRoomData(std::string_view key) const {
    return _client ? _client->ReadRoomData(key) : std::nullopt;
}

void PhotonMultiplayerNetwork::WriteRoomData(std::string_view key, Engine::Bytes value) {
    if (_client) _client->WriteRoomData(key, std::move(value));
}

void PhotonMultiplayerNetwork::Send(const Engine::Bytes& payload, bool reliable) {
    if (_client) _client->Send(payload, reliable);
}

void PhotonMultiplayerNetwork::SendAs(const std::string& senderId, const Engine::Bytes& payload, bool reliable) {
    if (!IsMaster() || senderId.empty()) return;
    _client->SendAs(senderId, payload, reliable);
    // Queued, not raised here, so that this device's listeners don't run inside the sender's own
    // call. DeliverLoopback raises it from the pump.
    _loopback.emplace_back(senderId, payload);
}

// The client

Task<RelayAddress> PhotonMultiplayerNetwork::RelayAsync(std::string region, CancellationToken ct) {
    // One lookup per region is enough while this object lives. If FindAsync throws, nothing is
    // stored and the next call tries again.
    if (const auto known = _relays.find(region); known != _relays.end()) co_return known->second;
    const RelayAddress address = co_await RelayDirectory::FindAsync(_backend.BaseUrl(), region, ct);
    _relays[region] = address;
    co_return address;
}

Task<PhotonRoomClient*> PhotonMultiplayerNetwork::EnsureClientAsync(CancellationToken ct) {
    const std::string region = MultiplayerSettings::Region();
    if (_client && _clientRegion == region) co_return _client.get();
    const RelayAddress relay = co_await RelayAsync(region, ct);
    // Another call may have built the client for this region while the address was being fetched.
    // Without this second check that client, perhaps already in use, would be dropped and
    // replaced.
    if (_client && _clientRegion == region) co_return _client.get();
    DropClient();
    _clientRegion = region;
    _client = std::make_unique<PhotonRoomClient>(
        MultiplayerSettings::PhotonAppId, MultiplayerSettings::PhotonAppVersion, region, "", relay,
        [this](const std::string& line) { Info(line); }, [this](const std::string& line) { Warn(line); });
    PhotonRoomClient& client = *_client;
    // `this` is the key of each subscription, and DropClient removes them by the same key. An
    // event added here needs its counterpart there.
    client.PeerConnected.Subscribe(this, [this](const std::string& id) { OnPeerConnected.Raise(id); });
    client.PeerDisconnected.Subscribe(this, [this](const std::string& id) { OnPeerDisconnected.Raise(id); });
    client.Message.Subscribe(
        this, [this](const std::string& id, const Engine::Bytes& payload) { OnMessage.Raise(id, payload); });
    client.ConnectionLost.Subscribe(this, &PhotonMultiplayerNetwork::HandleConnectionLost);
    client.MasterChanged.Subscribe(this, &PhotonMultiplayerNetwork::HandleMasterChanged);
    client.RoomDataChanged.Subscribe(this, [this](const std::string& key) { OnRoomDataChanged.Raise(key); });
    client.Connected.Subscribe(this, [this](const ConnectionReport& report) { OnConnected.Raise(report); });
    client.UseWebSockets = _useWebSockets;
    // The pump and the pause watcher are started once and serve every later client, since
    // DropClient leaves them running. Both look at `_client` afresh each time, so replacing it
    // needs no restart.
    if (!_pumpCts) {
        _pumpCts.emplace();
        PumpAsync(_pumpCts->Token()).Forget();
    }
    if (!_pauseWatcher) {
        _pauseWatcher = AppPauseWatcher::Create();
        _pauseWatcher->OnPause.Subscribe(this, &PhotonMultiplayerNetwork::HandlePause);
    }
    co_return _client.get();
}

// Returns a client that has its credentials, fetching a token only when the client asks for one.
// The loop repeats only when the client was replaced while the token was on its way.
Task<PhotonRoomClient*> PhotonMultiplayerNetwork::SignedInClientAsync(CancellationToken ct) {
    for (;;) {
        PhotonRoomClient* client = co_await EnsureClientAsync(ct);
        if (!client->NeedsCredentials()) co_return client;
        if (!_signInWithPlayFab) {
            // The user id logs the player in to the backend, so the relay gets its digest, and names the racer by a
            // digest of that: an id seen in a room cannot be signed in under.
            client->SetAnonymous(RaceIdOf(_users.UserId()));
            co_return client;
        }
        const BackendCallResult result =
            co_await _session.GetPhotonAuthenticationTokenAsync(MultiplayerSettings::PhotonAppId, ct);
        std::string token;
        // The shape of the answer is checked step by step, because `get` on a value that isn't a
        // string would throw a JSON error in place of the sign-in failure below.
        if (result.IsOk() && result.Data.is_object() && result.Data.contains("PhotonCustomAuthenticationToken") &&
            result.Data["PhotonCustomAuthenticationToken"].is_string())
            token = result.Data["PhotonCustomAuthenticationToken"].get<std::string>();
        if (token.empty() || _session.PlayFabId().empty()) {
            Warn(fmt::format("No Photon token from PlayFab: {} {} ({})", ToString(result.Status), result.Error,
                             result.ErrorCode));
            throw MultiplayerNetworkException("Could not sign in");
        }
        // The token was requested for a client that is now gone. Starting over finds the current
        // one, which may need no credentials at all.
        if (_client.get() != client) continue;
        client->SetCredentials(_session.PlayFabId(), token);
        co_return client;
    }
}

// Waits for an operation by looking at it once a frame and turns its error text into an exception.
// The shared pointer keeps the operation alive even if its client is dropped meanwhile. Cancelling
// ends only the wait; the operation itself isn't told.
Task<> PhotonMultiplayerNetwork::RunAsync(std::shared_ptr<PhotonOperation> operation, CancellationToken ct) {
    while (!operation->IsDone())
        co_await NextFrame(ct);
    if (operation->Error()) throw MultiplayerNetworkException(*operation->Error());
}

void PhotonMultiplayerNetwork::DropClient() {
    if (!_client) return;
    // Unsubscribed before the client is destroyed, so nothing it raises on its way out reaches
    // this object's listeners.
    _client->PeerConnected.Unsubscribe(this);
    _client->PeerDisconnected.Unsubscribe(this);
    _client->Message.Unsubscribe(this);
    _client->ConnectionLost.Unsubscribe(this);
    _client->MasterChanged.Unsubscribe(this);
    _client->RoomDataChanged.Unsubscribe(this);
    _client->Connected.Unsubscribe(this);
    _client.reset();
    _loopback.clear();
}

// One round per frame: the client's tick first, then the queued bot messages. It runs until
// Dispose cancels the token.
Task<> PhotonMultiplayerNetwork::PumpAsync(CancellationToken ct) {
    while (!ct.IsCancelled()) {
        if (_client) {
            try {
                _client->Tick();
            } catch (const std::exception& error) {
                Log::Exception(error);
            }
        }
        DeliverLoopback();
        // Settled, so that cancellation during the wait ends the loop quietly instead of throwing.
        const Outcome<> waited = co_await NextFrame(ct).Settled();
        if (!waited.Succeeded()) co_return;
    }
}

void PhotonMultiplayerNetwork::DeliverLoopback() {
    if (_loopback.empty()) return;
    // Listeners may call SendAs while they are being told. Their messages land in the other, empty
    // list and are heard on the next frame, and the list being walked doesn't change underneath
    // the loop.
    std::swap(_loopback, _loopbackDelivery);
    if (_client && _client->IsInRoom()) {
        for (const auto& [senderId, payload] : _loopbackDelivery) {
            // Caught for each message, so that one failing listener doesn't cost the rest of the
            // queue.
            try {
                OnMessage.Raise(senderId, payload);
            } catch (const std::exception& error) {
                Log::Exception(error);
            }
        }
    }
    // Also reached when the client is no longer in a room, which discards the messages. The list
    // has to be empty before the next swap, or old messages would be delivered again.
    _loopbackDelivery.clear();
}

void PhotonMultiplayerNetwork::HandleMasterChanged(const std::string& masterId) {
    Info("The room's master is now " + (_client && masterId == _client->UserId() ? "this player" : masterId));
    OnMasterChanged.Raise(masterId);
}

void PhotonMultiplayerNetwork::HandleConnectionLost() {
    // What was queued for the lost room is dropped before the listeners hear of the loss and
    // perhaps enter another.
    _loopback.clear();
    OnConnectionLost.Raise();
}

void PhotonMultiplayerNetwork::HandlePause(bool paused) {
    // Only going into the background is passed on; coming back needs no call here.
    if (paused && _client) _client->HandleBackground();
}

// Has to run before this object is destroyed, since the pump and the watcher's subscription both
// refer to it. A second call finds nothing left to do.
void PhotonMultiplayerNetwork::Dispose() {
    if (_pumpCts) {
        // The pump is stopped before the client goes. Resetting the source also lets
        // EnsureClientAsync start a new pump if the object is used again.
        _pumpCts->Cancel();
        _pumpCts.reset();
    }
    if (Ref<AppPauseWatcher> watcher = std::exchange(_pauseWatcher, nullptr)) {
        watcher->OnPause.Unsubscribe(this);
        watcher->GetNode().Destroy();
    }
    DropClient();
}

} // namespace Vostrelin
