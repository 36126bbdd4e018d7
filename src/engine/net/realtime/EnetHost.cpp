#include "engine/net/realtime/EnetHost.h"

#include "engine/net/realtime/RealtimeWire.h"

#include <enet/enet.h>
#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace Engine {
namespace {

/// The library wants one initialisation for the process; hosts come and go on several threads.
class Library {
public:
    static void Acquire() {
        const std::scoped_lock lock(_mutex);
        if (_users++ == 0 && enet_initialize() != 0) {
            _users = 0;
            throw std::runtime_error("The network library could not start");
        }
    }
    static void Release() {
        const std::scoped_lock lock(_mutex);
        if (--_users == 0) enet_deinitialize();
    }

private:
    static inline std::mutex _mutex;
    static inline int _users = 0;
};

/// A peer is given up only after this long without an answer, however fast its link: on a quick one the library would
/// otherwise run out of resends, and drop it, after the minimum.
constexpr int DefaultTimeoutMs = RealtimePeerTimeoutMs;
/// A host that goes this long between two services stood still: its process was stopped, or its thread was stuck in
/// one long step. It heard nobody meanwhile, and its peers may have stood still with it, as on one machine that stops
/// them all.
constexpr auto StandstillAfter = std::chrono::seconds(1);
/// After a standstill a peer has this long to be heard again before its time-out counts the standstill against it.
constexpr auto StandstillGrace = std::chrono::seconds(3);

ENetAddress Resolve(const std::string& host, int port) {
    ENetAddress address{};
    address.port = static_cast<enet_uint16>(port);
    if (host.empty() || host == "0.0.0.0") {
        address.host = ENET_HOST_ANY;
    } else if (enet_address_set_host(&address, host.c_str()) != 0) {
        throw std::runtime_error(fmt::format("Cannot find the address {}", host));
    }
    return address;
}

} // namespace

struct EnetHost::State {
    using Clock = std::chrono::steady_clock;

    /// A peer whose time-out a standstill lengthened, with what it was, until the peer is heard or the grace ends.
    struct Lengthened {
        enet_uint32 heardAt, minimum, maximum;
        Clock::time_point graceEnds;
    };

    ENetHost* host = nullptr;
    EnetPeerId nextId = 1;
    std::unordered_map<EnetPeerId, ENetPeer*> peers;
    std::optional<Clock::time_point> lastService;
    std::unordered_map<EnetPeerId, Lengthened> lengthened;
    /// Peers given up for their silence, told one a service.
    std::deque<EnetEvent> givenUp;

    ~State() {
        if (host) enet_host_destroy(host);
        Library::Release();
    }

    ENetPeer* Find(EnetPeerId id) const {
        const auto found = peers.find(id);
        return found == peers.end() ? nullptr : found->second;
    }

    EnetPeerId Name(ENetPeer* peer) {
        if (!peer->data) {
            const EnetPeerId id = nextId++;
            peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
            peers.emplace(id, peer);
            enet_peer_timeout(peer, 0, DefaultTimeoutMs, DefaultTimeoutMs);
        }
        return static_cast<EnetPeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
    }

    void Forget(ENetPeer* peer) {
        if (!peer->data) return;
        peers.erase(static_cast<EnetPeerId>(reinterpret_cast<std::uintptr_t>(peer->data)));
        peer->data = nullptr;
    }

    /// The time this host stood still does not count against its peers: whatever they sent meanwhile is still
    /// unread, and they answer as soon as they hear from it again, unless they gave it up meanwhile. So each peer's
    /// time-out grows by the standstill until the peer is heard again, or for a short grace, after which one that
    /// stays silent is judged as before.
    void BeforeService() {
        const Clock::time_point now = Clock::now();
        if (lastService && now - *lastService >= StandstillAfter) {
            const auto stood = static_cast<enet_uint32>(
                std::chrono::duration_cast<std::chrono::milliseconds>(now - *lastService).count());
            for (const auto& [id, peer] : peers) {
                if (peer->state != ENET_PEER_STATE_CONNECTED) continue;
                Lengthened& entry = lengthened
                                        .try_emplace(id, Lengthened{peer->lastReceiveTime, peer->timeoutMinimum,
                                                                    peer->timeoutMaximum, now})
                                        .first->second;
                entry.graceEnds = now + StandstillGrace;
                enet_peer_timeout(peer, 0, peer->timeoutMinimum + stood, peer->timeoutMaximum + stood);
            }
        }
        std::erase_if(lengthened, [&](const auto& item) {
            const auto& [id, entry] = item;
            ENetPeer* peer = Find(id);
            if (!peer) return true;
            if (peer->lastReceiveTime == entry.heardAt && now < entry.graceEnds) return false;
            enet_peer_timeout(peer, 0, entry.minimum, entry.maximum);
            return true;
        });
    }

