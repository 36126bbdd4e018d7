/*
 * Drives one connection to the race relay as a state machine that the owner polls. Requests check
 * the state, build a frame and pass it to `SendFrame`, which picks UDP or TCP; answers come back
 * through `Service`, `Receive` and `Dispatch`, which change `_state` and `_room` and then call the
 * listener. A connection goes from connecting to the relay's challenge, the client's hello and the
 * relay's welcome, after which lobbies and rooms can be asked for. A frame that is malformed or
 * arrives in a state that does not allow it ends the connection, and `Ended` clears the links and
 * the room together.
 */
#include "engine/net/realtime/RealtimeClient.h"

#include "engine/core/Crypto.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// These values go on the wire in the hello frame, so changing one changes the protocol.
constexpr std::uint8_t AnonymousSignIn = 0;
constexpr std::uint8_t TokenSignIn = 1;

/// True when the relay reads `data` as `read` does. A value beyond the bounds that both ends hold to would make the
/// relay take this game for a broken one and cut its link, so the request fails here, with the reason in the log.
template <typename Read>
bool Readable(std::span<const std::uint8_t> data, Read read) {
    // Only `MalformedFrame` counts as a refusal; another exception passes through to the caller.
    // `End` makes leftover bytes a failure too, so `read` must consume the frame exactly as it was
    // written.
    try {
        RealtimeReader reader(data);
        read(reader);
        reader.End();
        return true;
    } catch (const MalformedFrame& fault) {
        Log::Error("A race request that the relay would refuse: {}", fault.what());
        return false;
    }
}

/// A request to enter a room, whose room arguments come last.
template <typename ReadBefore>
bool ReadableEntry(const RealtimeWriter& frame, ReadBefore readBefore) {
    // Reads in the order of writing: the frame's type byte, then whatever the request puts before
    // the room arguments, then the arguments. A field added to a request must also be added to its
    // `readBefore`, or the request fails here.
    return Readable(frame.Data(), [&](RealtimeReader& reader) {
        reader.U8();
        readBefore(reader);
        RealtimeRoomArgs::Read(reader);
    });
}

} // namespace

// Closes the link without going through `Ended`, so the listener hears nothing from a client that
// is being destroyed.
RealtimeClient::~RealtimeClient() {
    CloseLink(true);
}

// Only tells the link to close: the members stay set, and the caller resets them where the client
// lives on. The polite way pushes out what is queued at once, because no later `Service` may come
// to do it.
void RealtimeClient::CloseLink(bool politely) {
    if (_stream) {
        if (politely) {
            _stream->Close();
            _stream->Next(); // sends what is queued, if the socket takes it
        }
    } else if (_host && _peer) {
        if (politely) {
            _host->Disconnect(*_peer);
            _host->Flush();
        } else {
            _host->Drop(*_peer);
        }
    }
}

std::optional<EnetEvent> RealtimeClient::NextEvent() {
    if (_stream) return _stream->Next();
    // A timeout of 0 takes what is there without waiting, which keeps `Service` from blocking the
    // frame.
    return _host ? _host->Service(0) : std::nullopt;
}

// True from the welcome until a disconnect is asked for or happens. `SigningIn` does not count,
// since the relay has not accepted the client yet, so requests guarded by this wait for
// `OnMaster`.
bool RealtimeClient::IsConnected() const {
    return _state != State::New && _state != State::Connecting && _state != State::SigningIn &&
           _state != State::Disconnecting && _state != State::Disconnected;
}

// Starts a connection only from `New` or `Disconnected`. True means that the attempt is under way;
// success or failure is reported later from `Service`. On false the state is unchanged and the
// listener is not called.
bool RealtimeClient::Connect(const std::string& host, int port, RealtimeSignIn signIn, RealtimeRoute route) {
    if (_state != State::New && _state != State::Disconnected) return false;
    try {
        if (route.stream) {
            _stream = StreamLink::Connect(host, port, route.tls);
        } else {
            _host = EnetHost::Client();
            _peer = _host->Connect(host, port);
        }
    } catch (const std::exception& error) {
        _cause = error.what();
        return false;
    }
    // A UDP connect can fail without throwing by giving no peer, which leaves no link to service.
    if (!HasLink()) return false;
    _route = std::move(route);
    _address = host;
    _port = port;
    _connectStarted = std::chrono::steady_clock::now();
    _signIn = std::move(signIn);
    _disconnectAsked = false;
    // An old cause must not survive into this connection, since `Service` prefers a non-empty
    // `_cause` to "ServerTimeout" when the link drops.
    _cause.clear();
    SetState(State::Connecting);
    return true;
}

