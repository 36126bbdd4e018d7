#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>

namespace httplib {
class Server;
}

namespace Server {

/// How long a connection may take. A request must arrive within `graceSeconds`, plus a second for every
/// `bytesPerSecond` of it that has come, and an answer must leave at the same pace. Requests are read without a
/// thread, and only one that has come whole takes one; so a client that trickles its headers holds none, and one
/// that reads an answer byte by byte holds its thread for seconds, not for as long as it likes.
struct ConnectionLimits {
    double graceSeconds = 10;
    double bytesPerSecond = 32 * 1024;
    /// Threads are started as connections need them, up to this many; further connections wait for one.
    size_t threads = 256;
    /// One client address holds at most this share of the threads (a quarter: 4); its further requests wait, without a
    /// thread, for one of its own answers to end. So slow readers from one address keep nobody else waiting.
    size_t sharesOfThreads = 4;
    /// After an answer the connection is kept for the client's next request, which is read as the first was, without
    /// a thread. A kept connection is closed when its next request has not begun within `idleSeconds`, and once it
    /// has had `requestsPerConnection` answers.
    double idleSeconds = 5;
    size_t requestsPerConnection = 100;
};

/// Called by a handler of a server that `MakeServer` made: once the answer that it is writing has gone to its client,
/// the server stops, and then `stopped` runs.
void StopAfterThisAnswer(std::function<void()> stopped);

/// An HTTP server, or HTTPS with a certificate, whose connections keep to `limits`, several requests to a connection.
/// Throws when the certificate and its key cannot be used.
std::unique_ptr<httplib::Server> MakeServer(const std::filesystem::path& certificate,
                                            const std::filesystem::path& privateKey, ConnectionLimits limits);

} // namespace Server
