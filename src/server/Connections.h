#pragma once

#include "server/Replies.h"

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
    /// What the requests not yet answered may hold of memory together, and one address a share of it as of the
    /// threads; a request that would go beyond is refused with a 503. So clients that send large bodies at once take
    /// at most this much, not as much as they like.
    size_t heldBytes = size_t{256} << 20;
};

/// Lets a held answer go: with `Status::Ok` as its handler wrote it, with another status as an error of that status in
/// its place (the server failed, or its disk is full).
using AnswerRelease = std::function<void(Status)>;

/// Called by a handler of a server that `MakeServer` made, before it writes its answer: the answer goes to its client
/// only once `hold` has been given a release and that release has been called, on whatever thread. Meanwhile the
/// handler's thread goes on to other connections: the answer is sent by the release, and the connection read again.
/// Where it cannot be sent that way (over TLS, on a connection that is to close, or whose next request has come
/// already), the thread waits for the release, then sends it. False where the handler is not such a server's, or its
/// answer is held already: then the caller waits for what it needed itself.
bool HoldAnswer(std::function<void(AnswerRelease)> hold);

/// Called by a handler of a server that `MakeServer` made: once the answer that it is writing has gone to its client,
/// the server stops, and then `stopped` runs.
void StopAfterThisAnswer(std::function<void()> stopped);

/// Grows this process's table of descriptors, once, to as many as it may open (at most `MostReservedDescriptors`), so
/// that a burst of connections never grows it. The kernel grows the table of a process with several threads only
/// after every core has passed a quiescent point, tens of milliseconds on a busy machine, while each of its threads
/// that opens a descriptor meanwhile (an accept, a socket, a file) waits; and it never shrinks it again.
void ReserveDescriptors();
constexpr int MostReservedDescriptors = 1 << 16;

/// An HTTP server, or HTTPS with a certificate, whose connections keep to `limits`, several requests to a connection.
/// Throws when the certificate and its key cannot be used.
std::unique_ptr<httplib::Server> MakeServer(const std::filesystem::path& certificate,
                                            const std::filesystem::path& privateKey, ConnectionLimits limits);

} // namespace Server