    /// The library judges a peer only as it resends to it, at intervals that double, so that it gives up one that
    /// left a reliable message unanswered anywhere from its time-out to nearly twice that. Such a peer is given up
    /// here as its time-out passes, by the library's own measure: from the first send that went unanswered.
    void GiveUpSilent() {
        const enet_uint32 now = enet_time_get();
        for (auto entry = peers.begin(); entry != peers.end();) {
            ENetPeer* peer = entry->second;
            // The library's time wraps round; a send stamped after `now` was read is a moment old.
            const enet_uint32 unanswered = now - peer->earliestTimeout;
            if (peer->state != ENET_PEER_STATE_CONNECTED || peer->earliestTimeout == 0 ||
                unanswered > std::numeric_limits<enet_uint32>::max() / 2 || unanswered < peer->timeoutMaximum) {
                ++entry;
                continue;
            }
            const EnetPeerId id = entry->first;
            entry = peers.erase(entry);
            lengthened.erase(id);
            peer->data = nullptr;
            enet_peer_disconnect_now(peer, 0);
            givenUp.push_back(EnetEvent{EnetEvent::Kind::Disconnected, id, {}});
        }
    }
};

EnetHost::EnetHost(std::unique_ptr<State> state) : _state(std::move(state)) {}
EnetHost::EnetHost(EnetHost&&) noexcept = default;
EnetHost& EnetHost::operator=(EnetHost&&) noexcept = default;
EnetHost::~EnetHost() = default;

EnetHost EnetHost::Listen(const std::string& host, int port, std::size_t peers) {
    Library::Acquire();
    auto state = std::make_unique<State>();
    const ENetAddress address = Resolve(host, port);
    errno = 0;
    state->host = enet_host_create(&address, peers, RealtimeChannels, 0, 0);
    // The library gives no reason of its own; the socket's, such as a port already taken, is left in errno.
    if (!state->host)
        throw std::runtime_error(fmt::format("Cannot listen for races on {}:{}{}", host, port,
                                             errno == 0 ? "" : std::string(": ") + std::strerror(errno)));
    return EnetHost(std::move(state));
}

EnetHost EnetHost::Client() {
    Library::Acquire();
    auto state = std::make_unique<State>();
    state->host = enet_host_create(nullptr, 1, RealtimeChannels, 0, 0);
    if (!state->host) throw std::runtime_error("Cannot open a socket for races");
    return EnetHost(std::move(state));
}

int EnetHost::Port() const {
    return _state->host->address.port;
}

std::optional<EnetPeerId> EnetHost::Connect(const std::string& host, int port) {
    const ENetAddress address = Resolve(host, port);
    ENetPeer* peer = enet_host_connect(_state->host, &address, RealtimeChannels, 0);
    if (!peer) return std::nullopt;
    return _state->Name(peer);
}

std::optional<EnetEvent> EnetHost::Service(int timeoutMs) {
    _state->BeforeService();
    _state->GiveUpSilent();
    if (!_state->givenUp.empty()) {
        EnetEvent event = std::move(_state->givenUp.front());
        _state->givenUp.pop_front();
        return event;
    }
    ENetEvent event{};
    const int result = enet_host_service(_state->host, &event, static_cast<enet_uint32>(std::max(timeoutMs, 0)));
    _state->lastService = State::Clock::now();
    if (result <= 0) return std::nullopt;
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: return EnetEvent{EnetEvent::Kind::Connected, _state->Name(event.peer), {}};
    case ENET_EVENT_TYPE_RECEIVE: {
        EnetEvent received{EnetEvent::Kind::Received, _state->Name(event.peer),
                           Bytes(event.packet->data, event.packet->data + event.packet->dataLength), event.channelID};
        enet_packet_destroy(event.packet);
        return received;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
        const EnetPeerId id = _state->Name(event.peer);
        _state->Forget(event.peer);
        return EnetEvent{EnetEvent::Kind::Disconnected, id, {}};
    }
    case ENET_EVENT_TYPE_NONE: break;
    }
    return std::nullopt;
}

void EnetHost::Send(EnetPeerId id, std::uint8_t channel, const Bytes& data, bool reliable) {
    ENetPeer* peer = _state->Find(id);
    if (!peer) return;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (packet && enet_peer_send(peer, channel, packet) != 0) enet_packet_destroy(packet);
}

void EnetHost::Flush() {
    enet_host_flush(_state->host);
}

void EnetHost::Disconnect(EnetPeerId id) {
    if (ENetPeer* peer = _state->Find(id)) enet_peer_disconnect_later(peer, 0);
}

void EnetHost::Drop(EnetPeerId id) {
    if (ENetPeer* peer = _state->Find(id)) {
        _state->Forget(peer);
        enet_peer_disconnect_now(peer, 0);
    }
}

std::string EnetHost::Address(EnetPeerId id) const {
    const ENetPeer* peer = _state->Find(id);
    if (!peer) return {};
    std::array<char, 64> text{};
    if (enet_address_get_host_ip(&peer->address, text.data(), text.size()) != 0) return {};
    return text.data();
}

void EnetHost::SetTimeout(EnetPeerId id, int minimumMs, int maximumMs) {
    _state->lengthened.erase(id);
    if (ENetPeer* peer = _state->Find(id))
        enet_peer_timeout(peer, 0, static_cast<enet_uint32>(minimumMs), static_cast<enet_uint32>(maximumMs));
}

void EnetHost::DropAll() {
    for (const auto& [id, peer] : std::exchange(_state->peers, {})) {
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, 0);
    }
    _state->lengthened.clear();
}

} // namespace Engine
