/*
 * Relays realtime traffic between game clients that meet in rooms, taking UDP peers and TCP links
 * into one stream of events. A single background thread turns the loop: it drains UDP, serves the
 * TCP links, drops peers that never signed in, and sends the room listings that were held back. An
 * event goes through Handle to Receive, which reads a frame and calls the method for its type. A
 * peer must sign in by answering its challenge before any other frame is accepted, and then
 * browses a lobby or sits in one room. Sessions point at rooms by id, and rooms point back by peer
 * key.
 */
#include "server/relay/Relay.h"

#include "engine/core/Crypto.h"
#include "engine/net/realtime/EnetHost.h"
#include "engine/net/realtime/RealtimeWire.h"
#include "engine/net/realtime/StreamLink.h"
#include "game/rules/RoomListing.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>

namespace Server {

using namespace Engine;

namespace {

// The longest that the first UDP wait of a loop turn lasts while no game is on TCP. It also bounds
// how long a new TCP connection or a stop request goes unnoticed on an idle relay.
constexpr int ServiceWaitMs = 5;
// The loop may turn every few milliseconds, but the scan of all sessions and address tries runs at
// most this often.
constexpr int SilenceCheckMs = 100;
// Used only when both ports are left to the system; with a fixed port there is a single attempt.
constexpr int FreePortAttempts = 20;
/// While games are on TCP, UDP is waited on for less, so that their frames are not held up.
constexpr int ServiceWaitWithStreamsMs = 1;
/// Keys of games on TCP start here, above every UDP peer's.
constexpr std::uint64_t StreamKeys = std::uint64_t{1} << 32;

using PeerKey = std::uint64_t;
// Counted for one app key, which is app id, version and region together, so each region of a game
// has its own limit.
constexpr std::size_t MaxRoomsPerApp = 10'000;
// Bounds the limit that a room may ask for, the size of a room without one, and the receivers that
// one event can list.
constexpr std::int32_t MaxMembers = 255;
constexpr std::size_t MaxRoomIdBytes = 64;
constexpr std::size_t MaxRoomPropertyBytes = 32 * 1024;
/// With these, a room of every member and the most properties still fits in one frame.
constexpr std::size_t MaxUserIdBytes = 64;
constexpr std::size_t MaxNicknameBytes = 48; // sixteen characters of the game's, at three bytes each at most
/// Frames taken from one TCP link in one turn of the relay's loop, so that one sender cannot hold up the others.
constexpr int MaxFramesPerStreamTurn = 64;
constexpr std::size_t MaxPasswordBytes = 64;
// RaiseEvent cuts off a sender whose code lies outside this range, both ends being allowed.
constexpr std::uint8_t LowestEventCode = 1;
constexpr std::uint8_t HighestEventCode = 199;

// Cast straight from a byte of the sign-in frame, so a value outside the two can occur; Hello then
// finds no identity and refuses.
enum class AuthType : std::uint8_t { Anonymous, Token };

Bytes ToBytes(const std::string& bytes) {
    return {bytes.begin(), bytes.end()};
}

using Clock = std::chrono::steady_clock;

/// Tries that come back at a steady pace up to a burst; it starts full.
struct Tries {
    // Empty until the first Refill, because only that call knows the pace and with it the burst
    // that a full count means.
    std::optional<double> left;
    Clock::time_point counted = Clock::now();

    /// The tries there are now.
    double Refill(Clock::time_point now, RelayOptions::Pace pace) {
        // Adds what the elapsed time has earned, in fractions, and cuts it at the burst. With a
        // burst of 5 and 2 a second, 1 left becomes 4 after 1.5 seconds and 5, not 21, after 10.
        left = std::min(pace.burst, left.value_or(pace.burst) +
                                        std::chrono::duration<double>(now - counted).count() * pace.perSecond);
        counted = now;
        return *left;
    }
};

// What the relay knows of one connected peer, from its Connected event until it disconnects or is
// dropped. Handlers hold references into the session map, so nothing may use a session after Drop
// has run for its peer.
struct Session {
    std::chrono::steady_clock::time_point connected = std::chrono::steady_clock::now();
    /// What the sign-in proves itself on: new for each connection, so that no proof serves twice.
    Bytes challenge = ToBytes(Crypto::RandomBytes(RealtimeChallengeBytes));
    // While this is false, Receive accepts only Hello, and the sign-in deadline in DropSilentPeers
    // runs.
    bool signedIn = false;
    /// Its sign-in was refused: it is being closed, and nothing more that it sends is read.
    bool refused = false;
    // Built by Hello and used as the key of the rooms, so peers see each other only when all three
    // parts are equal.
    std::string app; ///< app id, version and region
    std::string userId;
    std::string nickname;
    std::string address; ///< where the link comes from, without its port
    Tries joins;
    Tries rooms;
    Tries listings;
    // Unset means that the peer hears no room lists; that differs from being in a lobby whose name
    // is empty.
    std::optional<std::string> lobby;
    // Empty while the peer is in no room. Together with the app it finds the room, so it must be
    // cleared when the peer leaves.
    std::string roomId;
    // The peer's number in its room, or 0 outside one; rooms number their members from 1, so 0
    // matches nobody.
    std::int32_t number = 0;
};

// A seat in a room. The peer must have a session for as long as it is listed here, because names
// and user ids are looked up there.
struct Member {
    std::int32_t number;
    PeerKey peer;
};

// Exists while it has at least one member: CreateRoom enters the creator at once, and LeaveRoom
// erases the room with its last member.
struct Room {
    std::string id;
    std::string lobby;
    bool visible = true;
    bool open = true;
    std::int32_t maxPlayers = 0;
    RealtimeProperties properties;
    // The names of the properties that lobby browsers get to see; Entry leaves out the others.
    std::vector<std::string> lobbyKeys;
    std::vector<Member> members;
    std::string password; ///< what a newcomer must present; never listed
    // Only ever counts up, so a number that a member has left behind is not given to a newcomer in
    // the same room.
    std::int32_t nextNumber = 1;
    // The number of a member, not its peer key. It must be moved on when that member leaves, or
    // nobody could change the room any more.
    std::int32_t master = 0;
    /// The rounds that began in it, and whether one is in play.
    int rounds = 0;
    // The phase as it was at the last change of properties, kept so that NoteRound sees only the
    // turn into play.
    bool playing = false;
    /// The rounds that may still be told to the backend.
    Tries roundsTold;
    /// A change of its listing waits for its master's tries to come back.
    bool listingHeld = false;