// While still connecting there is no session to close, so the link is dropped and `OnDisconnected`
// is called from inside this call. Otherwise the state becomes `Disconnecting`, and the report
// comes from `Service` once the link says that it is closed. A second call meanwhile does nothing.
void RealtimeClient::Disconnect() {
    if (!HasLink() || _state == State::Disconnecting) return;
    _disconnectAsked = true;
    if (_state == State::Connecting) {
        CloseLink(false);
        return Ended("DisconnectByClientLogic");
    }
    SetState(State::Disconnecting);
    if (_stream)
        _stream->Close();
    else
        _host->Disconnect(*_peer);
}

/// A network that drops UDP says nothing: after a while without an answer the same frames go over TCP.
void RealtimeClient::FallBackWhenUdpIsSilent() {
    if (_state != State::Connecting || _stream || !_route.fallBack) return;
    // With `FallbackAfterMs` at 3000, a try that is 2999 ms old still waits and one of 3000 ms is
    // given up. The state stays `Connecting` throughout, so the TCP link's own `Connected` event
    // carries on as the UDP one would have.
    if (std::chrono::steady_clock::now() - _connectStarted < std::chrono::milliseconds(FallbackAfterMs)) return;
    CloseLink(false);
    _host.reset();
    _peer.reset();
    try {
        _stream = StreamLink::Connect(_address, _port, _route.tls);
    } catch (const std::exception& error) {
        Ended(error.what());
    }
}

void RealtimeClient::Service() {
    FallBackWhenUdpIsSilent();
    KeepStreamAlive();
    // The link is checked again on each turn because handling an event may call `Ended`, which
    // resets it. `event` is a local value, so its data outlives the link while `Receive` reads it.
    while (HasLink()) {
        std::optional<EnetEvent> event = NextEvent();
        if (!event) break;
        switch (event->kind) {
        case EnetEvent::Kind::Connected: SetState(State::SigningIn); break; // the relay's challenge comes first
        case EnetEvent::Kind::Received: Receive(event->data); break;
        case EnetEvent::Kind::Disconnected:
            // The first match wins: the client's own request, then a link that never came up, then
            // a cause noted earlier, such as "InvalidAuthentication" from a failed sign-in, and
            // last a plain loss. A link that drops in a room with no cause noted thus reports
            // "ServerTimeout".
            Ended(_disconnectAsked              ? "DisconnectByClientLogic"
                  : _state == State::Connecting ? "ExceptionOnConnect"
                  : _cause.empty()              ? "ServerTimeout"
                                                : _cause);
            break;
        }
    }
    SendOutgoing();
}

void RealtimeClient::SendOutgoing() {
    // Over TCP every frame goes as it is sent.
    if (_host) _host->Flush();
}

// Clears everything that belongs to the connection before calling the listener, so that
// `OnDisconnected` finds the state `Disconnected`, no room and no link. `_userId` and `_region`
// keep their last values.
void RealtimeClient::Ended(std::string cause) {
    _cause = std::move(cause);
    _host.reset();
    _peer.reset();
    _stream.reset();
    _room.reset();
    _disconnectAsked = false;
    SetState(State::Disconnected);
    _listener.OnDisconnected(_cause);
}

// Any frame sent resets the wait, so a client that sends often enough adds no keep-alives. With
// `keepAliveMs` at 1000, for example, one goes out on the first `Service` at least 1000 ms after
// the last frame.
void RealtimeClient::KeepStreamAlive() {
    if (!_stream || !IsConnected()) return;
    if (std::chrono::steady_clock::now() - _lastSent >= std::chrono::milliseconds(_route.keepAliveMs))
        SendFrame(StartFrame(RealtimeFrame::KeepAlive));
}

bool RealtimeClient::SendFrame(const RealtimeWriter& frame, bool reliable) {
    const std::uint8_t channel = reliable ? ReliableChannel : UnreliableChannel;
    // A frame of exactly `FrameBytes` still goes. The check comes before `_lastSent` is touched,
    // so a refused frame does not put off the keep-alive.
    if (frame.Data().size() > RealtimeLimits::FrameBytes) {
        // The relay would take it for a broken client and cut the link: the request fails here instead.
        Log::Error("A race frame of {} bytes is more than the relay takes ({})", frame.Data().size(),
                   RealtimeLimits::FrameBytes);
        return false;
    }
    _lastSent = std::chrono::steady_clock::now();
    if (_stream)
        _stream->Send(channel, frame.Data());
    else if (_host && _peer)
        _host->Send(*_peer, channel, frame.Data(), reliable);
    else
        return false;
    return true;
}

