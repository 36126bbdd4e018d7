#include "server/Connections.h"

#include "engine/core/ScopeExit.h"
#include "server/Replies.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace Server {
namespace {

using Clock = std::chrono::steady_clock;

/// A stop is noticed within this long, even by a connection that waits for a slow client.
constexpr int WaitSliceMs = 100;
/// How long a closing connection is read, after the answer, for what the client still sends.
constexpr int LingerMs = 100;

/// What the connection that this thread serves is to do once it is closed.
thread_local std::function<void()> StopWhenClosed;

/// The time that a direction of a connection has left: the grace, and a second for every so many bytes moved.
class Pace {
public:
    explicit Pace(const ConnectionLimits& limits) : _limits(limits) {}
    /// With the clock started at `start`, and `bytes` moved since.
    Pace(const ConnectionLimits& limits, Clock::time_point start, size_t bytes = 0)
        : _limits(limits), _start(start), _bytes(bytes), _started(true) {}

    void Moved(size_t bytes) {
        Start();
        _bytes += bytes;
    }
    /// Milliseconds, 0 when the time is up. The clock starts at the first wait.
    int RemainingMs() {
        Start();
        const double allowed = _limits.graceSeconds + static_cast<double>(_bytes) / _limits.bytesPerSecond;
        const double spent = std::chrono::duration<double>(Clock::now() - _start).count();
        return static_cast<int>(std::clamp((allowed - spent) * 1000, 0.0, 1e9));
    }

private:
    void Start() {
        if (!_started) _start = Clock::now();
        _started = true;
    }