    /// A room made without a limit still takes no more than the relay's.
    bool IsFull() const { return std::ssize(members) >= (maxPlayers > 0 ? maxPlayers : MaxMembers); }
};

/// A game's link over TCP, with where it comes from and when it was last heard.
struct Stream {
    std::unique_ptr<StreamLink> link;
    std::string address;
    std::chrono::steady_clock::time_point heard = std::chrono::steady_clock::now();
};

// Measures by encoding into a scratch writer, so the limit applies to the bytes that go out and
// not to an estimate.
std::size_t EncodedSize(const RealtimeProperties& properties) {
    RealtimeWriter writer;
    writer.Properties(properties);
    return writer.Data().size();
}

} // namespace

// Holds the relay's state and its thread. After the constructor, the session, room and stream maps
// are touched by that thread alone and need no lock; what the public methods read from other
// threads is the port and the atomic room count.
class Relay::Implementation {
public:
    // Members are built in the order of their declaration, and Bind reads the options and fills
    // the listener, so both must stay declared before the host.
    explicit Implementation(RelayOptions given) : options(std::move(given)), host(Bind()) {
        if (options.regions.empty()) throw std::invalid_argument("A relay serves at least one region");
        // Without a certificate this stays null, and links are accepted with that null pointer.
        if (!options.certificate.empty()) _tls = StreamTls::Server(options.certificate, options.privateKey);
        // Started last, in the body, when all members and the TLS setup are ready for the loop to
        // use.
        _thread = std::jthread([this](std::stop_token stop) { Run(stop); });
    }

    RelayOptions options;
    FileDescriptor _listener; // before the host, whose binding opens it
    EnetHost host;
    // Written by the relay's thread and read by RoomCount from whichever thread calls it. It must
    // change together with each room made or erased.
    std::atomic<std::size_t> roomCount = 0;

private:
    /// UDP first, since a free port is had only there; TCP then wants the same number, which another socket may
    /// hold, so a free port is tried again.
    EnetHost Bind() {
        // Trying again helps only when both numbers are free to change. A fixed UDP port would
        // meet the same clash, and a fixed TCP port does not depend on the UDP one.
        const int attempts = options.port == 0 && options.streamPort == 0 ? FreePortAttempts : 1;
        for (int attempt = 1;; ++attempt) {
            // Outside the try, so a failure to open UDP is reported at once. The host is local to
            // the pass, so a failed TCP listen gives up its port before the next attempt.
            EnetHost udp = EnetHost::Listen(options.host, options.port, options.capacity);
            try {
                // A stream port of 0 means the same number as UDP. If UDP was given 40123, TCP
                // asks for 40123 as well, and a clash leads to the next pass.
                _listener = ListenStream(options.host, options.streamPort ? options.streamPort : udp.Port());
                return udp;
            } catch (const std::exception&) {
                if (attempt >= attempts) throw;
            }
        }
    }

    // One turn serves UDP first, then TCP, then the timed work. Everything runs in this one
    // thread, so a handler that blocks, the callbacks in the options included, holds up all rooms.
    void Run(std::stop_token stop) {
        while (!stop.stop_requested()) {
            const int wait = _streams.empty() ? ServiceWaitMs : ServiceWaitWithStreamsMs;
            // Only the first call waits; those after it pass 0 and take what has already arrived
            // until nothing is left.
            for (auto event = host.Service(wait); event; event = host.Service(0))
                Handle(event->peer, *event);
            ServeStreams();
            DropSilentPeers();
            TellHeldListings();
        }
        // A game on UDP would otherwise learn that the relay is gone only when its time-out runs out, a minute on.
        // One on TCP sees its connection close.
        host.DropAll();
    }

    // Drops peers on either transport that have not signed in by the deadline, then forgets
    // addresses whose tries are full again. Forgetting loses nothing, since a new entry starts
    // full, and it keeps the three maps from growing with every address seen.
    void DropSilentPeers() {
        const auto now = std::chrono::steady_clock::now();
        if (now < _nextSilenceCheck) return;
        _nextSilenceCheck = now + std::chrono::milliseconds(SilenceCheckMs);
        const auto deadline = std::chrono::duration<double>(options.signInSeconds);
        // Collected first, because Drop erases from the session map that the loop below walks.
        std::vector<PeerKey> silent;
        for (const auto& [peer, session] : _sessions)
            if (!session.signedIn && now - session.connected > deadline) silent.push_back(peer);
        for (const PeerKey peer : silent)
            Drop(peer);
        // An address that has all its tries back is one like any other.
        for (auto [byAddress, pace] : {std::pair{&_joinsByAddress, options.joinsPerAddress},
                                       std::pair{&_roomsByAddress, options.roomsPerAddress},
                                       std::pair{&_listingsByAddress, options.listingsPerAddress}})
            for (auto entry = byAddress->begin(); entry != byAddress->end();)
                if (entry->second.Refill(now, pace) >= pace.burst)
                    entry = byAddress->erase(entry);
                else
                    ++entry;
    }

    /// Takes a try from the link's and from its address's, or from neither when one has none left.
    static bool TakeTry(Tries& link, RelayOptions::Pace linkPace, Tries& address, RelayOptions::Pace addressPace) {
        // Both sides use the same instant, and both are checked before either is charged. A count
        // of 0.6 is not yet a try: with 3 left on the link and 0.6 at the address, the answer is
        // false and the link keeps its 3.
        const auto now = Clock::now();
        if (address.Refill(now, addressPace) < 1 || link.Refill(now, linkPace) < 1) return false;
        *address.left -= 1;
        *link.left -= 1;
        return true;
    }

    // Shared by JoinRoom and JoinRandom, so switching between them gains no tries. An address seen
    // for the first time gets an entry here, which starts full.
    bool TakeJoin(Session& session) {
        return TakeTry(session.joins, options.joinsPerLink, _joinsByAddress[session.address], options.joinsPerAddress);
    }

    /// UDP connections that come from the address now, the one being made included.
    std::size_t PeersFrom(const std::string& address) const {
        // Keys below the first stream key belong to UDP, so TCP links from the same address are
        // not counted.
        return static_cast<std::size_t>(std::ranges::count_if(
            _sessions, [&](const auto& entry) { return entry.first < StreamKeys && entry.second.address == address; }));
    }

