#pragma once

#include "engine/net/realtime/EnetHost.h"
#include "engine/platform/FileDescriptor.h"

#include <filesystem>
#include <memory>

/// The race relay's frames over TCP, for networks that block UDP: each frame as its length, its channel and its
/// bytes, in TLS where the relay has a certificate. Both ends use it; nothing here blocks.
namespace Engine {

/// The TLS settings of one end. An empty context speaks plain TCP, which a client accepts only on loopback.
class StreamTls {
public:
    static std::shared_ptr<StreamTls> Server(const std::filesystem::path& certificate,
                                             const std::filesystem::path& privateKey);
    /// Checks the relay's certificate against the system's authorities, or the file that SSL_CERT_FILE names.
    static std::shared_ptr<StreamTls> Client();
    ~StreamTls();

    struct Context;
    Context& Get() const { return *_context; }

private:
    explicit StreamTls(std::unique_ptr<Context> context);
    std::unique_ptr<Context> _context;
};

class StreamLink {
public:
    /// Starts connecting; `Next` reports `Connected` once the link is open. Throws when the host cannot be found.
    static std::unique_ptr<StreamLink> Connect(const std::string& host, int port, std::shared_ptr<StreamTls> tls);
    /// Takes an accepted socket.
    static std::unique_ptr<StreamLink> Accept(FileDescriptor socket, std::shared_ptr<StreamTls> tls);
    ~StreamLink();

    /// The next event, without waiting. `Disconnected` comes once, and nothing after it.
    std::optional<EnetEvent> Next();
    /// Queues the frame. A backlog of more than 4 MiB that the other end has not read closes the link. A frame over
    /// `RealtimeLimits::FrameBytes` is a fault of the sender's, and throws `std::length_error`.
    void Send(std::uint8_t channel, const Bytes& data);
    /// Sends what is queued, then closes.
    void Close();
    int Descriptor() const;

private:
    struct State;
    explicit StreamLink(std::unique_ptr<State> state);
    std::unique_ptr<State> _state;
};

/// A TCP socket that listens on `host`:`port` without blocking.
FileDescriptor ListenStream(const std::string& host, int port);
/// An accepted connection, or none; `address`, when given, receives the other end's numeric address.
FileDescriptor AcceptStream(const FileDescriptor& listener, std::string* address = nullptr);

} // namespace Engine
