/*
 * Gives race code a polled way to enter, leave, list and close relay rooms and to pass messages
 * inside one. A caller holds the `PhotonOperation` that a `Begin` method returns and looks at
 * `IsDone` while it keeps calling `Tick`; the library reports back through the privately inherited
 * listener, and the public events pass news on. Entering and leaving share `_operation` and
 * `_step`, while listing and closing have operations and deadlines of their own. Room time is
 * `NowMs`, the local clock plus an offset measured against the master.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "game/rules/RoomListing.h"

#include <functional>
#include <memory>

namespace Vostrelin {

/// A room request's outcome: the first of `Complete` and `Fail` wins.
class PhotonOperation {
public:
    // True after success and failure alike, so `Error` must be read to tell them apart.
    bool IsDone() const { return _done; }
    const std::optional<std::string>& Error() const { return _error; }
    // Leaves `_error` alone: after `Fail("x")` a late `Complete` still reads as failed with "x".
    void Complete() { _done = true; }
    void Fail(std::string error) {
        // Keeps a late failure from turning a completed request into a failed one, or from
        // replacing the first error.
        if (_done) return;
        _error = std::move(error);
        _done = true;
    }

private:
    bool _done = false;
    std::optional<std::string> _error;
};

struct ConnectionReport {
    bool RequestedWebSockets = false;
    bool UsedWebSockets = false;
    float Seconds = 0;
    std::string Region;

    // True just for a change from no WebSockets to WebSockets; a connection that asked for them at
    // the outset did not fall back.
    bool FellBack() const { return !RequestedWebSockets && UsedWebSockets; }
};

/// Where the race relay is: the backend's host and the port it lists, in TLS when the backend speaks it.
struct RelayAddress {
    std::string host = "127.0.0.1";
    // 0 means that no relay has been filled in: `FindAsync` accepts ports from 1 to 65535.
    int port = 0;
    std::shared_ptr<Engine::StreamTls> tls;
};

/// Drives one connection to the race relay as a small polled model: each room request is one `PhotonOperation`
/// carried through a step machine that `Tick` advances once a frame, with every time-out, the room list, the
/// closing of a room and the synchronisation of the room's clock beside it. All of it runs on the main thread.
class PhotonRoomClient final : private Engine::RealtimeListener {
public:
    // One value at a time is held in `_step`, so entering and leaving cannot overlap. Listing and
    // closing have no step here.
    enum class Step : int32_t { None = 0, Creating = 1, Joining = 2, Matching = 3, Leaving = 4 };

    // These codes travel between the members of a room, so changing a number breaks play with
    // clients that keep the old one.
    static constexpr uint8_t GameEvent = 1;
    // Carries 8 bytes, the sender's local time, unreliably to the master. The pong echoes them and
    // adds 8 bytes of the master's `NowMs`.
    static constexpr uint8_t ClockPingEvent = 2;
    static constexpr uint8_t ClockPongEvent = 3;
    static constexpr uint8_t ProxyEvent = 4;
    static constexpr int64_t OperationTimeoutMs = 20000;
    static constexpr int64_t LeaveTimeoutMs = 5000;
    static constexpr int64_t CloseEchoWaitMs = 10000;
    static constexpr int64_t FirstListWaitMs = 1500;
    static constexpr int64_t IdleDisconnectMs = 30000;
    static constexpr int64_t StuckDisconnectMs = 15000;
    // With the spacing below, the pings leave at the earliest 0, 150, 300, 450 and 600 ms into a
    // burst, which leaves the last pong about 1400 ms before the time-out.
    static constexpr int ClockPingsPerBurst = 5;
    static constexpr int64_t ClockPingSpacingMs = 150;
    static constexpr int64_t ClockBurstTimeoutMs = 2000;
    // Only a burst without a single pong is repeated. After the third, about 6 seconds in, the
    // member counts as synced with the offset it already holds.
    static constexpr int ClockBurstAttempts = 3;
    // A resync within this distance of the offset in use is dropped, so that room time does not
    // jitter: from 120, a new 155 is ignored and 165 is applied.
    static constexpr int64_t ClockResyncToleranceMs = 40;

    using Logger = std::function<void(const std::string&)>;
    using Clock = std::function<int64_t()>;

    PhotonRoomClient(std::string appId, std::string appVersion, std::string region, std::string nickname,
                     RelayAddress relay, Logger log = {}, Logger warn = {}, Clock clock = {});
    ~PhotonRoomClient() override;
    PhotonRoomClient(const PhotonRoomClient&) = delete;
    PhotonRoomClient& operator=(const PhotonRoomClient&) = delete;

    // Members
    std::string UserId() const;
    bool IsInRoom() const;
    std::optional<std::string> RoomId() const;
    bool IsMasterClient() const;
    std::optional<std::string> MasterId() const;
    // `_serverOpen` starts out true, so the `IsInRoom` test is what keeps this false when there is
    // no room.
    bool IsRoomOpen() const { return IsInRoom() && _serverOpen; }
    const std::vector<std::string>& Peers();
    bool NeedsCredentials() const;
    bool IsOnMaster() const;
    bool IsIdle() const;
    bool CreatedRoom() const { return _createdRoom; }
    const std::vector<std::string>& MembersAtClose() const { return _membersAtClose; }
    const std::string& Status() const { return _status; }
    bool UseWebSockets = false;

    // Credentials, set while not connected
    void SetAnonymous(std::string userId);
    void SetCredentials(std::string userId, std::string token);

    // Requests
    std::shared_ptr<PhotonOperation> BeginCreateRoom(const RoomOptions& options, std::string nickname);
    /// `password`: the hash of the room's password verifier, for a room made with one.
    std::shared_ptr<PhotonOperation> BeginJoinRoom(std::string roomId, std::string nickname, std::string password = {});
    std::shared_ptr<PhotonOperation> BeginQuickMatch(const RoomOptions& options, std::string nickname);
    std::shared_ptr<PhotonOperation> BeginLeaveRoom();
    std::shared_ptr<PhotonOperation> BeginListRooms();
    std::shared_ptr<PhotonOperation> BeginCloseRoom();
    std::vector<RoomListing> ReadRooms() const;
    /// A new room's properties: its lobby properties, then its data, which replaces a lobby property of the same key.
    static Engine::RealtimeProperties NewRoomProperties(const RoomOptions& options);

    // The room
    std::optional<Engine::Bytes> ReadRoomData(std::string_view key) const;
    void WriteRoomData(std::string_view key, Engine::Bytes value);
    void SetPhase(RoomPhase phase, int64_t roundEndSeconds, bool open);
    void SetMaxPlayers(int32_t maxPlayers);
    bool HandOverMaster(std::string_view id);
    void Send(const Engine::Bytes& payload, bool reliable);
    void SendAs(std::string_view senderId, const Engine::Bytes& payload, bool reliable);

    void Tick();
    void HandleBackground();
    void Disconnect();

    // The clock
    int64_t LocalMs() const;
    // A local 5000 with an offset of -120 gives 4880. The master answers pings with this value and
    // not with `LocalMs`, so a member that becomes master with an offset carries the same room
    // time on.
    int64_t NowMs() const { return LocalMs() + _clockOffsetMs; }
    // Outside a room and on the master nothing has to be measured. For others it also turns true
    // once every burst went unanswered, so it does not promise a measured offset.
    bool IsClockReady() const { return !IsInRoom() || IsMasterClient() || _clockSynced; }

    Engine::Event<const ConnectionReport&> Connected;
    Engine::Event<const std::string&> PeerConnected;
    Engine::Event<const std::string&> PeerDisconnected;
    Engine::Event<const std::string&, const Engine::Bytes&> Message;
    Engine::Event<> ConnectionLost;
    Engine::Event<const std::string&> MasterChanged;
    Engine::Event<const std::string&> RoomDataChanged;

private:
    using State = Engine::RealtimeClient::State;

    // The library's reports
    void OnConnectedToMaster(const std::string& region) override;
    void OnDisconnected(const std::string& cause) override;
    void OnSignInFailed(const std::string& message) override;
    void OnLobbyJoined() override;
    void OnLobbyLeft() override;
    void OnRoomListUpdate(const std::vector<Engine::RealtimeRoomEntry>& entries) override;
    void OnJoinedRoom(bool created) override;
    void OnEnterFailed(Engine::RealtimeFrame request, int32_t code, const std::string& message) override;
    void OnLeftRoom() override;
    void OnMemberEntered(const Engine::RealtimeMember& member) override;
    void OnMemberLeft(const Engine::RealtimeMember& member) override;
    void OnRoomPropertiesChanged(const Engine::RealtimeProperties& changed) override;
    void OnMasterChanged(const Engine::RealtimeMember& master) override;
    void OnEvent(uint8_t code, int32_t sender, const Engine::RealtimeValue& content) override;

    State LibraryState() const { return _client->GetState(); }
    bool LibraryOnMaster() const;
    std::shared_ptr<PhotonOperation> Begin(Step step, std::optional<Engine::RealtimeRoomArgs> arguments);
    void Finish(std::optional<std::string> error);
    void FailPending(const std::string& error);
    bool EnsureOnMaster();
    void TickStuckDisconnect(int64_t now);
    void TickOperation(int64_t now);
    void TickEnter();
    void TickLeave();
    void TickListing(int64_t now);
    void TickClosing(int64_t now);
    void TickIdle(int64_t now);
    void ReplaceClient();
    void ClearRoomList();
    /// On the master server, whether by connecting or by leaving a room: reports nothing.
    void ArriveOnMaster(const std::string& region);
    void LeaveRoomState();
    void SnapshotMembers();
    void AddMember(const Engine::RealtimeMember& member);
    Engine::RealtimeRoomArgs EnterArgs(const RoomOptions& options) const;
    std::string UserIdOf(int32_t number) const;
    std::string DescribeEnterError(int32_t code, const std::string& message) const;
    std::string StepName() const;

    // The clock (server time)
    void ResetClock();
    // On the master this starts no burst. Elsewhere the first burst begins at once and an offset
    // already synced stays in use meanwhile.
    void StartClockSync();
    // A pong to an earlier burst's ping may still count in the new one; its round trip comes out
    // right, because it carries its own sending time.
    void StartClockBurst(int64_t now);
    // Sends at most one ping a call, then ends the burst at the fifth pong, or at the deadline if
    // at least one came. Leaving the room or becoming master ends the sync without a result.
    void TickClock(int64_t now);
    void HandleClockPing(int32_t sender, const Engine::Bytes& data);
    // Takes pongs from the current master only and assumes that both ways took equally long. A
    // ping sent at 1000, answered with 5030 and back at 1060 has a round trip of 60 and an offset
    // of 5030 - 1060 + 30 = 4000.
    void HandleClockPong(int32_t sender, const Engine::Bytes& data);
    void ApplyClock(int64_t offsetMs, int64_t rttMs);

    std::unique_ptr<Engine::RealtimeClient> _client;
    Engine::RealtimeSignIn _signIn;
    RelayAddress _relay;
    std::string _nickname;
    Logger _log, _warn;
    Clock _clock;
    // Used with `_startedAtMs` when no `clock` is given: `LocalMs` adds the seconds run since this
    // reading to that time, so both must be taken at the same moment.
    double _startedAtSeconds = 0;
    int64_t _startedAtMs = 0;

    std::map<std::string, Engine::RealtimeRoomEntry> _rooms;
    // Keyed by number, as the library names an event's sender, while the public events speak of
    // string ids.
    std::map<int32_t, std::string> _peersByActor;
    std::vector<std::string> _peerIds;
    // Shared with the caller, who can still read the outcome after this client has let go of it.
    std::shared_ptr<PhotonOperation> _operation;
    Step _step = Step::None;
    bool _stepSent = false;
    int64_t _stepDeadlineMs = 0;
    std::optional<Engine::RealtimeRoomArgs> _enterArgs;
    Engine::RealtimeProperties _joinRandomExpected;
    std::string _joinRandomLobby;
    int _matchAttempts = 0;
    std::shared_ptr<PhotonOperation> _closing;
    int64_t _closingDeadlineMs = 0;
    bool _serverOpen = true;
    bool _masterChangePending = false;
    std::shared_ptr<PhotonOperation> _listing;
    int64_t _listingDeadlineMs = 0;
    bool _listReceived = false;
    int64_t _joinedLobbyAtMs = 0;
    bool _wasInRoom = false;
    bool _expectDisconnect = false;
    bool _leaveRequested = false;
    int64_t _lastUseMs = 0;
    std::string _credentialsUserId;
    bool _hasCredentials = false;
    bool _connectReportPending = false;
    /// The protocol that the last connection was started over, which `UseWebSockets` may have changed since.
    bool _connectOverWebSockets = false;
    int64_t _connectStartedMs = 0;
    int64_t _disconnectingSinceMs = 0;
    std::vector<std::string> _membersAtClose;
    bool _createdRoom = false;
    std::string _status = "Offline";

    int64_t _clockOffsetMs = 0;
    // Can be true together with `_clockSyncing`, during a resync.
    bool _clockSynced = false;
    bool _clockSyncing = false;
    // Raised as each burst begins, so the first one is 1.
    int _clockBurst = 0;
    int _clockPingsSent = 0;
    int _clockPongs = 0;
    int64_t _clockNextPingMs = 0;
    int64_t _clockBurstDeadlineMs = 0;
    // Set to the largest value as a burst begins, so that its first sample is taken and
    // `_clockBestOffsetMs` is fresh before it is applied.
    int64_t _clockBestRttMs = 0;
    int64_t _clockBestOffsetMs = 0;
};

} // namespace Vostrelin