    // Accepts waiting connections, handles a bounded number of events from each link, and then
    // removes the links that ended or were dropped. Removal comes last because Handle runs while
    // the map is being walked.
    void ServeStreams() {
        // Beyond the capacity, or beyond one address's share of it, a connection is closed as it comes, as UDP
        // refuses one.
        std::string address;
        // Takes all connections that are waiting. One that passes both limits gets the next key,
        // which is not used again, so a late reference to a closed link cannot reach a newer one.
        while (FileDescriptor accepted = AcceptStream(_listener, &address))
            if (_streams.size() < options.capacity && LinksFrom(address) < options.streamLinksPerAddress)
                _streams.emplace(_nextStream++, Stream{StreamLink::Accept(std::move(accepted), _tls), address});
        const auto now = std::chrono::steady_clock::now();
        // Erasing a link inside the loop would destroy the iterator and the link whose event is
        // being handled.
        std::vector<PeerKey> ended;
        for (auto& [key, stream] : _streams) {
            int taken = 0;
            while (auto event = stream.link->Next()) {
                // Any event counts as a sign of life, so a silent but healthy game can stay
                // connected with keep-alives.
                stream.heard = now;
                Handle(key, *event);
                if (event->kind == EnetEvent::Kind::Disconnected) {
                    // Handle has already removed the session; only the link itself is left to
                    // erase.
                    ended.push_back(key);
                    break;
                }
                if (++taken == MaxFramesPerStreamTurn) break; // the rest waits for the next turn
            }
            // Applies to signed-in games too, unlike the sign-in deadline. Drop only marks the
            // link here, so the walk goes on undisturbed.
            if (now - stream.heard > std::chrono::duration<double>(options.streamSilenceSeconds)) Drop(key);
        }
        for (const PeerKey key : ended)
            _streams.erase(key);
        // Takes the list and leaves it empty for the next turn. A key may stand in it twice, or
        // among the ended ones as well, since frames still queued behind a dropped session lead to
        // Drop again; erasing an absent key does nothing.
        for (const PeerKey key : std::exchange(_dropped, {}))
            _streams.erase(key);
    }

    // Counts before the new link is added, while PeersFrom counts after; hence "less than" there
    // and "more than" for UDP. With a share of 4, both admit the fourth connection and turn away
    // the fifth.
    std::size_t LinksFrom(const std::string& address) const {
        return static_cast<std::size_t>(
            std::ranges::count_if(_streams, [&](const auto& entry) { return entry.second.address == address; }));
    }

    // The single entry for events of both transports; the key alone tells which one a peer is on.
    void Handle(PeerKey peer, const EnetEvent& event) {
        switch (event.kind) {
        case EnetEvent::Kind::Connected: {
            // A fresh session replaces whatever the key held before, so no sign-in, room or
            // challenge carries over to a new connection.
            Session& session = _sessions[peer] = {};
            if (peer < StreamKeys)
                session.address = host.Address(static_cast<EnetPeerId>(peer));
            else if (const auto stream = _streams.find(peer); stream != _streams.end())
                session.address = stream->second.address;
            // Beyond one address's share a UDP connection is closed at once, as a TCP link beyond it is.
            if (peer < StreamKeys && PeersFrom(session.address) > options.peersPerAddress) {
                // The session goes first and no challenge is sent. The Disconnected event that may
                // follow finds no session, and LeaveRoom then returns early.
                _sessions.erase(peer);
                host.Disconnect(static_cast<EnetPeerId>(peer));
                break;
            }
            RealtimeWriter challenge = StartFrame(RealtimeFrame::Challenge);
            challenge.Blob(session.challenge);
            Send(peer, std::move(challenge));
            break;
        }
        case EnetEvent::Kind::Disconnected:
            // Must come before the erase, because the session is what leads to the room. The peer
            // itself is told nothing, as its link is gone.
            LeaveRoom(peer, false);
            _sessions.erase(peer);
            break;
        // The channel decides whether an event is passed on reliably. MalformedFrame, thrown
        // anywhere below Receive, ends here and costs the sender its connection without touching
        // the others.
        case EnetEvent::Kind::Received: try { Receive(peer, event.data, event.channel == ReliableChannel);
            } catch (const MalformedFrame&) {
                Drop(peer);
            }
            break;
        }
    }

    /// A client that breaks the protocol is cut off: whatever it meant cannot be trusted.
    void Drop(PeerKey peer) {
        // The room is left while the session still exists, so the remaining members hear of it and
        // a new master is chosen if needed.
        LeaveRoom(peer, false);
        _sessions.erase(peer);
        // A TCP link is only noted, because this may run while ServeStreams walks the links; it is
        // erased there at the end of a turn.
        if (peer >= StreamKeys)
            _dropped.push_back(peer);
        else
            host.Drop(static_cast<EnetPeerId>(peer));
    }

    // Softer than Drop: the session stays, and Hello marks it refused so that later frames are
    // ignored. It goes with the Disconnected event or, as it never signed in, at the sign-in
    // deadline at the latest.
    void Disconnect(PeerKey peer) {
        if (peer < StreamKeys) return host.Disconnect(static_cast<EnetPeerId>(peer));
        if (const auto found = _streams.find(peer); found != _streams.end()) found->second.link->Close();
    }

    // For UDP the flag picks both the channel and the delivery. A TCP link is given only the
    // channel, and a link that is already gone is passed over.
    void SendBytes(PeerKey peer, const Bytes& data, bool reliable) {
        const std::uint8_t channel = reliable ? ReliableChannel : UnreliableChannel;
        if (peer < StreamKeys) return host.Send(static_cast<EnetPeerId>(peer), channel, data, reliable);
        if (const auto found = _streams.find(peer); found != _streams.end()) found->second.link->Send(channel, data);
    }

    void Send(PeerKey peer, RealtimeWriter frame, bool reliable = true) { SendBytes(peer, frame.Data(), reliable); }