// The first byte is the frame's type and `Dispatch` reads the rest. Besides bad bytes, this
// catches the `MalformedFrame` that handlers throw for a frame in the wrong state; both drop the
// link at once.
void RealtimeClient::Receive(const Bytes& data) {
    try {
        RealtimeReader reader(data);
        Dispatch(reader, static_cast<RealtimeFrame>(reader.U8()));
    } catch (const MalformedFrame& error) {
        // The relay speaks another language than this game: nothing more it says can be trusted.
        _cause = std::string("ProtocolError: ") + error.what();
        CloseLink(false);
        Ended(_cause);
    }
}

// Answers the challenge with the hello frame, whose fields must keep this order. With a token, the
// proof is made from the token's SHA-256 digest and a message holding the challenge and the
// identity fields, so it belongs to this challenge and the token itself is not sent. The state
// stays `SigningIn` until the welcome.
void RealtimeClient::SignIn(RealtimeReader& reader) {
    if (_state != State::SigningIn) throw MalformedFrame("A challenge after the sign-in");
    const Bytes challenge = reader.Blob(RealtimeChallengeBytes);
    reader.End();
    const bool anonymous = _signIn.token.empty();
    RealtimeWriter hello = StartFrame(RealtimeFrame::Hello);
    hello.U8(RealtimeProtocolVersion);
    hello.Text(_signIn.appId);
    hello.Text(_signIn.appVersion);
    hello.Text(_signIn.region);
    hello.U8(anonymous ? AnonymousSignIn : TokenSignIn);
    hello.Text(_signIn.userId);
    hello.Text(anonymous ? std::string()
                         : RealtimeSignInProof(Crypto::Sha256(_signIn.token),
                                               RealtimeSignInMessage(challenge, _signIn.appId, _signIn.appVersion,
                                                                     _signIn.region, _signIn.userId)));
    hello.Text(_nickname);
    SendFrame(hello);
}