    const ConnectionLimits& _limits;
    Clock::time_point _start{};
    size_t _bytes = 0;
    bool _started = false;
};

/// The address and port of either end of `socket`, as `ask` (getpeername or getsockname) tells them; empty when
/// unknown.
template <class Ask>
void Address(Ask ask, socket_t socket, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    char text[INET6_ADDRSTRLEN] = {};
    port = 0;
    ip.clear();
    if (ask(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return;
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

/// The addresses and ports of a connection's two ends, asked of its socket once, when it is accepted.
struct Ends {
    explicit Ends(socket_t socket) {
        Address(getpeername, socket, remoteIp, remotePort);
        Address(getsockname, socket, localIp, localPort);
    }
    Ends() = default;

    std::string remoteIp;
    int remotePort = 0;
    std::string localIp;
    int localPort = 0;
};

/// A connection's socket, for the library's request handling, that gives up when the client is too slow.
class PacedStream : public httplib::Stream {
public:
    /// Reading has had its time since `arrived`; `read` is what came before, which the stream gives first.
    PacedStream(socket_t socket, const Ends& ends, const ConnectionLimits& limits, const std::atomic<bool>& stopping,
                Clock::time_point arrived, std::string read)
        : _socket(socket), _ends(ends), _stopping(stopping), _reading(limits, arrived, read.size()), _writing(limits),
          _early(std::move(read)) {}

    bool is_readable() const override { return _earlyTaken < _early.size() || Wait(POLLIN, _reading); }
    bool is_writable() const override { return Wait(POLLOUT, _writing); }

    ssize_t read(char* data, size_t size) override {
        // The client may wait for what has been written before it sends more, as for a "100 Continue".
        if (!_holding && !Flush()) return -1;
        if (_earlyTaken < _early.size()) {
            const size_t taken = std::min(size, _early.size() - _earlyTaken);
            std::copy_n(_early.data() + _earlyTaken, taken, data);
            _earlyTaken += taken;
            _bytesRead += taken;
            return static_cast<ssize_t>(taken);
        }
        const ssize_t got = Receive(data, size);
        if (got > 0) {
            _reading.Moved(static_cast<size_t>(got));
            _bytesRead += static_cast<size_t>(got);
        }
        return got;
    }
    /// Small writes are gathered, so that an answer's head and body leave together; they go at the next read or
    /// `Flush`, or once they are many.
    ssize_t write(const char* data, size_t size) override {
        if (_holding) {
            _gathered.append(data, size);
            return static_cast<ssize_t>(size);
        }
        if (_gathered.size() + size > GatheredBytes && !Flush()) return -1;
        if (size <= GatheredBytes) {
            _gathered.append(data, size);
            return static_cast<ssize_t>(size);
        }
        return SendPaced(data, size);
    }

    /// Sends what has been gathered; false when the client is gone or too slow.
    bool Flush() {
        size_t sent = 0;
        while (sent < _gathered.size()) {
            const ssize_t moved = SendPaced(_gathered.data() + sent, _gathered.size() - sent);
            if (moved <= 0) {
                _gathered.clear();
                return false;
            }
            sent += static_cast<size_t>(moved);
        }
        _gathered.clear();
        return true;
    }

    /// From now on, what is written is gathered, all of it, until it is taken or let go.
    void Hold() { _holding = true; }
    /// What has been gathered, which is then the caller's to send.
    std::string TakeGathered() { return std::exchange(_gathered, {}); }
    /// Sends what is gathered from now on, in place of it where `instead` is given.
    void LetGo(std::optional<std::string> instead) {
        _holding = false;
        if (instead) _gathered = std::move(*instead);
    }

    size_t BytesRead() const { return _bytesRead; }
    /// What came before and has not been read: the start of the client's next request.
    std::string TakeUnread() { return _early.substr(std::min(_earlyTaken, _early.size())); }
    bool HasUnread() const { return _earlyTaken < _early.size(); }

    /// Reads and drops what comes until `BytesRead()` is `end`, the client stops or its time is up.
    void SkipTo(size_t end) {
        char discarded[16 * 1024];
        while (_bytesRead < end && read(discarded, std::min(sizeof discarded, end - _bytesRead)) > 0) {
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = _ends.remoteIp;
        port = _ends.remotePort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = _ends.localIp;
        port = _ends.localPort;
    }
    socket_t socket() const override { return _socket; }

protected:
    /// Each tries the socket first, and waits for it only when it is not ready.
    virtual ssize_t Receive(char* data, size_t size) {
        while (true) {
            const ssize_t got = recv(_socket, data, size, MSG_DONTWAIT);
            if (got >= 0) return got;
            if (errno == EINTR) continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !WaitToRead()) return -1;
        }
    }
    virtual ssize_t Send(const char* data, size_t size) {
        while (true) {
            const ssize_t sent = send(_socket, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (sent >= 0) return sent;
            if (errno == EINTR) continue;
            if ((errno != EAGAIN && errno != EWOULDBLOCK) || !WaitToWrite()) return -1;
        }
    }

    /// True when the socket is ready for `events` before the direction's time is up or the server stops.
    bool Wait(short events, Pace& pace) const {
        while (!_stopping) {
            const int remaining = pace.RemainingMs();
            if (remaining <= 0) return false;
            pollfd watched{.fd = _socket, .events = events, .revents = 0};
            const int ready = poll(&watched, 1, std::min(remaining, WaitSliceMs));
            if (ready > 0) return (watched.revents & (events | POLLHUP | POLLERR)) != 0;
            if (ready < 0 && errno != EINTR) return false;
        }
        return false;
    }
    bool WaitToRead() const { return Wait(POLLIN, _reading); }
    bool WaitToWrite() const { return Wait(POLLOUT, _writing); }

private:
    static constexpr size_t GatheredBytes = 16 * 1024;

    ssize_t SendPaced(const char* data, size_t size) {
        const ssize_t sent = Send(data, size);
        if (sent > 0) _writing.Moved(static_cast<size_t>(sent));
        return sent;
    }

    socket_t _socket;
    const Ends& _ends;
    const std::atomic<bool>& _stopping;
    mutable Pace _reading;
    mutable Pace _writing;
    std::string _gathered;
    bool _holding = false;
    std::string _early;
    size_t _earlyTaken = 0;
    size_t _bytesRead = 0;
};

/// The answer that this thread's handler is writing, while it runs: its stream, and what holds it, where something
/// does (`HoldAnswer`).
struct Holding {
    PacedStream* stream = nullptr;
    std::function<void(AnswerRelease)> hold;
    /// The answer is the front's to send once it is let go, and the thread is free; then the connection is kept, or
    /// closed once the answer has gone.
    bool handedOn = false;
    bool kept = false;
};
thread_local Holding* ThisAnswer = nullptr;

/// The answer that goes in place of a held one whose release is an error.
/// A whole answer of an error, written without the library.
std::string ErrorAnswer(int status, std::string_view reason, std::string_view message, bool closing) {
    const std::string body = Engine::DumpJson({{"error", message}});
    return fmt::format("HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\n{}\r\n{}", status,
                       reason, body.size(), closing ? "Connection: close\r\n" : "", body);
}

std::string FailedAnswer(Status status) {
    if (status == Status::StorageFull)
        return ErrorAnswer(static_cast<int>(Status::StorageFull), "Insufficient Storage", "The server's disk is full",
                           false);
    return ErrorAnswer(static_cast<int>(Status::InternalError), "Internal Server Error", "The server failed", false);
}

/// Sent by the front itself, so that no thread waits for a body that the client may never send.
constexpr std::string_view ContinueAnswer = "HTTP/1.1 100 Continue\r\n\r\n";

/// Waits for the release of a held answer, on the handler's own thread.
Status AwaitRelease(const std::function<void(AnswerRelease)>& hold) {
    struct Latch {
        std::mutex mutex;
        std::condition_variable released;
        std::optional<Status> status;
    };
    const auto latch = std::make_shared<Latch>();
    hold([latch](Status status) {
        const std::scoped_lock lock(latch->mutex);
        latch->status = status;
        latch->released.notify_one();
    });
    std::unique_lock lock(latch->mutex);
    latch->released.wait(lock, [&] { return latch->status.has_value(); });
    return *latch->status;
}

/// The same over TLS, on a connection whose handshake is done.
class PacedTlsStream final : public PacedStream {
public:
    PacedTlsStream(socket_t socket, SSL* ssl, const Ends& ends, const ConnectionLimits& limits,
                   const std::atomic<bool>& stopping, Clock::time_point arrived, std::string read)
        : PacedStream(socket, ends, limits, stopping, arrived, std::move(read)), _ssl(ssl) {}

    bool is_readable() const override { return SSL_pending(_ssl) > 0 || PacedStream::is_readable(); }

private:
    ssize_t Receive(char* data, size_t size) override {
        const int capped = static_cast<int>(std::min<size_t>(size, INT_MAX));
        return Retry([&] { return SSL_read(_ssl, data, capped); });
    }
    ssize_t Send(const char* data, size_t size) override {
        const int capped = static_cast<int>(std::min<size_t>(size, INT_MAX));
        return Retry([&] { return SSL_write(_ssl, data, capped); });
    }

    /// Runs a step of the non-blocking socket until it gets through, waiting for the way it asks for.
    template <class Step>
    int Retry(Step step) {
        while (true) {
            const int result = step();
            if (result > 0) return result;
            const int error = SSL_get_error(_ssl, result);
            if (error == SSL_ERROR_WANT_READ ? !WaitToRead() : error != SSL_ERROR_WANT_WRITE || !WaitToWrite())
                return -1;
        }
    }

    SSL* _ssl;
};

/// Reads what the client still sends for a moment before closing, so that it hears the answer rather than a reset.
void Close(socket_t socket) {
    constexpr size_t MostLeftBytes = 64 * 1024;
    shutdown(socket, SHUT_WR);
    char discarded[4096];
    size_t left = 0;
    pollfd watched{.fd = socket, .events = POLLIN, .revents = 0};
    while (left < MostLeftBytes && poll(&watched, 1, LingerMs) > 0) {
        const ssize_t got = recv(socket, discarded, sizeof discarded, MSG_DONTWAIT);
        if (got <= 0) break;
        left += static_cast<size_t>(got);
    }
    close(socket);
}

/// Whether `name` is a header of the head `head`, and its value then, without the spaces around it.
bool HeaderOf(std::string_view head, std::string_view name, std::string_view& value) {
    size_t line = head.find("\r\n");
    while (line != std::string_view::npos && line + 2 < head.size()) {
        const size_t start = line + 2;
        line = head.find("\r\n", start);
        const std::string_view field =
            head.substr(start, (line == std::string_view::npos ? head.size() : line) - start);
        const size_t colon = field.find(':');
        // A letter of `name` differs from its capital in one bit; its other characters are matched as they are.
        const auto same = [](char given, char named) {
            const bool letter = (named | 0x20) >= 'a' && (named | 0x20) <= 'z';
            return given == named || (letter && (given | 0x20) == (named | 0x20));
        };
        if (colon != name.size() || !std::ranges::equal(field.substr(0, colon), name, same)) continue;
        value = field.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        return true;
    }
    return false;
}

/// A connection whose request has come, or as much of it as is read before a thread takes it.
struct Arrived {
    socket_t socket = INVALID_SOCKET;
    SSL* ssl = nullptr;
    /// Its client's address, which the bounds on threads and connections count by, and its ends.
    std::string address;
    std::shared_ptr<const Ends> ends;
    /// When the request began to come: its connection was accepted, or its first byte came on a kept connection.
    Clock::time_point arrived;
    std::string read;
    /// The answers that the connection has had before this request.
    size_t answered = 0;
    /// What the front found wrong with the request: it is refused at once, none of it read by the library.
    enum class Refusal { None, HeadTooLarge, BodyTooLarge, LengthUnclear, Busy } refusal = Refusal::None;
    /// The bytes of it that count against what the front may hold of requests not yet answered.
    size_t counted = 0;
    /// How much of the "100 Continue" that the request asked for the front has sent: where all of it, the front has
    /// read the body too; where only a part, the thread sends the rest and reads the body.
    std::optional<size_t> continued;
};

/// The answer to a request that the front refused, after which the connection closes.
std::string RefusalAnswer(Arrived::Refusal refusal) {
    switch (refusal) {
    case Arrived::Refusal::HeadTooLarge:
        return ErrorAnswer(431, "Request Header Fields Too Large", "The request's head is too large", true);
    case Arrived::Refusal::BodyTooLarge:
        return ErrorAnswer(static_cast<int>(Status::TooLarge), "Payload Too Large", "The request's body is too large",
                           true);
    case Arrived::Refusal::Busy:
        return ErrorAnswer(static_cast<int>(Status::Unavailable), "Service Unavailable",
                           "The server holds too much of other requests; try again", true);
    case Arrived::Refusal::LengthUnclear:
    case Arrived::Refusal::None: break;
    }
    return ErrorAnswer(static_cast<int>(Status::BadRequest), "Bad Request", "The request's length is not a number",
                       true);
}

/// The front of a server: its threads wait together for whichever connection has something to read, each taking one
/// at a time, and read the requests as their bytes come, each within its time. A thread that has read a whole request
/// answers it itself, so that a request crosses no thread on its way; while it answers, the others go on reading, and
/// a thread is started when none is left waiting. So a slow client holds no thread while it sends. A request that the
/// front cannot tell the end of (no length, a body that waits to be asked for, a length beyond what any request may
/// have) goes on once its head has come, and the rest is read by its thread.
///
/// Once answered, a connection that may be kept comes back to the front, which reads its next request the same way.
/// A kept connection that has sent nothing for `idleSeconds` is closed.
///
/// The library gives each connection that it accepts to this queue, which hands it to the front at once.
class Front final : public httplib::TaskQueue {
public:
    /// What became of a connection once its request was answered.
    enum class Answered {
        Closed,
        /// Kept, with what came of the next request in `read`.
        Kept,
        /// Its answer is held, and the front's to send (`Hold`); the request has been moved there.
        Held
    };
    /// Answers the request.
    /// Answers a request; `letGo` frees its bytes once its answer is made, before the answer leaves, so that a client
    /// that has read it and asks again at once finds them free.
    using Answer =
        std::function<Answered(Arrived&, const std::atomic<bool>& stopping, const std::function<void()>& letGo)>;

    Front(const ConnectionLimits& limits, SSL_CTX* tls, size_t mostBodyBytes, Answer answer)
        : _limits(limits), _tls(tls), _mostBodyBytes(mostBodyBytes), _answer(std::move(answer)),
          _mostAnswering(std::max<size_t>(limits.threads, 1)), _events(epoll_create1(EPOLL_CLOEXEC)),
          _wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        // Once written, it stays readable, and every waiting thread sees the stop.
        epoll_event wake{.events = EPOLLIN, .data = {.fd = _wake}};
        epoll_ctl(_events, EPOLL_CTL_ADD, _wake, &wake);
        const std::lock_guard lock(_threadsMutex);
        _threads.emplace_back([this] { Work(); });
    }
    ~Front() override {
        close(_events);
        close(_wake);
    }

    void enqueue(std::function<void()> task) override { task(); }

    /// Closes the connections still being read, and waits for the answers under way.
    void shutdown() override {
        std::vector<std::thread> threads;
        {
            const std::lock_guard lock(_threadsMutex);
            *_stopping = true;
            threads.swap(_threads);
        }
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(_wake, &one, sizeof one);
        for (std::thread& thread : threads)
            thread.join();
        // The answers still held are sent as they are let go, and their connections closed.
        {
            std::unique_lock lock(_heldMutex);
            _heldWake.wait(lock, [this] { return _held == 0; });
        }
        for (Readings& shard : _readings) {
            const std::lock_guard lock(shard.mutex);
            for (auto& [socket, reading] : shard.reading)
                Drop(reading.request);
            shard.reading.clear();
        }
    }

    /// Takes a connection that has just been accepted, or closes it when its address holds too many already.
    void Add(socket_t socket) {
        auto ends = std::make_shared<const Ends>(socket);
        Arrived request{.socket = socket, .address = ends->remoteIp, .ends = ends, .arrived = Clock::now()};
        {
            const std::lock_guard lock(_addressesMutex);
            AddressConnections& from = _addresses[request.address];
            if (from.held >= ShareOfThreads() + MostWaitingPerAddress) {
                close(socket);
                return;
            }
            ++from.held;
        }
        fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
        if (_tls && ((request.ssl = SSL_new(_tls)) == nullptr || SSL_set_fd(request.ssl, socket) != 1)) {
            Drop(request);
            return;
        }
        if (request.ssl) SSL_set_mode(request.ssl, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        Readings& shard = ReadingsOf(socket);
        const std::lock_guard lock(shard.mutex);
        Reading& reading = shard.reading[socket];
        reading.request = std::move(request);
        Arm(socket, EPOLLIN, EPOLL_CTL_ADD);
    }

    /// Takes on the answer of a request that its handler held: it is sent once `hold` lets it go, and the connection
    /// is then read again as if it had been answered on a thread, or, where it is not `kept`, closed once the client
    /// has heard all of it; meanwhile no thread waits for it. The answer is all of it in `answer`, and the request all
    /// read.
    void Hold(Arrived request, std::string answer, const std::function<void(AnswerRelease)>& hold, bool kept) {
        {
            const std::lock_guard lock(_heldMutex);
            ++_held;
        }
        auto held = std::make_shared<std::pair<Arrived, std::string>>(std::move(request), std::move(answer));
        hold([this, held, kept](Status status) {
            Release(std::move(held->first), std::move(held->second), status, kept);
        });
    }

private:
    /// Sends a held answer that has been let go, as far as the socket takes it without waiting, and reads the
    /// connection again; what is left is sent as the socket takes it, before its next request is read.
    void Release(Arrived request, std::string answer, Status status, bool kept) {
        if (status != Status::Ok) answer = FailedAnswer(status);
        size_t sent = 0;
        bool gone = false;
        while (sent < answer.size()) {
            const ssize_t moved =
                send(request.socket, answer.data() + sent, answer.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (moved > 0) {
                sent += static_cast<size_t>(moved);
            } else if (moved < 0 && errno == EINTR) {
                continue;
            } else {
                gone = moved == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
                break;
            }
        }
        if (gone || *_stopping) {
            Drop(request);
        } else {
            const socket_t socket = request.socket;
            Readings& shard = ReadingsOf(socket);
            const std::lock_guard lock(shard.mutex);
            Reading& reading = shard.reading.try_emplace(socket).first->second;
            reading.request = std::move(request);
            reading.request.arrived = Clock::now();
            reading.shaken = true;
            reading.sending = answer.substr(sent);
            reading.idle = reading.sending.empty();
            reading.closing = !kept;
            // What the client sends after the end is read and dropped, until it closes too, so that it hears the
            // whole answer rather than a reset.
            if (reading.closing && reading.idle) ::shutdown(socket, SHUT_WR);
            reading.waitingFor = reading.idle ? EPOLLIN : EPOLLOUT;
            Arm(socket, reading.waitingFor, EPOLL_CTL_MOD);
        }
        {
            const std::lock_guard lock(_heldMutex);
            --_held;
        }
        _heldWake.notify_all();
    }

    /// A connection stays in the set from its acceptance to its close, and is watched once for each arming: while its
    /// request is answered, nothing is watched.
    void Arm(socket_t socket, uint32_t events, int operation) const {
        epoll_event ready{.events = events | EPOLLONESHOT, .data = {.fd = socket}};
        epoll_ctl(_events, operation, socket, &ready);
    }

    /// A connection being read, and what is known of its request.
    struct Reading {
        Arrived request;
        bool shaken = false;
        /// A kept connection whose next request has not begun; it has had its answer at `request.arrived`.
        bool idle = false;
        /// How far the head's end has been looked for.
        size_t searched = 0;
        size_t headEnd = 0;
        /// The bytes after which the front has read enough, once the head has come.
        size_t enough = 0;
        /// Of the socket, to go on.
        uint32_t waitingFor = EPOLLIN;
        /// What is left to send of a held answer, before the next request is read; and whether the connection
        /// closes once it has gone, rather than wait for a next request.
        std::string sending;
        bool closing = false;
    };
    /// The connections being read, in shards by socket, each under a lock of its own: a thread holds one while it
    /// reads its connection, and the threads reading others need not wait for it.
    struct Readings {
        std::mutex mutex;
        std::unordered_map<socket_t, Reading> reading;
    };
    /// The connections of one client address: all it holds, those being answered, and those whose request has come
    /// and that wait for one of its answers to end.
    struct AddressConnections {
        size_t held = 0;
        size_t answering = 0;
        std::deque<Arrived> ready;
        /// Of its requests not yet answered, as `_heldBytes` counts them.
        size_t heldBytes = 0;
    };

    /// What reading a connection has come to.
    enum class Step { More, Enough, Closed };

    /// Sends what is left of a released answer; nothing once all of it has gone, and the connection waits for its
    /// next request.
    static std::optional<Step> SendRest(Reading& reading) {
        while (!reading.sending.empty()) {
            const ssize_t moved = send(reading.request.socket, reading.sending.data(), reading.sending.size(),
                                       MSG_DONTWAIT | MSG_NOSIGNAL);
            if (moved > 0) {
                reading.sending.erase(0, static_cast<size_t>(moved));
            } else if (moved < 0 && errno == EINTR) {
                continue;
            } else if (moved < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                reading.waitingFor = EPOLLOUT;
                return Step::More;
            } else {
                return Step::Closed;
            }
        }
        reading.waitingFor = EPOLLIN;
        reading.idle = true;
        reading.request.arrived = Clock::now();
        if (reading.closing) ::shutdown(reading.request.socket, SHUT_WR);
        return std::nullopt;
    }

    /// Reads and drops what a connection that is closing still sends, until the client closes it.
    static Step DrainClosing(Reading& reading) {
        char discarded[4096];
        while (true) {
            const ssize_t got = recv(reading.request.socket, discarded, sizeof discarded, MSG_DONTWAIT);
            if (got > 0) continue;
            if (got < 0 && errno == EINTR) continue;
            return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? Step::More : Step::Closed;
        }
    }

    /// Waits for a connection that has something to read, reads it, and answers what has come whole.
    void Work(bool started = false) {
        epoll_event ready{};
        while (!*_stopping) {
            ++_waiting;
            // Waiting, so another may be started.
            if (std::exchange(started, false)) _starting = false;
            const int count = epoll_wait(_events, &ready, 1, WaitSliceMs);
            --_waiting;
            if (count == 1 && ready.data.fd != _wake)
                if (std::optional<Arrived> request = ReadFrom(ready.data.fd)) AnswerFrom(std::move(*request));
            DropLateNow();
        }
    }

    /// What the connection's bytes come to: a request for this thread to answer, or nothing yet. The lock is held
    /// for that connection alone, and not while its request is answered.
    std::optional<Arrived> ReadFrom(socket_t socket) {
        Step step = Step::More;
        Arrived request;
        {
            Readings& shard = ReadingsOf(socket);
            const std::lock_guard lock(shard.mutex);
            const auto found = shard.reading.find(socket);
            if (found == shard.reading.end()) return std::nullopt;
            step = Go(found->second);
            if (step == Step::More) {
                Arm(found->first, found->second.waitingFor, EPOLL_CTL_MOD);
                return std::nullopt;
            }
            request = Take(shard, found);
        }
        return Pass(step, std::move(request));
    }

    /// Every so often, by whichever thread comes first.
    void DropLateNow() {
        const int64_t now = Clock::now().time_since_epoch().count();
        int64_t checked = _checked;
        if (now - checked < std::chrono::nanoseconds(std::chrono::milliseconds(WaitSliceMs)).count() ||
            !_checked.compare_exchange_strong(checked, now))
            return;
        for (Readings& shard : _readings) {
            const std::lock_guard lock(shard.mutex);
            DropLate(shard);
        }
    }

    /// A connection that is no longer read.
    Arrived Take(Readings& shard, std::unordered_map<socket_t, Reading>::iterator reading) {
        Arrived request = std::move(reading->second.request);
        shard.reading.erase(reading);
        return request;
    }

    /// Takes on a connection whose request has come, or closes it.
    std::optional<Arrived> Pass(Step step, Arrived request) {
        if (step == Step::Enough) return HandOn(std::move(request));
        Drop(request);
        return std::nullopt;
    }

    /// Takes back a connection that has been answered, to read its next request. What has come of that request
    /// already, or is waiting inside TLS, is read at once; when it is whole, it is for the caller to answer.
    std::optional<Arrived> Keep(Arrived request) {
        request.arrived = Clock::now();
        request.refusal = Arrived::Refusal::None;
        request.continued.reset();
        Step step = Step::More;
        {
            const socket_t socket = request.socket;
            Readings& shard = ReadingsOf(socket);
            const std::lock_guard lock(shard.mutex);
            if (*_stopping) {
                Drop(request);
                return std::nullopt;
            }
            const auto kept = shard.reading.try_emplace(socket).first;
            Reading& reading = kept->second;
            reading.request = std::move(request);
            reading.shaken = true;
            reading.idle = reading.request.read.empty();
            const bool waiting = !reading.idle || (reading.request.ssl && SSL_pending(reading.request.ssl) > 0);
            if (waiting) step = Go(reading);
            if (step == Step::More) {
                Arm(socket, reading.waitingFor, EPOLL_CTL_MOD);
                return std::nullopt;
            }
            request = Take(shard, kept);
        }
        return Pass(step, std::move(request));
    }

    /// Whether what has been read of the request is enough to answer it; nothing yet while its head goes on.
    std::optional<Step> Look(Reading& reading) const {
        const std::string& read = reading.request.read;
        if (reading.headEnd == 0) {
            const size_t end = read.find("\r\n\r\n", reading.searched < 3 ? 0 : reading.searched - 3);
            reading.searched = read.size();
            if (end == std::string::npos) {
                if (read.size() <= MostHeadBytes) return std::nullopt;
                reading.request.refusal = Arrived::Refusal::HeadTooLarge;
                return Step::Enough;
            }
            reading.headEnd = end + 4;
            reading.enough = Enough(reading.request, std::string_view(read).substr(0, end + 2), reading.headEnd);
        }
        if (read.size() >= reading.enough) return Step::Enough;
        return std::nullopt;
    }

    /// Reads what the connection has to give.
    Step Go(Reading& reading) {
        Arrived& request = reading.request;
        if (!reading.sending.empty())
            if (const std::optional<Step> step = SendRest(reading)) return *step;
        if (reading.closing) return DrainClosing(reading);
        if (request.ssl && !reading.shaken) {
            const int result = SSL_accept(request.ssl);
            if (result <= 0) return Wait(reading, SSL_get_error(request.ssl, result));
            reading.shaken = true;
        }
        char chunk[16 * 1024];
        while (true) {
            if (!request.read.empty())
                if (const std::optional<Step> step = Look(reading)) return *step;
            ssize_t got = 0;
            if (request.ssl) {
                got = SSL_read(request.ssl, chunk, sizeof chunk);
                if (got <= 0) return Wait(reading, SSL_get_error(request.ssl, static_cast<int>(got)));
            } else {
                do
                    got = recv(request.socket, chunk, sizeof chunk, MSG_DONTWAIT);
                while (got < 0 && errno == EINTR);
                if (got == 0) return Step::Closed;
                if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? Step::More : Step::Closed;
            }
            if (std::exchange(reading.idle, false)) request.arrived = Clock::now();
            if (!CountBytes(request, static_cast<size_t>(got))) {
                request.refusal = Arrived::Refusal::Busy;
                return Step::Enough;
            }
            request.read.append(chunk, static_cast<size_t>(got));
        }
    }

    /// Where the front has read enough of a request with the head `head`, which ends at `headEnd`. A body longer than
    /// any request may have is refused before a byte of it is read. Where the client waits for a "100 Continue"
    /// before its body, the front sends it and reads the body as any other.
    size_t Enough(Arrived& request, std::string_view head, size_t headEnd) const {
        std::string_view value;
        if (HeaderOf(head, "Transfer-Encoding", value)) return headEnd;
        if (!HeaderOf(head, "Content-Length", value)) return headEnd;
        uint64_t length = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), length);
        // The library would read a body as long as its own reading of such a length, "-1" or one past 2^64, says.
        if (error != std::errc() || end != value.data() + value.size()) {
            request.refusal = Arrived::Refusal::LengthUnclear;
            return headEnd;
        }
        if (length > _mostBodyBytes) {
            request.refusal = Arrived::Refusal::BodyTooLarge;
            return headEnd;
        }
        // The library answers only this expectation, and only once it is to read the body.
        if (HeaderOf(head, "Expect", value) && value == "100-continue") {
            request.continued = SendContinue(request);
            if (!request.continued || *request.continued < ContinueAnswer.size()) return headEnd;
        }
        return headEnd + length;
    }

    /// How much of the "100 Continue" went without waiting; none where the library is to send it. A TLS record that
    /// could not go is sent again whole by the thread, which the connection's mode allows from another buffer.
    static std::optional<size_t> SendContinue(const Arrived& request) {
        if (request.ssl) {
            const int sent = SSL_write(request.ssl, ContinueAnswer.data(), static_cast<int>(ContinueAnswer.size()));
            if (sent == static_cast<int>(ContinueAnswer.size())) return ContinueAnswer.size();
            const int error = SSL_get_error(request.ssl, sent);
            if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) return 0;
            return std::nullopt;
        }
        ssize_t sent = 0;
        do
            sent = send(request.socket, ContinueAnswer.data(), ContinueAnswer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        if (sent <= 0) return std::nullopt;
        return static_cast<size_t>(sent);
    }

    /// A TLS step that cannot go on yet waits for the way it asks for.
    Step Wait(Reading& reading, int error) {
        uint32_t wanted = 0;
        if (error == SSL_ERROR_WANT_READ)
            wanted = EPOLLIN;
        else if (error == SSL_ERROR_WANT_WRITE)
            wanted = EPOLLOUT;
        else
            return Step::Closed;
        reading.waitingFor = wanted;
        return Step::More;
    }

    /// Closes the connections whose time to send their request is up, and the kept ones idle for too long.
    void DropLate(Readings& shard) {
        const auto now = Clock::now();
        for (auto reading = shard.reading.begin(); reading != shard.reading.end();) {
            Arrived& request = reading->second.request;
            const auto idleFor = reading->second.closing ? std::chrono::duration<double>(LingerMs / 1000.0)
                                                         : std::chrono::duration<double>(_limits.idleSeconds);
            if (reading->second.idle ? now - request.arrived < idleFor
                                     : Pace(_limits, request.arrived, request.read.size()).RemainingMs() > 0) {
                ++reading;
                continue;
            }
            epoll_ctl(_events, EPOLL_CTL_DEL, reading->first, nullptr);
            Drop(request);
            reading = shard.reading.erase(reading);
        }
    }

    /// The request, for the caller to answer, unless its address has its share of the threads answering, or as many
    /// answer as may; then it waits for one of their answers to end.
    std::optional<Arrived> HandOn(Arrived request) {
        {
            const std::lock_guard lock(_addressesMutex);
            AddressConnections& from = _addresses[request.address];
            if (from.answering >= ShareOfThreads()) {
                from.ready.push_back(std::move(request));
                return std::nullopt;
            }
            ++from.answering;
            if (_answering >= _mostAnswering) {
                _waitingForAThread.push_back(std::move(request));
                return std::nullopt;
            }
            ++_answering;
        }
        // Someone goes on reading while this thread answers: a thread is started where none waits and none is being
        // started. At a burst, every thread that found none waiting started one, each in its turn under the lock, and
        // the requests that they had read waited behind all of those starts.
        if (_waiting == 0 && !_starting.exchange(true)) {
            const std::lock_guard lock(_threadsMutex);
            if (!*_stopping && _threads.size() <= _mostAnswering)
                _threads.emplace_back([this] { Work(true); });
            else
                _starting = false;
        }
        return request;
    }

    /// Answers the request, then those of its connection and of its address that wait, then those that waited for a
    /// thread.
    void AnswerFrom(Arrived first) {
        std::deque<Arrived> mine;
        mine.push_back(std::move(first));
        while (true) {
            while (!mine.empty()) {
                Arrived request = std::move(mine.front());
                mine.pop_front();
                const std::string address = request.address;
                // Its bytes are the thread's from now on, and gone once its answer is made.
                size_t counted = std::exchange(request.counted, 0);
                const std::function<void()> letGo = [&] {
                    if (counted == 0) return;
                    const std::lock_guard lock(_addressesMutex);
                    LetGoBytes(&_addresses[address], std::exchange(counted, 0));
                };
                const Answered answered = _answer(request, *_stopping, letGo);
                std::optional<Arrived> next;
                {
                    const std::lock_guard lock(_addressesMutex);
                    AddressConnections& from = _addresses[address];
                    LetGoBytes(&from, std::exchange(counted, 0));
                    if (answered == Answered::Closed) --from.held;
                    if (from.ready.empty()) {
                        --from.answering;
                        if (from.held == 0) _addresses.erase(address);
                    } else {
                        next = std::move(from.ready.front());
                        from.ready.pop_front();
                    }
                }
                // The connection's next request, when it has come already, is this thread's too: it took a share.
                if (answered == Answered::Kept)
                    if (std::optional<Arrived> again = Keep(std::move(request))) {
                        const std::lock_guard lock(_addressesMutex);
                        --_answering;
                        mine.push_back(std::move(*again));
                    }
                if (next) mine.push_back(std::move(*next));
            }
            const std::lock_guard lock(_addressesMutex);
            if (_waitingForAThread.empty()) {
                --_answering;
                return;
            }
            mine.push_back(std::move(_waitingForAThread.front()));
            _waitingForAThread.pop_front();
        }
    }

    /// Closes a connection that is not to be answered.
    void Drop(Arrived& request) {
        SSL_free(std::exchange(request.ssl, nullptr));
        close(request.socket);
        const std::lock_guard lock(_addressesMutex);
        const auto from = _addresses.find(request.address);
        LetGoBytes(from == _addresses.end() ? nullptr : &from->second, std::exchange(request.counted, 0));
        // A held answer's connection may close before the thread that handed it on has counted its answer's end.
        if (from != _addresses.end() && --from->second.held == 0 && from->second.answering == 0) _addresses.erase(from);
    }

    size_t ShareOfThreads() const { return std::max<size_t>(1, _limits.threads / _limits.sharesOfThreads); }

    /// Counts `bytes` more of the request against what the front may hold, and its address's share of that; false
    /// where they would go beyond.
    bool CountBytes(Arrived& request, size_t bytes) {
        const std::lock_guard lock(_addressesMutex);
        AddressConnections& from = _addresses[request.address];
        const size_t share = _limits.heldBytes / std::max<size_t>(1, _limits.sharesOfThreads);
        if (_heldBytes + bytes > _limits.heldBytes || from.heldBytes + bytes > share) return false;
        _heldBytes += bytes;
        from.heldBytes += bytes;
        request.counted += bytes;
        return true;
    }

    /// Under `_addressesMutex`. The address may have gone already, as a connection may close after its last answer
    /// has been counted.
    void LetGoBytes(AddressConnections* from, size_t bytes) {
        _heldBytes -= std::min(_heldBytes, bytes);
        if (from) from->heldBytes -= std::min(from->heldBytes, bytes);
    }

    /// Beyond these, an address's further connections are closed as they come.
    static constexpr size_t MostWaitingPerAddress = 4096;
    /// A head that has not ended by then goes on as it is, to be refused.
    static constexpr size_t MostHeadBytes = 64 * 1024;

    const ConnectionLimits& _limits;
    SSL_CTX* _tls;
    const size_t _mostBodyBytes;
    Answer _answer;
    std::shared_ptr<std::atomic<bool>> _stopping = std::make_shared<std::atomic<bool>>(false);
    /// How many threads may answer at once, and how many do; the requests beyond wait, without a thread.
    const size_t _mostAnswering;
    size_t _answering = 0;
    /// The held answers not yet let go.
    std::mutex _heldMutex;
    std::condition_variable _heldWake;
    size_t _held = 0;
    std::deque<Arrived> _waitingForAThread;
    const int _events;
    const int _wake;
    std::array<Readings, 16> _readings;
    Readings& ReadingsOf(socket_t socket) { return _readings[static_cast<size_t>(socket) % _readings.size()]; }
    std::mutex _addressesMutex;
    std::unordered_map<std::string, AddressConnections> _addresses;
    /// The bytes of the requests not yet answered, under `_addressesMutex`.
    size_t _heldBytes = 0;
    /// Every thread, and those waiting for a connection to read; one more than may answer, so that one reads.
    std::mutex _threadsMutex;
    std::vector<std::thread> _threads;
    std::atomic<size_t> _waiting = 0;
    /// A thread has been started and is not yet waiting.
    std::atomic<bool> _starting = false;
    std::atomic<int64_t> _checked = Clock::now().time_since_epoch().count();
};

/// The library's servers, with connections read by a front and answered through the paced streams above.
template <class Base>
class PacedServer final : public Base {
public:
    template <class... Arguments>
    explicit PacedServer(ConnectionLimits limits, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...), _limits(limits) {
        // What the answers' Keep-Alive header tells the client.
        this->set_keep_alive_max_count(_limits.requestsPerConnection);
        this->set_keep_alive_timeout(static_cast<time_t>(_limits.idleSeconds));
        this->new_task_queue = [this] {
            SSL_CTX* tls = nullptr;
            if constexpr (std::is_same_v<Base, httplib::SSLServer>) tls = this->ssl_context();
            _front = new Front(_limits, tls, this->payload_max_length_,
                               [this](Arrived& request, const std::atomic<bool>& stopping,
                                      const std::function<void()>& letGo) { return Answer(request, stopping, letGo); });
            return _front;
        };
    }

private:
    bool process_and_close_socket(socket_t socket) override {
        _front->Add(socket);
        return true;
    }

    /// Answers the request: the connection is kept for the next one, or closed, or its answer held by the front.
    Front::Answered Answer(Arrived& request, const std::atomic<bool>& stopping, const std::function<void()>& letGo) {
        const bool last = stopping || request.answered + 1 >= _limits.requestsPerConnection;
        bool kept = false;
        Holding holding;
        if (request.ssl) {
            PacedTlsStream stream(request.socket, request.ssl, *request.ends, _limits, stopping, request.arrived,
                                  std::move(request.read));
            kept = Serve(stream, request, last, holding, false, letGo,
                         [ssl = request.ssl](httplib::Request& asked) { asked.ssl = ssl; });
            request.read = stream.TakeUnread();
        } else {
            PacedStream stream(request.socket, *request.ends, _limits, stopping, request.arrived,
                               std::move(request.read));
            kept = Serve(stream, request, last, holding, true, letGo, [](httplib::Request&) {});
            request.read = stream.TakeUnread();
            if (holding.handedOn) {
                ++request.answered;
                _front->Hold(std::move(request), stream.TakeGathered(), holding.hold, holding.kept);
                return Front::Answered::Held;
            }
        }
        ++request.answered;
        if (kept && !StopWhenClosed) return Front::Answered::Kept;
        if (request.ssl) {
            SSL_shutdown(request.ssl);
            SSL_free(std::exchange(request.ssl, nullptr));
        }
        Close(request.socket);
        if (StopWhenClosed) {
            const std::function<void()> stopped = std::exchange(StopWhenClosed, {});
            this->stop();
            stopped();
        }
        return Front::Answered::Closed;
    }

    /// Answers one request of the connection; true when the connection may serve another. A request may be answered
    /// before its body is read, as when its sender is unknown or its declared length is too large; the rest of the
    /// body is read then, up to the length that any request may have, since a client that sends the whole body before
    /// it reads would see only a reset. The connection is kept only where the request's end is certain: its head was
    /// understood, its body had one plain length, and all of it was read.
    ///
    /// An answer that the handler held (`HoldAnswer`) is handed on to the front where `mayHandOn` and the request was
    /// all read, to be kept where nothing of the next request was read; else it is sent once it is let go.
    template <class Setup>
    bool Serve(PacedStream& stream, const Arrived& arrived, bool last, Holding& holding, bool mayHandOn,
               const std::function<void()>& letGo, Setup setup) {
        if (arrived.refusal != Arrived::Refusal::None) {
            const std::string answer = RefusalAnswer(arrived.refusal);
            stream.write(answer.data(), answer.size());
            stream.Flush();
            return false;
        }
        if (arrived.continued && *arrived.continued < ContinueAnswer.size()) {
            const std::string_view rest = ContinueAnswer.substr(*arrived.continued);
            stream.write(rest.data(), rest.size());
        }
        bool closed = false;
        bool plain = false;
        size_t bodyEnd = 0;
        holding.stream = &stream;
        ThisAnswer = &holding;
        const Engine::ScopeExit served([] { ThisAnswer = nullptr; });
        const bool answered = this->process_request(stream, last, closed, [&](httplib::Request& request) {
            // The library reads the head a byte at a time, so what it has read is the head.
            const Header declared = FindHeader(request, "Content-Length");
            const uint64_t length = declared ? std::strtoull(declared.value->c_str(), nullptr, 10) : 0;
            if (length <= this->payload_max_length_) bodyEnd = stream.BytesRead() + length;
            plain =
                length <= this->payload_max_length_ && declared.count <= 1 && !FindHeader(request, "Transfer-Encoding");
            // The front has answered the expectation already.
            if (arrived.continued) request.headers.erase("Expect");
            // An answer goes out whole, as a server may always send it: the library would cut any answer to the range
            // asked for, or refuse it after its handler had acted, and give a range past the end a length of no body.
            request.ranges.clear();
            setup(request);
        });
        ThisAnswer = nullptr;
        if (holding.hold) {
            // Where the client sent its next request already, this thread answers that too, once this one is out.
            const bool whole = plain && stream.BytesRead() == bodyEnd;
            const bool closing = closed || last;
            if (mayHandOn && answered && whole && !StopWhenClosed && (closing || !stream.HasUnread())) {
                holding.handedOn = true;
                holding.kept = !closing;
                return holding.kept;
            }
            const Status status = AwaitRelease(holding.hold);
            stream.LetGo(status == Status::Ok ? std::nullopt : std::optional(FailedAnswer(status)));
        }
        letGo();
        const bool sent = stream.Flush();
        stream.SkipTo(bodyEnd);
        return answered && sent && plain && !closed && !last && stream.BytesRead() == bodyEnd;
    }

    ConnectionLimits _limits;
    Front* _front = nullptr;
};

} // namespace

void StopAfterThisAnswer(std::function<void()> stopped) {
    StopWhenClosed = std::move(stopped);
}

bool HoldAnswer(std::function<void(AnswerRelease)> hold) {
    if (ThisAnswer == nullptr || ThisAnswer->hold) return false;
    ThisAnswer->hold = std::move(hold);
    ThisAnswer->stream->Hold();
    return true;
}

void ReserveDescriptors() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur < 2) return;
    const int last = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, MostReservedDescriptors)) - 1;
    const int any = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (any < 0) return;
    // The lowest free descriptor from the last on: the table covers it then, and none that is open is touched. Where
    // the last is taken, the table covers it already.
    const int reserved = fcntl(any, F_DUPFD_CLOEXEC, last);
    if (reserved >= 0) close(reserved);
    close(any);
}

std::unique_ptr<httplib::Server> MakeServer(const std::filesystem::path& certificate,
                                            const std::filesystem::path& privateKey, ConnectionLimits limits) {
    // Before any connection comes, which then keeps nobody waiting.
    ReserveDescriptors();
    if (certificate.empty()) return std::make_unique<PacedServer<httplib::Server>>(limits);
    auto server = std::make_unique<PacedServer<httplib::SSLServer>>(limits, certificate.c_str(), privateKey.c_str());
    if (!server->is_valid()) throw std::runtime_error("Cannot use the certificate and its key");
    return server;
}

} // namespace Server