    // Checks the frame's size and the peer's state, then reads the body for its type. Each case
    // finishes reading and calls End before it changes anything, so a frame that fails to parse
    // leaves no half-done request behind.
    void Receive(PeerKey peer, const Bytes& data, bool reliable) {
        const auto found = _sessions.find(peer);
        // A missing session is treated as a broken frame: it happens when frames of a TCP link
        // arrive after its session was dropped.
        if (found == _sessions.end() || data.empty() || data.size() > RealtimeLimits::FrameBytes)
            throw MalformedFrame("An unexpected frame");
        Session& session = found->second;
        if (session.refused) return; // what was on its way behind the refused sign-in
        RealtimeReader reader(data);
        const auto type = static_cast<RealtimeFrame>(reader.U8());
        // Everything below may therefore rely on the session's app and user id being set.
        if (!session.signedIn && type != RealtimeFrame::Hello) throw MalformedFrame("A frame before signing in");
        switch (type) {
        case RealtimeFrame::Hello: return Hello(peer, session, reader);
        case RealtimeFrame::JoinLobby: {
            std::string lobby = reader.Text();
            reader.End();
            return JoinLobby(peer, session, std::move(lobby));
        }
        case RealtimeFrame::LeaveLobby:
            reader.End();
            // Answered in the same way when the peer was in no lobby.
            session.lobby.reset();
            return Send(peer, StartFrame(RealtimeFrame::LobbyLeft));
        case RealtimeFrame::CreateRoom: {
            RealtimeRoomArgs args = RealtimeRoomArgs::Read(reader);
            reader.End();
            return CreateRoom(peer, session, std::move(args), type);
        }
        case RealtimeFrame::JoinRoom: {
            // The declarators are evaluated from left to right, so the id is read before the
            // password, in the order of the frame. Swapping them would swap the fields.
            const std::string roomId = reader.Text(), password = reader.Text();
            reader.End();
            return JoinRoom(peer, session, roomId, password);
        }
        case RealtimeFrame::JoinRandom: {
            const RealtimeProperties expected = reader.Properties();
            const std::string lobby = reader.Text();
            RealtimeRoomArgs args = RealtimeRoomArgs::Read(reader);
            reader.End();
            return JoinRandom(peer, session, expected, lobby, std::move(args));
        }
        // The flag asks for a Left answer, which the paths for lost and dropped peers do not send.
        case RealtimeFrame::LeaveRoom: reader.End(); return LeaveRoom(peer, true);
        case RealtimeFrame::SetProperties: {
            const RealtimeProperties changes = reader.Properties();
            reader.End();
            return SetProperties(peer, session, changes);
        }
        case RealtimeFrame::SetMaster: {
            const std::int32_t number = reader.I32();
            reader.End();
            return SetMaster(peer, session, number);
        }
        case RealtimeFrame::RaiseEvent: return RaiseEvent(peer, session, reader, reliable);
        case RealtimeFrame::SetNickname: {
            std::string nickname = reader.Text();
            reader.End();
            // Measured in bytes, not characters. The old nickname stays when the new one is
            // refused.
            if (nickname.size() > MaxNicknameBytes)
                return Refuse(peer, RealtimeFrame::SetNickname, "The nickname is too long");
            // Nobody is told of the change; the new name shows in the Joined and MemberEntered
            // frames written from now on.
            session.nickname = std::move(nickname);
            return;
        }
        // Needs no work here: for a TCP link, taking the frame has already renewed the time it was
        // last heard.
        case RealtimeFrame::KeepAlive: reader.End(); return;
        case RealtimeFrame::GetRegions: {
            reader.End();
            RealtimeWriter frame = StartFrame(RealtimeFrame::Regions);
            frame.Texts(options.regions);
            return Send(peer, std::move(frame));
        }
        default: throw MalformedFrame("An unknown frame");
        }
    }

    // Reads the whole sign-in, then checks protocol, app, region, user id, nickname and proof in
    // that order. Only after the last check is the session changed, apart from the refusal mark.
    void Hello(PeerKey peer, Session& session, RealtimeReader& reader) {
        if (session.signedIn) throw MalformedFrame("A second sign-in");
        const std::uint8_t version = reader.U8();
        const std::string appId = reader.Text(), appVersion = reader.Text(), region = reader.Text();
        const auto auth = static_cast<AuthType>(reader.U8());
        const std::string userId = reader.Text(), proof = reader.Text(), nickname = reader.Text();
        reader.End();

        // Sends the reason, marks the session and closes the link. The mark comes before the close
        // so that frames already under way are ignored instead of being taken as a second attempt.
        const auto refuse = [&](std::string_view why) {
            RealtimeWriter frame = StartFrame(RealtimeFrame::SignInFailed);
            frame.Text(why);
            Send(peer, std::move(frame));
            session.refused = true;
            Disconnect(peer);
        };
        if (version != RealtimeProtocolVersion) return refuse("This game speaks another version of the protocol");
        if (appId.empty() || appVersion.empty()) return refuse("No app id or version");
        const auto app = options.apps.find(appId);
        // The version must be one of those listed for the app, compared as a whole string.
        if (app == options.apps.end() || std::ranges::find(app->second, appVersion) == app->second.end())
            return refuse("This relay does not serve that game or version");
        if (std::ranges::find(options.regions, region) == options.regions.end())
            return refuse("This relay does not serve that region");
        if (userId.empty()) return refuse("No user id");
        if (nickname.size() > MaxNicknameBytes) return refuse("The nickname is too long");
        // One attempt a connection: a refused one is closed, so that a challenge cannot be guessed at.
        std::optional<std::string> signedInAs;
        if (userId.size() > MaxUserIdBytes) return refuse("The user id is too long");
        // Other racers see a digest of the id in either case: the backend's id logs the player in.
        if (auth == AuthType::Anonymous)
            signedInAs = RealtimeAnonymousId(userId);
        else if (auth == AuthType::Token && options.checkProof &&
                 options.checkProof(userId, RealtimeSignInMessage(session.challenge, appId, appVersion, region, userId),
                                    proof))
            signedInAs = RealtimeSignedInId(userId);
        // Also reached for an unknown kind of sign-in, and for a token when the relay was given no
        // way to check proofs. The check runs in the relay's thread, so its duration is felt by
        // all peers.
        if (!signedInAs) return refuse("The token was refused");

        session.signedIn = true;
        // For an app "kart", version "1.2" and region "eu" the key is those three on separate
        // lines. A peer with version "1.3" gets another key and sees none of the same rooms.
        session.app = fmt::format("{}\n{}\n{}", appId, appVersion, region);
        session.userId = *signedInAs;
        session.nickname = nickname;
        RealtimeWriter frame = StartFrame(RealtimeFrame::Welcome);
        frame.Text(session.userId);
        frame.Text(region);
        Send(peer, std::move(frame));
    }