// Each handler reads its whole frame and calls `End` before it reports, so the listener never
// hears of a frame that turns out malformed. The room's state is updated before the call, so
// `Room()` already shows the change.
void RealtimeClient::Dispatch(RealtimeReader& reader, RealtimeFrame type) {
    switch (type) {
    case RealtimeFrame::Challenge: return SignIn(reader);
    case RealtimeFrame::Welcome:
        if (_state != State::SigningIn) throw MalformedFrame("A welcome after the sign-in");
        _userId = reader.Text();
        _region = reader.Text();
        reader.End();
        SetState(State::OnMaster);
        return _listener.OnConnectedToMaster(_region);
    case RealtimeFrame::SignInFailed: {
        // Kept for the disconnect that may follow, which would otherwise be reported as
        // "ServerTimeout". The state does not change here.
        _cause = "InvalidAuthentication";
        const std::string message = reader.Text();
        reader.End();
        return _listener.OnSignInFailed(message);
    }
    case RealtimeFrame::LobbyJoined:
        if (_state != State::JoiningLobby) throw MalformedFrame("A lobby that the game did not ask to join");
        reader.Text();
        reader.End();
        SetState(State::InLobby);
        return _listener.OnLobbyJoined();
    case RealtimeFrame::LobbyLeft:
        reader.End();
        // The client may have asked for a room right after asking to leave the lobby. It is then
        // `Entering`, and that state must stay for `Joined` to be accepted.
        if (_state == State::InLobby) SetState(State::OnMaster);
        return _listener.OnLobbyLeft();
    case RealtimeFrame::RoomList: {
        // The limit bounds the vector, which is allocated before the first entry is read.
        std::vector<RealtimeRoomEntry> entries(reader.Count(RealtimeLimits::FrameBytes));
        for (RealtimeRoomEntry& entry : entries)
            entry = RealtimeRoomEntry::Read(reader);
        reader.End();
        return _listener.OnRoomListUpdate(entries);
    }
    case RealtimeFrame::Joined: return Joined(reader);
    case RealtimeFrame::EnterFailed: {
        const auto request = static_cast<RealtimeFrame>(reader.U8());
        const std::int32_t code = reader.I32();
        const std::string message = reader.Text();
        reader.End();
        // A client that asked from the lobby also comes back to `OnMaster`, and must join the
        // lobby again to be `InLobby`.
        if (_state == State::Entering) SetState(State::OnMaster);
        return _listener.OnEnterFailed(request, code, message);
    }
    case RealtimeFrame::MemberEntered: {
        RealtimeMember member = RealtimeMember::Read(reader);
        reader.End();
        // Room frames that arrive without a room are read to the end and then ignored; they are no
        // protocol error.
        if (!_room) return;
        _room->members[member.number] = member;
        return _listener.OnMemberEntered(member);
    }
    case RealtimeFrame::MemberLeft: {
        const std::int32_t number = reader.I32();
        reader.End();
        if (!_room) return;
        const auto found = _room->members.find(number);
        if (found == _room->members.end()) return;
        // Copied, because erasing the entry destroys the member that the listener is still to be
        // told about.
        const RealtimeMember member = found->second;
        _room->members.erase(found);
        return _listener.OnMemberLeft(member);
    }
    case RealtimeFrame::PropertiesChanged: {
        const RealtimeProperties changed = reader.Properties();
        reader.End();
        if (!_room) return;
        // The reader accepts only text and 32-bit number keys, so a key that is not a text can be
        // dereferenced as a number. Text keys are the game's own properties, and a null value
        // removes one. Number keys set the matching room field if the value has the right type;
        // others change nothing here, but the listener still gets them in `changed`.
        for (const auto& [key, value] : changed) {
            if (key.Get<std::string>())
                SetProperty(_room->properties, key, value);
            else if (*key.Get<std::int32_t>() == RoomKeys::Open && value.Get<bool>())
                _room->open = *value.Get<bool>();
            else if (*key.Get<std::int32_t>() == RoomKeys::Visible && value.Get<bool>())
                _room->visible = *value.Get<bool>();
            else if (*key.Get<std::int32_t>() == RoomKeys::MaxPlayers && value.Get<std::int32_t>())
                _room->maxPlayers = *value.Get<std::int32_t>();
        }
        return _listener.OnRoomPropertiesChanged(changed);
    }
    case RealtimeFrame::MasterChanged: {
        const std::int32_t number = reader.I32();
        reader.End();
        if (!_room) return;
        _room->master = number;
        const auto found = _room->members.find(number);
        // A master who is not in the member list is reported with the number alone.
        return _listener.OnMasterChanged(found == _room->members.end() ? RealtimeMember{number} : found->second);
    }
    case RealtimeFrame::Event: {
        const std::uint8_t code = reader.U8();
        const std::int32_t sender = reader.I32();
        const RealtimeValue content = reader.Value();
        reader.End();
        if (_room) _listener.OnEvent(code, sender, content);
        return;
    }
    case RealtimeFrame::Left:
        reader.End();
        // Without a room there is nothing to report, only a `Leaving` state to undo. With one, the
        // room is given up whether or not the client asked to leave.
        if (!_room) {
            if (_state == State::Leaving) SetState(State::OnMaster);
            return;
        }
        _room.reset();
        SetState(State::OnMaster);
        return _listener.OnLeftRoom();
    case RealtimeFrame::Regions: {
        const std::vector<std::string> regions = reader.Texts();
        reader.End();
        return _listener.OnRegions(regions);
    }
    case RealtimeFrame::Refused: {
        const auto request = static_cast<RealtimeFrame>(reader.U8());
        const std::string message = reader.Text();
        reader.End();
        return _listener.OnRequestRefused(request, message);
    }
    default: throw MalformedFrame("An unknown frame from the relay");
    }
}

// Builds the room aside and moves it into `_room` only after `End`, so a frame that breaks off
// halfway leaves no partial room behind.
void RealtimeClient::Joined(RealtimeReader& reader) {
    // The relay puts a client only into a room it asked for.
    if (_state != State::Entering) throw MalformedFrame("A room that the game did not ask to enter");
    const bool created = reader.Bool();
    RealtimeRoom room;
    room.id = reader.Text();
    room.localNumber = reader.I32();
    room.master = reader.I32();
    room.maxPlayers = reader.I32();
    room.open = reader.Bool();
    room.visible = reader.Bool();
    room.properties = reader.Properties();
    const std::size_t count = reader.Count(RealtimeLimits::FrameBytes);
    for (std::size_t i = 0; i < count; ++i) {
        RealtimeMember member = RealtimeMember::Read(reader);
        room.members[member.number] = std::move(member);
    }
    reader.End();
    _room = std::move(room);
    SetState(State::InRoom);
    _listener.OnJoinedRoom(created);
}

// A name set before the challenge is answered is only stored, and goes out with the hello frame.
void RealtimeClient::SetNickname(std::string nickname) {
    _nickname = std::move(nickname);
    if (!IsConnected()) return;
    RealtimeWriter frame = StartFrame(RealtimeFrame::SetNickname);
    frame.Text(_nickname);
    SendFrame(frame);
}

