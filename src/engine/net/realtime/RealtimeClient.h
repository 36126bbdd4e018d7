#pragma once

#include "engine/net/realtime/RealtimeWire.h"
#include "engine/net/realtime/StreamLink.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>

namespace Engine {

/// What a `RealtimeClient` reports, from inside its `Service`, on the thread that services it.
class RealtimeListener {
public:
    virtual ~RealtimeListener() = default;

    virtual void OnConnectedToMaster(const std::string& /*region*/) {}
    virtual void OnDisconnected(const std::string& /*cause*/) {}
    virtual void OnSignInFailed(const std::string& /*message*/) {}
    virtual void OnLobbyJoined() {}
    virtual void OnLobbyLeft() {}
    virtual void OnRoomListUpdate(const std::vector<RealtimeRoomEntry>& /*entries*/) {}
    virtual void OnJoinedRoom(bool /*created*/) {}
    /// The request's frame: `CreateRoom`, `JoinRoom` or `JoinRandom`.
    virtual void OnEnterFailed(RealtimeFrame /*request*/, std::int32_t /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnMemberEntered(const RealtimeMember& /*member*/) {}
    virtual void OnMemberLeft(const RealtimeMember& /*member*/) {}
    /// Also for this client's own changes, once the relay has taken them.
    virtual void OnRoomPropertiesChanged(const RealtimeProperties& /*changed*/) {}
    virtual void OnMasterChanged(const RealtimeMember& /*master*/) {}
    virtual void OnEvent(std::uint8_t /*code*/, std::int32_t /*sender*/, const RealtimeValue& /*content*/) {}
    virtual void OnRequestRefused(RealtimeFrame /*request*/, const std::string& /*message*/) {}
    virtual void OnRegions(const std::vector<std::string>& /*regions*/) {}
};

struct RealtimeSignIn {
    std::string appId;
    std::string appVersion;
    std::string region;
    /// Without a token the client signs in anonymously, and the relay names it by the digest of `userId`. With a token
    /// from the backend it proves to the relay that it holds one for `userId`, and the token stays on this side.
    std::string userId;
    std::string token;
};

/// How a connection is made: over UDP, over TCP (in TLS when the context has one, plainly only to this machine), or
/// over UDP and then over TCP when UDP has not answered within `RealtimeClient::FallbackAfterMs`.
struct RealtimeRoute {
    bool stream = false;
    bool fallBack = false;
    std::shared_ptr<StreamTls> tls;
    /// Over TCP, how long the client may send nothing before it tells the relay that it is still there.
    int keepAliveMs = RealtimeKeepAliveMs;
};

/// The room the client is in, as the relay last told it.
struct RealtimeRoom {
    std::string id;
    std::int32_t localNumber = 0;
    std::int32_t master = 0;
    std::int32_t maxPlayers = 0;
    bool open = true;
    bool visible = true;
    RealtimeProperties properties;
    std::map<std::int32_t, RealtimeMember> members; ///< this client included
};

/// One connection to the race relay. Requests return false when they cannot be sent now; their outcomes come as
/// reports from `Service`, which the owner calls every frame.
class RealtimeClient {
public:
    enum class State {
        New,
        Connecting,
        SigningIn,
        OnMaster,
        JoiningLobby,
        InLobby,
        Entering,
        InRoom,
        Leaving,
        Disconnecting,
        Disconnected
    };

    explicit RealtimeClient(RealtimeListener& listener) : _listener(listener) {}
    ~RealtimeClient();
    RealtimeClient(const RealtimeClient&) = delete;
    RealtimeClient& operator=(const RealtimeClient&) = delete;

    State GetState() const { return _state; }
    bool IsConnected() const;
    bool InRoom() const { return _state == State::InRoom || _state == State::Leaving; }
    bool InLobby() const { return _state == State::InLobby; }
    const std::optional<RealtimeRoom>& Room() const { return _room; }
    /// As the relay confirmed it at sign-in; empty before.
    const std::string& UserId() const { return _userId; }
    const std::string& Region() const { return _region; }
    /// Why the last connection ended.
    const std::string& DisconnectCause() const { return _cause; }

    static constexpr int FallbackAfterMs = 3000;

    bool Connect(const std::string& host, int port, RealtimeSignIn signIn, RealtimeRoute route = {});
    /// Whether the link runs over TCP.
    bool OverStream() const { return _stream != nullptr; }
    void Disconnect();
    /// Dispatches what arrived and sends what is queued. Never blocks.
    void Service();
    /// Sends what is queued, and reports nothing.
    void SendOutgoing();

    void SetNickname(std::string nickname);
    const std::string& Nickname() const { return _nickname; }
    bool JoinLobby(const std::string& lobby = {});
    bool LeaveLobby();
    bool CreateRoom(const RealtimeRoomArgs& args);
    /// `password`: what the room was made with, for a room made with one.
    bool JoinRoom(const std::string& roomId, const std::string& password = {});
    /// A random open room of the lobby whose properties hold `expected`, or a new one made from `args`.
    bool JoinRandomOrCreate(const RealtimeProperties& expected, const std::string& lobby, const RealtimeRoomArgs& args);
    bool LeaveRoom();
    /// Master only; the change shows once the relay echoes it.
    bool SetRoomProperties(const RealtimeProperties& changes);
    bool SetMaster(std::int32_t number);
    bool RaiseEvent(std::uint8_t code, const RealtimeValue& content, RealtimeReceivers receivers, bool reliable,
                    const std::vector<std::int32_t>& listed = {});
    bool RequestRegions();

private:
    bool SendFrame(const RealtimeWriter& frame, bool reliable = true);
    std::optional<EnetEvent> NextEvent();
    bool HasLink() const { return (_host && _peer) || _stream; }
    void CloseLink(bool politely);
    void FallBackWhenUdpIsSilent();
    void KeepStreamAlive();
    void Receive(const Bytes& data);
    void SignIn(RealtimeReader& reader);
    void Dispatch(RealtimeReader& reader, RealtimeFrame type);
    void Joined(RealtimeReader& reader);
    void Ended(std::string cause);
    void SetState(State state) { _state = state; }

    RealtimeListener& _listener;
    // One of the two links, while connected.
    std::optional<EnetHost> _host;
    std::optional<EnetPeerId> _peer;
    std::unique_ptr<StreamLink> _stream;
    State _state = State::New;
    RealtimeSignIn _signIn;
    std::string _nickname;
    std::string _userId;
    std::string _region;
    std::string _cause;
    bool _disconnectAsked = false;
    std::optional<RealtimeRoom> _room;
    RealtimeRoute _route;
    std::string _address;
    int _port = 0;
    std::chrono::steady_clock::time_point _connectStarted;
    std::chrono::steady_clock::time_point _lastSent;
};

} // namespace Engine