    // Puts the peer in the lobby, replacing any earlier one, and sends the rooms there as they
    // stand now. Later changes reach it through Publish; as both run in one thread, none falls
    // between.
    void JoinLobby(PeerKey peer, Session& session, std::string lobby) {
        if (!session.roomId.empty()) return Refuse(peer, RealtimeFrame::JoinLobby, "Leave the room first");
        session.lobby = std::move(lobby);
        RealtimeWriter joined = StartFrame(RealtimeFrame::LobbyJoined);
        joined.Text(*session.lobby);
        Send(peer, std::move(joined));

        std::vector<RealtimeRoomEntry> listed;
        // Closed and full rooms are listed too, since only visibility and the lobby's name count.
        // A change still waiting for a try is already contained in what a newcomer gets.
        if (const auto rooms = _apps.find(session.app); rooms != _apps.end())
            for (const auto& [id, room] : rooms->second)
                if (room.visible && room.lobby == *session.lobby) listed.push_back(Entry(room));
        SendRoomList(peer, listed);
    }

    /// In as many frames as the entries need: the list is the sum of what each frame adds, and an empty lobby
    /// still hears one.
    void SendRoomList(PeerKey peer, const std::vector<RealtimeRoomEntry>& entries) {
        constexpr std::size_t FrameHead = 1 + 3; // the type, and a count below 2^21
        std::size_t first = 0;
        // Runs at least once, which gives the empty lobby its empty list.
        do {
            std::size_t end = first, bytes = FrameHead;
            for (; end < entries.size(); ++end) {
                RealtimeWriter one;
                entries[end].Write(one);
                // The first entry of a frame is taken whatever its size, so that every pass moves
                // on. With a limit of 1000 and entries of 300 bytes, 4 + 3 * 300 = 904 fits and a
                // fourth would make 1204, so seven entries go out as 3, 3 and 1.
                if (end > first && bytes + one.Data().size() > RealtimeLimits::FrameBytes) break;
                bytes += one.Data().size();
            }
            RealtimeWriter list = StartFrame(RealtimeFrame::RoomList);
            list.Count(end - first);
            for (std::size_t at = first; at < end; ++at)
                entries[at].Write(list);
            Send(peer, std::move(list));
            first = end;
        } while (first < entries.size());
    }

    // Carries the type of the refused request, so the game can tell which one failed. The link
    // stays open, unlike after a malformed frame.
    void Refuse(PeerKey peer, RealtimeFrame request, std::string_view why) {
        RealtimeWriter frame = StartFrame(RealtimeFrame::Refused);
        frame.U8(static_cast<std::uint8_t>(request));
        frame.Text(why);
        Send(peer, std::move(frame));
    }

    // The answer to a failed create, join or random join; the code is for the game to act on, the
    // text gives the reason.
    void EnterFailed(PeerKey peer, RealtimeFrame request, std::int32_t code, std::string_view why) {
        RealtimeWriter frame = StartFrame(RealtimeFrame::EnterFailed);
        frame.U8(static_cast<std::uint8_t>(request));
        frame.I32(code);
        frame.Text(why);
        Send(peer, std::move(frame));
    }

    // Returns the reason for a refusal, or nothing when the arguments may be used. A member limit
    // of 0 is allowed and means that only the relay's own limit holds.
    static std::optional<std::string> CheckArgs(const RealtimeRoomArgs& args) {
        if (args.roomId.size() > MaxRoomIdBytes) return "The room's id is too long";
        if (args.maxPlayers < 0 || args.maxPlayers > MaxMembers) return "The member limit is out of range";
        if (args.password.size() > MaxPasswordBytes) return "The password is too long";
        // Keys that are not text stand for the relay's own entries, such as open or visible; they
        // have their own fields in the arguments and may not come in a second time as properties.
        for (const auto& [key, value] : args.properties)
            if (!key.Get<std::string>()) return "A room's own entries are set by its arguments";
        if (EncodedSize(args.properties) > MaxRoomPropertyBytes) return "The room's properties are too large";
        return std::nullopt;
    }

    // Also serves JoinRandom when no room fits, which is why the request is passed in: the failure
    // must name what the game asked for.
    void CreateRoom(PeerKey peer, Session& session, RealtimeRoomArgs args, RealtimeFrame request) {
        using namespace RealtimeErrors;
        if (!session.roomId.empty()) return EnterFailed(peer, request, InvalidRequest, "Leave the room first");
        // Checked before a try is taken, so wrong arguments cost nothing. From the next check on
        // the try is spent, even if the id turns out to be taken.
        if (const auto wrong = CheckArgs(args)) return EnterFailed(peer, request, InvalidRequest, *wrong);
        if (!TakeTry(session.rooms, options.roomsPerLink, _roomsByAddress[session.address], options.roomsPerAddress))
            return EnterFailed(peer, request, TooManyAttempts, "Too many rooms made, wait a moment");
        auto& rooms = _apps[session.app];
        if (rooms.size() >= MaxRoomsPerApp) return EnterFailed(peer, request, ServerFull, "The relay is full");
        // An empty id asks the relay to choose: four random bytes give eight hex digits, drawn
        // again while they clash with a room of the same app.
        if (args.roomId.empty()) {
            do
                args.roomId = Crypto::ToHex(Crypto::RandomBytes(4));
            while (rooms.contains(args.roomId));
        } else if (rooms.contains(args.roomId)) {
            return EnterFailed(peer, request, RoomIdTaken, "A room with that id exists");
        }
        // The map keeps its elements in place, so this reference stays valid while other rooms
        // come and go.
        Room& room = rooms[args.roomId];
        room = {.id = args.roomId,
                .lobby = args.lobby,
                .visible = args.visible,
                .open = args.open,
                .maxPlayers = args.maxPlayers,
                .properties = std::move(args.properties),
                .lobbyKeys = std::move(args.lobbyKeys),
                .password = std::move(args.password)};
        ++roomCount;
        // Makes the creator member 1 and master. Until this returns the room has no member, a
        // state that no other code should see.
        Enter(peer, session, room, true);
    }

