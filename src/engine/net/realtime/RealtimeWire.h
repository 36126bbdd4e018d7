#pragma once

#include "engine/net/realtime/RealtimeValue.h"

/// The frames between the race relay and its clients. Each frame is one packet: its type, then its fields. Control
/// frames and reliable events travel on channel 0, reliable and in order; unreliable events on channel 1.
namespace Engine {

inline constexpr std::uint8_t RealtimeProtocolVersion = 2;
inline constexpr int RealtimeChannels = 2;
inline constexpr std::uint8_t ReliableChannel = 0;
inline constexpr std::uint8_t UnreliableChannel = 1;
/// How long either end of a UDP link waits for an answer before it gives the other up. A city load, an ad or a pause
/// keeps frames running, but a slow machine under load may still fall quiet, so the relay keeps a silent racer this
/// long, and the racers count on it: a member gone quiet has left the room by then.
inline constexpr int RealtimePeerTimeoutMs = 60'000;
/// Over TCP, which has no pings of its own, a client that has sent nothing for this long says that it is still there,
/// and the relay closes a link that it has heard nothing from for `RealtimePeerTimeoutMs`.
inline constexpr int RealtimeKeepAliveMs = 15'000;

enum class RealtimeFrame : std::uint8_t {
    // From a client.
    Hello = 1,     ///< protocol version, app id, app version, region, auth type, user id, proof, nickname
    JoinLobby = 2, ///< lobby name
    LeaveLobby = 3,
    CreateRoom = 4, ///< room arguments
    JoinRoom = 5,   ///< room id
    JoinRandom = 6, ///< expected properties, lobby name, then room arguments for a room made when none fits
    LeaveRoom = 7,
    SetProperties = 8, ///< properties; a null value removes its entry
    SetMaster = 9,     ///< member number
    RaiseEvent = 10,   ///< code, receivers, member numbers when listed, content
    SetNickname = 11,  ///< nickname
    GetRegions = 12,
    KeepAlive = 13, ///< over TCP, where nothing else was sent for a while
    // From the relay.
    Welcome = 101,      ///< the user id, the region
    SignInFailed = 102, ///< message
    LobbyJoined = 103,  ///< lobby name
    LobbyLeft = 104,
    RoomList = 105,      ///< entries
    Joined = 106,        ///< created?, room id, own number, master's number, limit, open, visible, properties, members
    EnterFailed = 107,   ///< the request's frame type, error code, message
    MemberEntered = 108, ///< member
    MemberLeft = 109,    ///< member number
    PropertiesChanged = 110, ///< the changed entries
    MasterChanged = 111,     ///< member number
    Event = 112,             ///< code, sender's number, content
    Left = 113,
    Regions = 114,   ///< names
    Refused = 115,   ///< the request's frame type, message
    Challenge = 116, ///< the random bytes that a sign-in proves itself on, as the connection opens
};

inline constexpr std::size_t RealtimeChallengeBytes = 32;

/// The id under which the relay knows a racer that signs in anonymously with `given`: its digest, so that nobody
/// signs in under an id that they saw in a room.
std::string RealtimeAnonymousId(std::string_view given);
/// What a sign-in with a token proves: the relay's challenge to this one connection, and under which id it signs in
/// where.
Bytes RealtimeSignInMessage(const Bytes& challenge, std::string_view appId, std::string_view appVersion,
                            std::string_view region, std::string_view userId);
/// The HMAC of that message under the digest of the backend's token, all that the backend keeps of it. The token
/// itself never travels to the relay, and a proof holds for one connection only.
std::string RealtimeSignInProof(std::string_view tokenDigest, const Bytes& message);

enum class RealtimeReceivers : std::uint8_t { Others, Master, Listed };

/// The relay's error codes for a room that cannot be entered.
namespace RealtimeErrors {
inline constexpr std::int32_t ServerFull = 32757;
inline constexpr std::int32_t RoomMissing = 32758;
inline constexpr std::int32_t RoomClosed = 32764;
inline constexpr std::int32_t RoomFull = 32765;
inline constexpr std::int32_t RoomIdTaken = 32766;
inline constexpr std::int32_t AlreadyInRoom = 32750;
inline constexpr std::int32_t InvalidRequest = -2;
} // namespace RealtimeErrors

struct RealtimeRoomArgs {
    std::string roomId;          ///< empty: the relay picks one
    std::string lobby;           ///< empty: the default lobby
    bool visible = true;         ///< listed in its lobby
    bool open = true;            ///< takes newcomers
    std::int32_t maxPlayers = 0; ///< 0: no limit
    RealtimeProperties properties;
    std::vector<std::string> lobbyKeys; ///< the text keys that the lobby's room list shows

    void Write(RealtimeWriter& writer) const;
    static RealtimeRoomArgs Read(RealtimeReader& reader);
};

struct RealtimeMember {
    std::int32_t number = 0; ///< from 1, in the order of entering
    std::string userId;
    std::string nickname;

    void Write(RealtimeWriter& writer) const;
    static RealtimeMember Read(RealtimeReader& reader);
};

/// A room as its lobby lists it.
struct RealtimeRoomEntry {
    std::string roomId;
    bool removed = false;
    std::int32_t memberCount = 0;
    std::int32_t maxPlayers = 0;
    bool open = true;
    RealtimeProperties properties; ///< the lobby-listed ones

    void Write(RealtimeWriter& writer) const;
    static RealtimeRoomEntry Read(RealtimeReader& reader);
};

/// Starts a frame of the given type.
RealtimeWriter StartFrame(RealtimeFrame type);

} // namespace Engine
