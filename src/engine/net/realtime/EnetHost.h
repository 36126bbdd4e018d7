#pragma once

#include "engine/net/realtime/RealtimeValue.h"

#include <memory>
#include <optional>

/// The one place that knows the UDP library under the race relay and its clients. Not thread-safe: each host is
/// serviced by one thread.
namespace Engine {

using EnetPeerId = std::uint32_t;

struct EnetEvent {
    enum class Kind { Connected, Received, Disconnected };
    Kind kind;
    EnetPeerId peer;
    Bytes data; ///< what was received
    std::uint8_t channel = 0;
};

class EnetHost {
public:
    /// A server on `host`:`port` (0 takes a free port) for up to `peers`, or a client with one peer.
    static EnetHost Listen(const std::string& host, int port, std::size_t peers);
    static EnetHost Client();
    EnetHost(EnetHost&&) noexcept;
    EnetHost& operator=(EnetHost&&) noexcept;
    ~EnetHost();

    int Port() const;
    /// Starts connecting to a numeric address or a name; the `Connected` event tells when it is done.
    std::optional<EnetPeerId> Connect(const std::string& host, int port);
    /// The next event, waiting at most `timeoutMs` for one.
    std::optional<EnetEvent> Service(int timeoutMs = 0);
    void Send(EnetPeerId peer, std::uint8_t channel, const Bytes& data, bool reliable);
    /// Sends what is queued without waiting for the next service.
    void Flush();
    /// Politely, after what is queued.
    void Disconnect(EnetPeerId peer);
    /// At once, with a word to the peer that may not arrive.
    void Drop(EnetPeerId peer);
    /// The numeric address that the peer speaks from, without its port; empty for a peer that is gone.
    std::string Address(EnetPeerId peer) const;
    /// How long a peer may stay silent before it counts as gone. The time that this host itself stands still, not
    /// serviced, counts only when the peer stays silent a moment after it.
    void SetTimeout(EnetPeerId peer, int minimumMs, int maximumMs);
    /// Drops every peer at once, each with a word that may not arrive.
    void DropAll();

private:
    struct State;
    explicit EnetHost(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};

} // namespace Engine