    // Takes a room by its id, hidden ones included, since visibility only governs listing and
    // random joins.
    void JoinRoom(PeerKey peer, Session& session, const std::string& roomId, const std::string& password) {
        using namespace RealtimeErrors;
        const RealtimeFrame request = RealtimeFrame::JoinRoom;
        if (!session.roomId.empty()) return EnterFailed(peer, request, InvalidRequest, "Leave the room first");
        // Before the room is looked up, so that neither a missing room nor a wrong password answers faster.
        if (!TakeJoin(session)) return EnterFailed(peer, request, TooManyAttempts, "Too many tries, wait a moment");
        Room* found = FindRoom(session.app, roomId);
        if (!found) return EnterFailed(peer, request, RoomMissing, "No room has that id");
        Room& room = *found;
        // Comes before the checks for closed and full, so a newcomer with the wrong password
        // learns nothing of the room's state. An empty room password means that none is needed.
        if (!room.password.empty() && !Crypto::SameBytes(room.password, password))
            return EnterFailed(peer, request, WrongPassword, "Wrong password");
        // Catches a second connection of the same user; a room never holds one user id twice.
        if (HasUser(room, session.userId)) return EnterFailed(peer, request, AlreadyInRoom, "Already in the room");
        if (!room.open) return EnterFailed(peer, request, RoomClosed, "The room is closed");
        if (room.IsFull()) return EnterFailed(peer, request, RoomFull, "The room is full");
        Enter(peer, session, room, false);
    }

    // Enters the first room that fits, in the order of the ids, or makes a new one from the
    // arguments. In that second case a room try is spent on top of the join try.
    void JoinRandom(PeerKey peer, Session& session, const RealtimeProperties& expected, const std::string& lobby,
                    RealtimeRoomArgs args) {
        const RealtimeFrame request = RealtimeFrame::JoinRandom;
        if (!session.roomId.empty())
            return EnterFailed(peer, request, RealtimeErrors::InvalidRequest, "Leave the room first");
        // Paid as a join by id is: each entry into a standing room is told to all its members, whose host answers it.
        if (!TakeJoin(session))
            return EnterFailed(peer, request, RealtimeErrors::TooManyAttempts, "Too many tries, wait a moment");
        for (auto& [id, room] : _apps[session.app]) { // a game that signed in is one that the relay serves
            const bool fits = room.visible && room.open && room.password.empty() && !room.IsFull() &&
                              room.lobby == lobby && !HasUser(room, session.userId) &&
                              std::ranges::all_of(expected, [&room](const auto& wanted) {
                                  // Every expected property must be present and equal; with none
                                  // expected, this condition holds for any room.
                                  const RealtimeValue* value = FindProperty(room.properties, wanted.first);
                                  return value && *value == wanted.second;
                              });
            if (fits) return Enter(peer, session, room, false);
        }
        // The lobby that was searched wins over the one in the arguments, so the next random join
        // looking there can find the new room.
        args.lobby = lobby;
        CreateRoom(peer, session, std::move(args), request);
    }

    // Compares the ids given out by Hello, not the ones that the games sent.
    bool HasUser(const Room& room, const std::string& userId) const {
        return std::ranges::any_of(room.members, [&](const Member& member) {
            const auto found = _sessions.find(member.peer);
            return found != _sessions.end() && found->second.userId == userId;
        });
    }

    // Throws if the member has no session, so a peer has to leave its room before its session is
    // erased.
    RealtimeMember MemberOf(const Member& member) const {
        const Session& session = _sessions.at(member.peer);
        return {member.number, session.userId, session.nickname};
    }

    // Seats a peer that the callers have already checked; nothing here can refuse. The newcomer
    // gets the whole room including itself, the others only the newcomer.
    void Enter(PeerKey peer, Session& session, Room& room, bool created) {
        const Member member{room.nextNumber++, peer};
        // Tested before the member is added, so it is true only for the creator of a room.
        if (room.members.empty()) room.master = member.number;
        room.members.push_back(member);
        session.roomId = room.id;
        session.number = member.number;
        session.lobby.reset(); // a member of a room hears no room lists

        RealtimeWriter joined = StartFrame(RealtimeFrame::Joined);
        joined.Bool(created);
        joined.Text(room.id);
        joined.I32(member.number);
        joined.I32(room.master);
        joined.I32(room.maxPlayers);
        joined.Bool(room.open);
        joined.Bool(room.visible);
        joined.Properties(room.properties);
        joined.Count(room.members.size());
        for (const Member& each : room.members)
            MemberOf(each).Write(joined);
        Send(peer, std::move(joined));

        RealtimeWriter entered = StartFrame(RealtimeFrame::MemberEntered);
        MemberOf(member).Write(entered);
        // The newcomer is left out, having just read of itself in the Joined frame.
        ToMembers(room, entered, peer);
        if (room.visible) TellChange(session.app, room);
    }

    // May be called for any key: without a session it does nothing, and without a room it only
    // sends the answer that was asked for.
    void LeaveRoom(PeerKey peer, bool tell) {
        const auto found = _sessions.find(peer);
        if (found == _sessions.end()) return;
        Session& session = found->second;
        if (tell) Send(peer, StartFrame(RealtimeFrame::Left));
        if (session.roomId.empty()) return;
        const auto app = _apps.find(session.app);
        // Clears the session while keeping copies, which are needed below for finding the room and
        // telling the others who left.
        const std::string roomId = std::exchange(session.roomId, {});
        const std::int32_t number = std::exchange(session.number, 0);
        if (app == _apps.end()) return;
        auto& rooms = app->second;
        const auto roomAt = rooms.find(roomId);
        if (roomAt == rooms.end()) return;
        Room& room = roomAt->second;
        std::erase_if(room.members, [peer](const Member& member) { return member.peer == peer; });
        if (room.members.empty()) {
            // Browsers hold it when it is listed, or when its hiding has not been told yet.
            if (room.visible || room.listingHeld) Publish(session.app, room, true, true);
            // The reference to the room is dead after this, hence the return. If its listing was
            // held, TellHeldListings later finds no room and drops the entry.
            rooms.erase(roomAt);
            --roomCount;
            return;
        }
        RealtimeWriter left = StartFrame(RealtimeFrame::MemberLeft);
        left.I32(number);
        ToMembers(room, left);
        // Members are appended as they enter and keep their order, so the front is the one who has
        // been there longest. With 2, 5 and 7 in the room, the leaving of master 2 hands it to 5.
        if (room.master == number) ChangeMaster(room, room.members.front().number);
        // After the change of master, since the listing is charged to whoever is master now.
        if (room.visible) TellChange(session.app, room);
    }

