/*
 * Carries frames over a non-blocking TCP socket, plain or in TLS, and reports what happens as
 * events. `Next` drives each link: `Advance` moves it through its phases, sends from `out` and
 * reads into `in`, and `Frame` then cuts one whole frame from `in`. `Send` puts its frame into
 * `out` and flushes at once only on an open link; the rest waits for a later `Next`. There is no
 * thread or timer here, so a link moves on only while its owner keeps calling.
 */
#include "engine/net/realtime/StreamLink.h"

#include "engine/net/realtime/RealtimeWire.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {
namespace {

constexpr std::size_t HeaderBytes = 5; // the length, then the channel
constexpr std::size_t ReadChunk = 16 * 1024;
/// What is read ahead of the frames taken: an end that sends faster than it is served waits in its own socket.
constexpr std::size_t MaxUnreadBytes = 4 * RealtimeLimits::FrameBytes;
/// What may wait for the other end to read. An end that reads slower than it is sent to is cut off, rather than let
/// its backlog grow for as long as it stays connected.
constexpr std::size_t MaxQueuedBytes = 64 * RealtimeLimits::FrameBytes;

// Adds the flag to those that the socket already has. `TCP_NODELAY` sends a small frame at once,
// instead of holding it until earlier data is acknowledged.
void MakeNonBlocking(int socket) {
    fcntl(socket, F_SETFL, fcntl(socket, F_GETFL, 0) | O_NONBLOCK);
    const int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

bool IsLoopback(const std::string& host) {
    return host == "localhost" || host.starts_with("127.") || host == "::1";
}

} // namespace

// Defined here so that the header needs no OpenSSL. `SSL_CTX_free` takes null, so a context that
// was never made can be destroyed too.
struct StreamTls::Context {
    SSL_CTX* context = nullptr;
    ~Context() { SSL_CTX_free(context); }
};

StreamTls::StreamTls(std::unique_ptr<Context> context) : _context(std::move(context)) {}
StreamTls::~StreamTls() = default;

std::shared_ptr<StreamTls> StreamTls::Server(const std::filesystem::path& certificate,
                                             const std::filesystem::path& privateKey) {
    auto context = std::make_unique<Context>();
    context->context = SSL_CTX_new(TLS_server_method());
    // The certificate is loaded before the key, because OpenSSL then compares the two and refuses
    // a key that belongs to another certificate.
    if (!context->context || SSL_CTX_use_certificate_chain_file(context->context, certificate.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(context->context, privateKey.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("The race relay cannot use the certificate and its key");
    SSL_CTX_set_min_proto_version(context->context, TLS1_2_VERSION);
    return std::shared_ptr<StreamTls>(new StreamTls(std::move(context)));
}

std::shared_ptr<StreamTls> StreamTls::Client() {
    auto context = std::make_unique<Context>();
    context->context = SSL_CTX_new(TLS_client_method());
    if (!context->context) throw std::runtime_error("TLS is not available");
    SSL_CTX_set_default_verify_paths(context->context);
    // With this a client's handshake fails on a certificate that no known authority vouches for.
    // Whether it names the right host is set for each link, in `Connect`.
    SSL_CTX_set_verify(context->context, SSL_VERIFY_PEER, nullptr);
    SSL_CTX_set_min_proto_version(context->context, TLS1_2_VERSION);
    return std::shared_ptr<StreamTls>(new StreamTls(std::move(context)));
}

// All that a link knows. The destructor's body runs before the members go, so `ssl` is freed while
// its socket and its TLS settings still exist.
struct StreamLink::State {
    enum class Phase { Connecting, Handshake, Open, Closing, Closed };

    FileDescriptor socket;
    std::shared_ptr<StreamTls> tls;
    SSL* ssl = nullptr;
    bool server = false;
    Phase phase = Phase::Connecting;
    // `announced` is set once `Connected` was given out, and `ended` once `Disconnected` was, so
    // that neither comes twice.
    bool announced = false;
    bool ended = false;
    // Both hold frames with their headers, as they travel.
    Bytes in, out;
    std::size_t taken = 0; ///< bytes of `in` already handed out as frames

    ~State() { SSL_free(ssl); }

    // Drops what was still to be sent but keeps `in`, so that `Next` can hand out frames that
    // arrived whole before the link broke. The socket stays open until the state is destroyed.
    void Fail() {
        phase = Phase::Closed;
        out.clear();
    }

    /// True while the operation merely waits for the socket.
    bool Retry(int result) const {
        // Must follow the operation directly: `SSL_get_error` also looks at the thread's error
        // queue, and the plain case at `errno`. An old error in that queue would make a mere wait
        // look like a failure, hence the `ERR_clear_error` before each TLS operation.
        if (ssl) {
            const int error = SSL_get_error(ssl, result);
            return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
        }
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    }

    void StartTls() {
        ssl = SSL_new(tls->Get().context);
        SSL_set_fd(ssl, socket.Get());
        phase = Phase::Handshake;
    }

    void Advance() {
        if (phase == Phase::Connecting) {
            // A zero timeout only asks. The socket turns writable when the attempt is over,
            // whether it worked or not, and `SO_ERROR` tells which.
            pollfd ready{socket.Get(), POLLOUT, 0};
            if (poll(&ready, 1, 0) <= 0) return;
            int error = 0;
            socklen_t length = sizeof error;
            getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &length);
            if (error != 0) return Fail();
            phase = ssl ? Phase::Handshake : Phase::Open;
        }
        // Not an `else`: one call may take a link from connecting through the handshake to its
        // first read. A handshake that waits for the other end keeps its phase, and the next call
        // resumes it.
        if (phase == Phase::Handshake) {
            ERR_clear_error();
            const int result = server ? SSL_accept(ssl) : SSL_connect(ssl);
            if (result == 1)
                phase = Phase::Open;
            else if (!Retry(result))
                return Fail();
        }
        // Sends before it reads, since a read that finds the other end gone calls `Fail`, which
        // clears `out`.
        if (phase == Phase::Open || phase == Phase::Closing) {
            Flush();
            Read();
        }
        // Reached only once the queue is empty. `SSL_shutdown` tells the other end that the TLS
        // stream ends here, without waiting for its answer, and `SHUT_WR` then ends the TCP stream
        // after the bytes already handed over.
        if (phase == Phase::Closing && out.empty()) {
            if (ssl) SSL_shutdown(ssl);
            shutdown(socket.Get(), SHUT_WR);
            phase = Phase::Closed;
        }
    }

    void Flush() {
        while (!out.empty() && phase != Phase::Closed) {
            ERR_clear_error();
            // OpenSSL takes the size as an `int`, so at most 1 MiB goes in one round and the loop
            // brings the rest.
            const int size = static_cast<int>(std::min<std::size_t>(out.size(), 1 << 20));
            // `MSG_NOSIGNAL` makes a send on a broken connection return an error instead of
            // raising SIGPIPE. A send may take only a part; just that part leaves `out`.
            const auto sent =
                ssl ? SSL_write(ssl, out.data(), size)
                    : static_cast<int>(send(socket.Get(), out.data(), static_cast<std::size_t>(size), MSG_NOSIGNAL));
            if (sent > 0)
                out.erase(out.begin(), out.begin() + sent);
            else if (Retry(sent))
                return;
            else
                return Fail();
        }
    }

    std::size_t Unread() const { return in.size() - taken; }

    // Reads until the socket has no more or the read-ahead is full. With a limit of 256 KiB and
    // chunks of 16 KiB, it stops once more than 240 KiB are unread. The largest frame, 64 KiB and
    // its header, is well below that, so a frame can always be completed.
    void Read() {
        std::uint8_t chunk[ReadChunk];
        // A chunk is read only where it fits whole, so that a stream of small frames costs a read every chunk, not
        // every frame.
        while ((phase == Phase::Open || phase == Phase::Closing) && Unread() + sizeof chunk <= MaxUnreadBytes) {
            // What was handed out goes once it is as large as the limit: the buffer stays under twice that, and each
            // byte is moved at most once.
            if (taken >= MaxUnreadBytes) {
                in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(taken));
                taken = 0;
            }
            ERR_clear_error();
            const auto got =
                ssl ? SSL_read(ssl, chunk, sizeof chunk) : static_cast<int>(recv(socket.Get(), chunk, sizeof chunk, 0));
            if (got > 0) {
                in.insert(in.end(), chunk, chunk + got);
            } else if (got < 0 && Retry(got)) {
                return;
            } else {
                return Fail(); // the other end closed, or the stream broke
            }
        }
    }

    std::optional<EnetEvent> Frame() {
        // Too few bytes for a header is no error: they stay in `in` until more arrive.
        if (Unread() < HeaderBytes) return std::nullopt;
        const std::uint8_t* header = in.data() + taken;
        // The lowest byte comes first: 44, 1, 0, 0 is 44 + 256 = 300 bytes. The bytes are widened
        // before the shift, so that a high fourth byte cannot reach the sign bit of an `int`.
        const std::size_t length =
            header[0] | (std::size_t{header[1]} << 8) | (std::size_t{header[2]} << 16) | (std::size_t{header[3]} << 24);
        // Checked before waiting for the content, as a length beyond the read-ahead could never
        // arrive whole and the link would hang. A length of 0 passes and gives an empty frame.
        if (length > RealtimeLimits::FrameBytes || header[4] >= RealtimeChannels) {
            // Frames are taken even from a closed link, so the bad bytes must go, or the next call
            // would meet them again. `taken` goes back with them, as `Unread` would wrap below
            // zero otherwise.
            in.clear();
            taken = 0;
            Fail(); // a frame no relay or game sends
            return std::nullopt;
        }
        // `taken` has not moved yet, so the next call reads the same header again.
        if (Unread() < HeaderBytes + length) return std::nullopt;
        const auto start = in.begin() + static_cast<std::ptrdiff_t>(taken + HeaderBytes);
        EnetEvent event{EnetEvent::Kind::Received, 0, Bytes(start, start + static_cast<std::ptrdiff_t>(length)),
                        header[4]};
        // A frame of 300 bytes moves this on by 305. Once all is handed out, clearing the buffer
        // costs no move of bytes.
        taken += HeaderBytes + length;
        if (taken == in.size()) {
            in.clear();
            taken = 0;
        }
        return event;
    }
};

StreamLink::StreamLink(std::unique_ptr<State> state) : _state(std::move(state)) {}
StreamLink::~StreamLink() = default;

std::unique_ptr<StreamLink> StreamLink::Connect(const std::string& host, int port, std::shared_ptr<StreamTls> tls) {
    if (!tls && !IsLoopback(host)) throw std::runtime_error("Races over TCP need TLS to any host but this machine");
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        throw std::runtime_error(fmt::format("Cannot find the address {}", host));
    // Frees the list on every way out, the throws included.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
    auto state = std::make_unique<State>();
    state->socket = FileDescriptor(socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!state->socket) throw std::system_error(errno, std::generic_category(), "socket");
    MakeNonBlocking(state->socket.Get());
    // A connect that does not block normally reports `EINPROGRESS`, and `Advance` learns the
    // outcome later. Any other error is kept here, before later calls can change `errno`.
    const bool refused = connect(state->socket.Get(), found->ai_addr, found->ai_addrlen) != 0 && errno != EINPROGRESS;
    state->tls = std::move(tls);
    if (state->tls) {
        // The handshake waits for the connection, and then checks that the certificate names this host.
        state->StartTls();
        // `StartTls` has set the handshake phase, but the TCP connection may not stand yet.
        // `Advance` goes on to the handshake by itself, because `ssl` is set.
        state->phase = State::Phase::Connecting;
        in6_addr numeric{};
        // Asks only whether the host is a numeric address; the parsed bytes are not used. The IPv6
        // struct has room for either family.
        if (inet_pton(AF_INET, host.c_str(), &numeric) == 1 || inet_pton(AF_INET6, host.c_str(), &numeric) == 1) {
            // A numeric host must match an IP address entry of the certificate, not a name.
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(state->ssl), host.c_str());
        } else {
            // The first call tells the relay which name is wanted, so that it can choose its
            // certificate; the second makes the handshake fail unless the certificate covers that
            // name.
            SSL_set_tlsext_host_name(state->ssl, host.c_str());
            SSL_set1_host(state->ssl, host.c_str());
        }
    }
    // Comes last, because the TLS setup above would overwrite the closed phase. The caller still
    // gets a link, whose first `Next` reports `Disconnected`.
    if (refused) state->Fail();
    return std::unique_ptr<StreamLink>(new StreamLink(std::move(state)));
}

std::unique_ptr<StreamLink> StreamLink::Accept(FileDescriptor socket, std::shared_ptr<StreamTls> tls) {
    auto state = std::make_unique<State>();
    state->socket = std::move(socket);
    MakeNonBlocking(state->socket.Get());
    // Makes `Advance` answer the handshake rather than begin it. The connection already stands, so
    // the connecting phase is skipped.
    state->server = true;
    state->tls = std::move(tls);
    if (state->tls)
        state->StartTls();
    else
        state->phase = State::Phase::Open;
    return std::unique_ptr<StreamLink>(new StreamLink(std::move(state)));
}

// Gives one event a call, so a caller repeats it until it returns none. `Connected` comes before
// any frame.
std::optional<EnetEvent> StreamLink::Next() {
    State& state = *_state;
    if (state.ended) return std::nullopt;
    state.Advance();
    if (!state.announced && (state.phase == State::Phase::Open || state.phase == State::Phase::Closing)) {
        state.announced = true;
        return EnetEvent{EnetEvent::Kind::Connected, 0, {}};
    }
    if (state.announced)
        if (auto frame = state.Frame()) return frame;
    // Comes after the frames: an announced link that closed with three whole frames unread gives
    // those three, then `Disconnected`, then nothing.
    if (state.phase == State::Phase::Closed) {
        state.ended = true;
        return EnetEvent{EnetEvent::Kind::Disconnected, 0, {}};
    }
    return std::nullopt;
}

void StreamLink::Send(std::uint8_t channel, const Bytes& data) {
    State& state = *_state;
    if (data.size() > RealtimeLimits::FrameBytes)
        throw std::length_error(fmt::format("A frame of {} bytes is more than a link carries", data.size()));
    if (state.phase == State::Phase::Closed) return;
    const std::size_t length = data.size();
    // The limit of 4 MiB counts headers too. The frame is refused before any byte of it is queued,
    // so `out` never holds a part of one.
    if (state.out.size() + HeaderBytes + length > MaxQueuedBytes) return state.Fail();
    // Writes the header that `Frame` reads: 300 becomes 44, 1, 0, 0, then the channel. The channel
    // is not checked here, and the receiving end drops the link for one of 2 or more.
    for (int shift = 0; shift < 32; shift += 8)
        state.out.push_back(static_cast<std::uint8_t>(length >> shift));
    state.out.push_back(channel);
    state.out.insert(state.out.end(), data.begin(), data.end());
    // Before the link is open the frame just waits; `Advance` flushes it later.
    if (state.phase == State::Phase::Open) state.Flush();
}

// Only marks the link. Flushing and shutting down happen in `Next`, which must still be called
// until it reports `Disconnected`.
void StreamLink::Close() {
    if (_state->phase != State::Phase::Closed) _state->phase = State::Phase::Closing;
}

// The link keeps the socket; the number is only lent and must not be closed by the caller.
int StreamLink::Descriptor() const {
    return _state->socket.Get();
}

FileDescriptor ListenStream(const std::string& host, int port) {
    FileDescriptor listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener) throw std::system_error(errno, std::generic_category(), "socket");
    const int yes = 1;
    // Lets a restarted relay bind its port again while connections of the earlier run still linger
    // in the system.
    setsockopt(listener.Get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (host.empty() || host == "0.0.0.0")
        address.sin_addr.s_addr = htonl(INADDR_ANY);
    else if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
        throw std::runtime_error(fmt::format("Cannot listen on {}: give a numeric address", host));
    if (bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener.Get(), SOMAXCONN) != 0)
        throw std::runtime_error(
            fmt::format("Cannot listen for races over TCP on {}:{}: {}", host, port, std::strerror(errno)));
    return listener;
}

FileDescriptor AcceptStream(const FileDescriptor& listener, std::string* address) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    // The listener does not block, so this is empty when nobody waits, and `address` is then left
    // as it was. The flags are given again because an accepted socket does not inherit them on
    // Linux.
    FileDescriptor accepted(
        accept4(listener.Get(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (accepted && address) {
        char text[INET6_ADDRSTRLEN] = {};
        // The storage fits either family, and the address sits at a different place in each.
        const void* numeric = peer.ss_family == AF_INET6
                                  ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr)
                                  : static_cast<const void*>(&reinterpret_cast<const sockaddr_in&>(peer).sin_addr);
        *address = inet_ntop(peer.ss_family, numeric, text, sizeof text) ? text : "";
    }
    return accepted;
}

} // namespace Engine