// `LobbyJoined` is accepted only in `JoiningLobby`, so the state is set before the answer can be
// read.
bool RealtimeClient::JoinLobby(const std::string& lobby) {
    if (_state != State::OnMaster) return false;
    RealtimeWriter frame = StartFrame(RealtimeFrame::JoinLobby);
    frame.Text(lobby);
    SetState(State::JoiningLobby);
    return SendFrame(frame);
}

bool RealtimeClient::LeaveLobby() {
    if (_state != State::InLobby) return false;
    return SendFrame(StartFrame(RealtimeFrame::LeaveLobby));
}

bool RealtimeClient::CreateRoom(const RealtimeRoomArgs& args) {
    if (_state != State::OnMaster && _state != State::InLobby) return false;
    RealtimeWriter frame = StartFrame(RealtimeFrame::CreateRoom);
    args.Write(frame);
    // The state turns to `Entering` only after the checks and the send succeed, so a request that
    // fails leaves the client where it was.
    if (!ReadableEntry(frame, [](RealtimeReader&) {}) || !SendFrame(frame)) return false;
    SetState(State::Entering);
    return true;
}

bool RealtimeClient::JoinRoom(const std::string& roomId, const std::string& password) {
    if (_state != State::OnMaster && _state != State::InLobby) return false;
    RealtimeWriter frame = StartFrame(RealtimeFrame::JoinRoom);
    frame.Text(roomId);
    frame.Text(password);
    const auto read = [](RealtimeReader& reader) {
        reader.U8();
        reader.Text();
        reader.Text();
    };
    if (!Readable(frame.Data(), read) || !SendFrame(frame)) return false;
    SetState(State::Entering);
    return true;
}

bool RealtimeClient::JoinRandomOrCreate(const RealtimeProperties& expected, const std::string& lobby,
                                        const RealtimeRoomArgs& args) {
    if (_state != State::OnMaster && _state != State::InLobby) return false;
    RealtimeWriter frame = StartFrame(RealtimeFrame::JoinRandom);
    frame.Properties(expected);
    frame.Text(lobby);
    args.Write(frame);
    const auto readBefore = [](RealtimeReader& reader) {
        reader.Properties();
        reader.Text();
    };
    if (!ReadableEntry(frame, readBefore) || !SendFrame(frame)) return false;
    SetState(State::Entering);
    return true;
}

// The room stays until the relay answers with `Left`, so events and member changes are still
// reported while `Leaving`. A second call in that time returns false.
bool RealtimeClient::LeaveRoom() {
    if (_state != State::InRoom) return false;
    SetState(State::Leaving);
    return SendFrame(StartFrame(RealtimeFrame::LeaveRoom));
}

bool RealtimeClient::SetRoomProperties(const RealtimeProperties& changes) {
    if (!InRoom() || changes.empty()) return false;
    RealtimeWriter frame = StartFrame(RealtimeFrame::SetProperties);
    frame.Properties(changes);
    const auto read = [](RealtimeReader& reader) {
        reader.U8();
        reader.Properties();
    };
    return Readable(frame.Data(), read) && SendFrame(frame);
}

// `InRoom` implies that `_room` is set, so it must be tested first. The new master has to be
// another member of the room.
bool RealtimeClient::SetMaster(std::int32_t number) {
    if (!InRoom() || !_room->members.contains(number) || number == _room->localNumber) return false;
    RealtimeWriter frame = StartFrame(RealtimeFrame::SetMaster);
    frame.I32(number);
    return SendFrame(frame);
}

bool RealtimeClient::RaiseEvent(std::uint8_t code, const RealtimeValue& content, RealtimeReceivers receivers,
                                bool reliable, const std::vector<std::int32_t>& listed) {
    if (!InRoom()) return false;
    RealtimeWriter frame = StartFrame(RealtimeFrame::RaiseEvent);
    frame.U8(code);
    frame.U8(static_cast<std::uint8_t>(receivers));
    // The count and the numbers are written for `Listed` alone; the receivers byte before them
    // tells which layout follows.
    if (receivers == RealtimeReceivers::Listed) {
        frame.Count(listed.size());
        for (const std::int32_t number : listed)
            frame.I32(number);
    }
    frame.Value(content);
    // The content is written a second time by itself, so that the reader's bounds on values can be
    // tried without parsing the fields before it.
    RealtimeWriter alone;
    alone.Value(content);
    return Readable(alone.Data(), [](RealtimeReader& reader) { reader.Value(); }) && SendFrame(frame, reliable);
}

bool RealtimeClient::RequestRegions() {
    if (!IsConnected()) return false;
    return SendFrame(StartFrame(RealtimeFrame::GetRegions));
}

} // namespace Engine