    void ChangeMaster(Room& room, std::int32_t number) {
        room.master = number;
        RealtimeWriter frame = StartFrame(RealtimeFrame::MasterChanged);
        frame.I32(number);
        ToMembers(room, frame);
    }

    // Looks up without creating, so asking for an unknown app or room leaves no empty entry
    // behind. The pointer holds until the room is erased.
    Room* FindRoom(const std::string& app, const std::string& roomId) {
        const auto rooms = _apps.find(app);
        if (rooms == _apps.end()) return nullptr;
        const auto found = rooms->second.find(roomId);
        return found == rooms->second.end() ? nullptr : &found->second;
    }

    Room* RoomOf(const Session& session) {
        return session.roomId.empty() ? nullptr : FindRoom(session.app, session.roomId);
    }

    /// Only the master writes the room, so that no member can change what the others are told of themselves.
    void SetProperties(PeerKey peer, Session& session, const RealtimeProperties& changes) {
        Room* room = RoomOf(session);
        if (!room) return Refuse(peer, RealtimeFrame::SetProperties, "Not in a room");
        if (room->master != session.number)
            return Refuse(peer, RealtimeFrame::SetProperties, "Only the room's master may change it");
        // The changes are gathered in copies and stored only after all of them have passed, so a
        // refusal halfway leaves the room as it was.
        RealtimeProperties properties = room->properties;
        bool open = room->open, visible = room->visible;
        std::int32_t maxPlayers = room->maxPlayers;
        for (const auto& [key, value] : changes) {
            if (key.Get<std::string>()) {
                SetProperty(properties, key, value);
                continue;
            }
            const std::int32_t builtIn = *key.Get<std::int32_t>();
            // Null when the value has another type, which leads such an entry to the refusal at
            // the end of the chain.
            const bool* flag = value.Get<bool>();
            const std::int32_t* limit = value.Get<std::int32_t>();
            if (builtIn == RoomKeys::Open && flag)
                open = *flag;
            else if (builtIn == RoomKeys::Visible && flag)
                visible = *flag;
            else if (builtIn == RoomKeys::MaxPlayers && limit && *limit >= 0 && *limit <= MaxMembers)
                maxPlayers = *limit;
            else
                return Refuse(peer, RealtimeFrame::SetProperties, "A room entry of the relay's own is wrong");
        }
        // Measures the merged result, since many small changes could otherwise add up beyond the
        // limit.
        if (EncodedSize(properties) > MaxRoomPropertyBytes)
            return Refuse(peer, RealtimeFrame::SetProperties, "The room's properties are too large");
        const bool wasVisible = room->visible;
        room->properties = std::move(properties);
        room->open = open;
        room->visible = visible;
        // May fall below the number of members: nobody is removed, and with 4 inside and a limit
        // of 2 the room simply counts as full.
        room->maxPlayers = maxPlayers;
        NoteRound(*room);

        RealtimeWriter changed = StartFrame(RealtimeFrame::PropertiesChanged);
        // Goes to all members, the master included, and carries only the changes.
        changed.Properties(changes);
        ToMembers(*room, changed);
        // A room that has just been hidden must be told once more, so that browsers remove it; one
        // that was hidden and stays so is not mentioned.
        if (wasVisible || visible) TellChange(session.app, *room);
    }

    /// A round begins when the room's phase turns to play, and the backend is told who is in it.
    void NoteRound(Room& room) {
        const RealtimeValue* phase = FindProperty(room.properties, std::string(Vostrelin::RoomListingData::PhaseKey));
        // A missing phase, or one that is not an integer, counts as not playing.
        const std::int32_t* value = phase ? phase->Get<std::int32_t>() : nullptr;
        const bool playing = value && *value == static_cast<std::int32_t>(Vostrelin::RoomPhase::Playing);
        // Stores the new state in any case and goes on only when it turns from not playing to
        // playing. The phases playing, playing, other, playing count two rounds, not three.
        if (!std::exchange(room.playing, playing) && playing) {
            // Counted before the pace is checked, so a round that is not told still uses up its
            // number and the backend may see gaps.
            ++room.rounds;
            if (!options.roundStarted || room.roundsTold.Refill(Clock::now(), options.roundsPerRoom) < 1) return;
            *room.roundsTold.left -= 1;
            std::vector<std::string> racers;
            for (const Member& member : room.members)
                racers.push_back(_sessions.at(member.peer).userId);
            options.roundStarted(room.id, room.rounds, racers);
        }
    }

    void SetMaster(PeerKey peer, Session& session, std::int32_t number) {
        Room* room = RoomOf(session);
        const bool member =
            room && std::ranges::any_of(room->members, [number](const Member& each) { return each.number == number; });
        // Covers a peer in no room as well: member is then false, and the room pointer is not
        // followed.
        if (!member || room->master != session.number || number == session.number)
            return Refuse(peer, RealtimeFrame::SetMaster, "The room cannot be handed over to that member");
        ChangeMaster(*room, number);
    }

