/*
 * Declares the race layer's network object, which sits between callers that await tasks and a room
 * client that works with operations polled once a frame. Entering a room by creating, joining or
 * quick match shares one private path, told apart by Entry, and RunAsync is the bridge that takes
 * an operation together with a cancellation token. The object owns its room client through _client
 * and only borrows the session, the users and the backend settings.
 */
#pragma once

#include "game/race/network/IMultiplayerNetwork.h"

namespace Vostrelin {

class AppPauseWatcher;
class PlayFabSession;
class UserService;
struct BackendConfig;

/// The relay connection of races. It makes one room client for the chosen region when first needed, services it once
/// a frame, signs it in, turns its requests into tasks and hands on its events. The relay's address is the backend's
/// host and the port that the backend lists for the region, in TLS when the backend speaks it.
class PhotonMultiplayerNetwork final : public IMultiplayerNetwork, public IDisposable {
public:
    static constexpr char LogTag[] = "[MpNetwork]";

    // All three arguments are kept as references, so they must outlive this object.
    PhotonMultiplayerNetwork(PlayFabSession& session, UserService& users, const BackendConfig& backend);
    ~PhotonMultiplayerNetwork() override;

    bool SignInWithPlayFab() const override { return _signInWithPlayFab; }
    // Only the flag changes here; a client that already exists is not touched by this call.
    void SetSignInWithPlayFab(bool value) override { _signInWithPlayFab = value; }
    std::optional<std::string> LocalId() const override;
    std::optional<std::string> RoomId() const override;
    // Returns a reference, not a copy: a caller that needs the ids beyond later calls should copy
    // them.
    const std::vector<std::string>& Peers() override;
    std::optional<std::string> MasterId() const override;
    bool IsMaster() const override;
    bool IsRoomOpen() const override;
    int64_t ServerNowMs() const override;
    std::string Status() const override;
    bool UseWebSockets() const override { return _useWebSockets; }
    void SetUseWebSockets(bool value) override;

    Task<std::vector<RoomListing>> FindRoomsAsync(CancellationToken ct) override;
    Task<> CreateRoomAsync(RoomOptions options, std::string nickname, CancellationToken ct) override;
    Task<> JoinRoomAsync(RoomListing room, std::string nickname, CancellationToken ct) override;
    Task<bool> QuickMatchAsync(RoomOptions options, std::string nickname, CancellationToken ct) override;
    Task<> LeaveAsync() override;
    Task<> SetPhaseAsync(RoomPhase phase, int64_t roundEndSeconds, bool open) override;
    void HandOverMaster(const std::string& id) override;
    void SetSeatCount(int32_t seats) override;
    Task<std::vector<std::string>> CloseRoomAsync(CancellationToken ct) override;
    std::optional<Engine::Bytes> ReadRoomData(std::string_view key) const override;
    void WriteRoomData(std::string_view key, Engine::Bytes value) override;
    void Send(const Engine::Bytes& payload, bool reliable) override;
    void SendAs(const std::string& senderId, const Engine::Bytes& payload, bool reliable) override;

    void Dispose() override;

private:
    enum class Entry { Create, Join, Quick };
    using Loopback = std::vector<std::pair<std::string, Engine::Bytes>>;

    // The arguments come by value, so the task holds its own copies and does not depend on the
    // caller's strings while it runs.
    Task<> EnterAsync(Entry entry, RoomOptions options, std::string roomId, std::string name, std::string nickname,
                      CancellationToken ct);
    Task<> EnterStepsAsync(Entry entry, RoomOptions options, std::string roomId, std::string name, std::string nickname,
                           CancellationToken ct);
    // The pointer is borrowed from _client. It dangles as soon as _client is reset or replaced, so
    // ask again after a wait and don't keep it.
    Task<PhotonRoomClient*> EnsureClientAsync(CancellationToken ct);
    Task<RelayAddress> RelayAsync(std::string region, CancellationToken ct);
    Task<PhotonRoomClient*> SignedInClientAsync(CancellationToken ct);
    // Shares ownership of the operation, which therefore stays alive here after the room client
    // has finished it and let go of its own pointer.
    static Task<> RunAsync(std::shared_ptr<PhotonOperation> operation, CancellationToken ct);
    void DropClient();
    Task<> PumpAsync(CancellationToken ct);
    void DeliverLoopback();
    void HandleMasterChanged(const std::string& masterId);
    void HandleConnectionLost();
    void HandlePause(bool paused);
    void Info(const std::string& line) const;
    void Warn(const std::string& line) const;

    PlayFabSession& _session;
    UserService& _users;
    const BackendConfig& _backend;
    std::vector<std::string> _peerIds;
    Loopback _loopback;
    Loopback _loopbackDelivery;
    // Sole owner of the room client; null while there is none.
    std::unique_ptr<PhotonRoomClient> _client;
    std::string _clientRegion;
    std::map<std::string, RelayAddress> _relays;
    std::optional<CancellationSource> _pumpCts;
    Ref<AppPauseWatcher> _pauseWatcher;
    bool _useWebSockets = false;
    bool _signInWithPlayFab = false;
};

} // namespace Vostrelin
