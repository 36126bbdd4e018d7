#pragma once

#include "game/common/Game.h"
#include "game/race/network/PhotonRoomClient.h"

namespace Vostrelin {

/// Every failure of a room operation; the message is one of the transport's or the room client's texts.
struct MultiplayerNetworkException : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The one way to the race relay: rooms, the room's shared data, messages among its members, the master's role, the
/// shared clock and the connection's events. Everything runs and is raised on the main thread.
class IMultiplayerNetwork {
public:
    virtual ~IMultiplayerNetwork() = default;

    /// True: the next connection signs in with the backend's token; false: anonymously, under the racer id.
    virtual bool SignInWithPlayFab() const = 0;
    virtual void SetSignInWithPlayFab(bool value) = 0;
    /// This player's id on the relay; absent while no client exists.
    virtual std::optional<std::string> LocalId() const = 0;
    virtual std::optional<std::string> RoomId() const = 0;
    /// The other members, refilled on every read.
    virtual const std::vector<std::string>& Peers() = 0;
    virtual std::optional<std::string> MasterId() const = 0;
    virtual bool IsMaster() const = 0;
    virtual bool IsRoomOpen() const = 0;
    virtual int64_t ServerNowMs() const = 0;
    virtual std::string Status() const = 0;
    virtual bool UseWebSockets() const = 0;
    virtual void SetUseWebSockets(bool value) = 0;

    virtual Task<std::vector<RoomListing>> FindRoomsAsync(CancellationToken ct) = 0;
    virtual Task<> CreateRoomAsync(RoomOptions options, std::string nickname, CancellationToken ct) = 0;
    virtual Task<> JoinRoomAsync(RoomListing room, std::string nickname, CancellationToken ct) = 0;
    /// True when this client ends up as the room's master.
    virtual Task<bool> QuickMatchAsync(RoomOptions options, std::string nickname, CancellationToken ct) = 0;
    /// Never fails for network reasons.
    virtual Task<> LeaveAsync() = 0;
    virtual Task<> SetPhaseAsync(RoomPhase phase, int64_t roundEndSeconds, bool open) = 0;
    virtual void HandOverMaster(const std::string& id) = 0;
    virtual void SetSeatCount(int32_t seats) = 0;
    /// The members at the moment of closing, this player included, by member number.
    virtual Task<std::vector<std::string>> CloseRoomAsync(CancellationToken ct) = 0;
    virtual std::optional<Engine::Bytes> ReadRoomData(std::string_view key) const = 0;
    virtual void WriteRoomData(std::string_view key, Engine::Bytes value) = 0;
    virtual void Send(const Engine::Bytes& payload, bool reliable) = 0;
    /// Master only: on behalf of a bot's seat; the local listeners hear it at the next frame.
    virtual void SendAs(const std::string& senderId, const Engine::Bytes& payload, bool reliable) = 0;

    Event<const std::string&> OnPeerConnected;
    Event<const std::string&> OnPeerDisconnected;
    Event<const std::string&, const Engine::Bytes&> OnMessage;
    /// This client dropped out of its room without having asked to leave.
    Event<> OnConnectionLost;
    Event<const std::string&> OnMasterChanged;
    /// A room property that is not one of the listed keys.
    Event<const std::string&> OnRoomDataChanged;
    Event<const ConnectionReport&> OnConnected;
};

} // namespace Vostrelin