    // Passes an event on to the chosen members, with the sender's number written by the relay, so
    // that no sender can speak as another. Faults in the frame cut the sender off; being in no
    // room just loses the event.
    void RaiseEvent(PeerKey peer, Session& session, RealtimeReader& reader, bool reliable) {
        const std::uint8_t code = reader.U8();
        const auto receivers = static_cast<RealtimeReceivers>(reader.U8());
        std::vector<std::int32_t> listed;
        if (receivers == RealtimeReceivers::Listed) {
            listed.resize(reader.Count(MaxMembers));
            for (std::int32_t& number : listed)
                number = reader.I32();
        } else if (receivers != RealtimeReceivers::Others && receivers != RealtimeReceivers::Master) {
            throw MalformedFrame("Unknown receivers");
        }
        const RealtimeValue content = reader.Value();
        reader.End();
        if (code < LowestEventCode || code > HighestEventCode) throw MalformedFrame("An event code out of range");
        Room* room = RoomOf(session);
        if (!room) return;

        RealtimeWriter frame = StartFrame(RealtimeFrame::Event);
        frame.U8(code);
        frame.I32(session.number);
        frame.Value(content);
        // Measured again, because the sender's number takes the place of the receivers and the
        // result can be longer than the frame that came in.
        if (frame.Data().size() > RealtimeLimits::FrameBytes)
            return Refuse(peer, RealtimeFrame::RaiseEvent, "The event is too large to pass on");
        // Walks the members and not the list, so a number listed twice is served once and one that
        // has left is ignored. Only "Others" leaves out the sender: a master sending to the master
        // hears itself.
        for (const Member& member : room->members) {
            const bool wanted = receivers == RealtimeReceivers::Others ? member.peer != peer
                                : receivers == RealtimeReceivers::Master
                                    ? member.number == room->master
                                    : (std::ranges::find(listed, member.number) != std::ranges::end(listed));
            if (wanted) SendBytes(member.peer, frame.Data(), reliable);
        }
    }

    // Without an exception the comparison with an empty optional is true for each member, so all
    // of them are sent the frame.
    void ToMembers(const Room& room, const RealtimeWriter& frame, std::optional<PeerKey> except = std::nullopt) {
        for (const Member& member : room.members)
            if (member.peer != except) SendBytes(member.peer, frame.Data(), true);
    }

    // The lobby's view of a room: its counts, whether it is open, and the properties named in its
    // lobby keys. The password is not part of it.
    static RealtimeRoomEntry Entry(const Room& room) {
        RealtimeRoomEntry entry{.roomId = room.id,
                                .memberCount = static_cast<std::int32_t>(room.members.size()),
                                .maxPlayers = room.maxPlayers,
                                .open = room.open};
        for (const auto& [key, value] : room.properties)
            if (const auto* name = key.Get<std::string>();
                name && (std::ranges::find(room.lobbyKeys, *name) != std::ranges::end(room.lobbyKeys)))
                entry.properties.emplace_back(key, value);
        return entry;
    }

    /// Tells the room's lobby of a change while its master has tries to pay for it; otherwise the change waits, and
    /// later ones join it.
    void TellChange(const std::string& app, Room& room) {
        // A waiting change is told as the room stands at that time, so it already includes this
        // one and no further try is spent.
        if (room.listingHeld) return;
        if (TakeListing(room)) return TellListing(app, room);
        room.listingHeld = true;
        _heldListings.emplace(app, room.id);
    }

    // Looks at the visibility at the time of telling: a room hidden while its change waited goes
    // out as removed, and one hidden and shown again as a plain update.
    void TellListing(const std::string& app, const Room& room) {
        if (room.visible)
            Publish(app, room);
        else
            Publish(app, room, true, true);
    }

    bool TakeListing(const Room& room) {
        const auto master =
            std::ranges::find_if(room.members, [&room](const Member& member) { return member.number == room.master; });
        // With no master among the members there is nobody to charge, and the change goes out at
        // once.
        if (master == room.members.end()) return true;
        Session& session = _sessions.at(master->peer);
        return TakeTry(session.listings, options.listingsPerLink, _listingsByAddress[session.address],
                       options.listingsPerAddress);
    }

    /// The rooms whose changes waited, each told as it stands now once its master has a try again.
    void TellHeldListings() {
        for (auto held = _heldListings.begin(); held != _heldListings.end();) {
            Room* room = FindRoom(held->first, held->second);
            // Still no try for the master, so the entry stays for a later turn of the loop.
            if (room && room->listingHeld && !TakeListing(*room)) {
                ++held;
                continue;
            }
            // Reached also when the room is gone, or was made anew under the same id with nothing
            // waiting; then only the entry is removed.
            if (room && std::exchange(room->listingHeld, false)) TellListing(held->first, *room);
            held = _heldListings.erase(held);
        }
    }

    /// Tells the room's lobby of a change, or of its end.
    void Publish(const std::string& app, const Room& room, bool removed = false, bool hidden = false) {
        // A hidden room passes only when the caller says so, which is how its removal still
        // reaches the browsers.
        if (!room.visible && !hidden) return;
        RealtimeRoomEntry entry = removed ? RealtimeRoomEntry{.roomId = room.id, .removed = true} : Entry(room);
        RealtimeWriter frame = StartFrame(RealtimeFrame::RoomList);
        frame.Count(1);
        entry.Write(frame);
        // A session in no lobby has an unset name, which equals no room's lobby, so members of
        // rooms hear nothing here.
        for (const auto& [peer, session] : _sessions)
            if (session.signedIn && session.app == app && session.lobby == room.lobby) Send(peer, frame);
    }

    std::shared_ptr<StreamTls> _tls;
    std::map<PeerKey, Stream> _streams;
    PeerKey _nextStream = StreamKeys;
    std::vector<PeerKey> _dropped; ///< streams to close once their events are handled
    std::chrono::steady_clock::time_point _nextSilenceCheck{};
    // Handlers keep references to sessions while others may be added; an unordered map leaves its
    // elements in place then, but an erase ends the reference.
    std::unordered_map<PeerKey, Session> _sessions;
    std::unordered_map<std::string, Tries> _joinsByAddress;
    std::unordered_map<std::string, Tries> _roomsByAddress;
    std::unordered_map<std::string, Tries> _listingsByAddress;
    /// Rooms by app and id whose listing waits for a try.
    std::set<std::pair<std::string, std::string>> _heldListings;
    // Rooms by app key, then by id. An app's entry stays when its last room goes.
    std::map<std::string, std::map<std::string, Room>> _apps;
    std::jthread _thread; // last, so that it has ended before anything it uses goes
};

Relay::Relay(RelayOptions options) : _implementation(std::make_unique<Implementation>(std::move(options))) {}
// Stands here, where the implementation is a complete type. Destroying it asks the thread to stop
// and waits for it, so the loop has told the UDP peers goodbye before the host goes.
Relay::~Relay() = default;

// The UDP port. The TCP port is the same one unless the options name another.
int Relay::Port() const {
    return _implementation->host.Port();
}

// A momentary count over all apps, which may have changed by the time the caller uses it.
std::size_t Relay::RoomCount() const {
    return _implementation->roomCount;
}

} // namespace Server
