#include "server/Connections.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace Server {
namespace {

using Clock = std::chrono::steady_clock;

/// A stop is noticed within this long, even by a connection that waits for a slow client.
constexpr int WaitSliceMs = 100;

/// What the connection that this thread serves is to do once it is closed.
thread_local std::function<void()> StopWhenClosed;

/// Starts threads as connections come, up to a bound, and keeps them for the next ones.
class ConnectionThreads final : public httplib::TaskQueue {
public:
    ConnectionThreads(size_t most, std::shared_ptr<std::atomic<bool>> stopping)
        : _most(std::max<size_t>(most, 1)), _stopping(std::move(stopping)) {}

    void enqueue(std::function<void()> task) override {
        const std::lock_guard lock(_mutex);
        _tasks.push_back(std::move(task));
        if (_tasks.size() > _idle && _threads.size() < _most)
            _threads.emplace_back([this] { Work(); });
        else
            _wake.notify_one();
    }

    /// Lets the waiting connections go at once, and waits for every thread.
    void shutdown() override {
        {
            const std::lock_guard lock(_mutex);
            *_stopping = true;
        }
        _wake.notify_all();
        for (std::thread& thread : _threads)
            thread.join();
    }

private:
    void Work() {
        std::unique_lock lock(_mutex);
        while (true) {
            ++_idle;
            _wake.wait(lock, [this] { return *_stopping || !_tasks.empty(); });
            --_idle;
            if (_tasks.empty()) return;
            const std::function<void()> task = std::move(_tasks.front());
            _tasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    const size_t _most;
    std::shared_ptr<std::atomic<bool>> _stopping;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _tasks;
    std::vector<std::thread> _threads;
    size_t _idle = 0;
};

/// The time that a direction of a connection has left: the grace, and a second for every so many bytes moved.
class Pace {
public:
    explicit Pace(const ConnectionLimits& limits) : _limits(limits) {}
    /// With the clock started at `start`.
    Pace(const ConnectionLimits& limits, Clock::time_point start) : _limits(limits), _start(start), _started(true) {}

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

/// A connection's socket, for the library's request handling, that gives up when the client is too slow.
class PacedStream : public httplib::Stream {
public:
    /// Reading has had its time since `arrived`.
    PacedStream(socket_t socket, const ConnectionLimits& limits, const std::atomic<bool>& stopping,
                Clock::time_point arrived)
        : _socket(socket), _stopping(stopping), _reading(limits, arrived), _writing(limits) {}

    bool is_readable() const override { return Wait(POLLIN, _reading); }
    bool is_writable() const override { return Wait(POLLOUT, _writing); }

    ssize_t read(char* data, size_t size) override {
        const ssize_t got = Receive(data, size);
        if (got > 0) {
            _reading.Moved(static_cast<size_t>(got));
            _bytesRead += static_cast<size_t>(got);
        }
        return got;
    }
    ssize_t write(const char* data, size_t size) override {
        const ssize_t sent = Send(data, size);
        if (sent > 0) _writing.Moved(static_cast<size_t>(sent));
        return sent;
    }

    size_t BytesRead() const { return _bytesRead; }

    /// Reads and drops what comes until `BytesRead()` is `end`, the client stops or its time is up.
    void SkipTo(size_t end) {
        char discarded[16 * 1024];
        while (_bytesRead < end && read(discarded, std::min(sizeof discarded, end - _bytesRead)) > 0) {
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(getpeername, _socket, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(getsockname, _socket, ip, port); }
    socket_t socket() const override { return _socket; }

protected:
    virtual ssize_t Receive(char* data, size_t size) {
        if (!is_readable()) return -1;
        ssize_t got = 0;
        do
            got = recv(_socket, data, size, MSG_DONTWAIT);
        while (got < 0 && errno == EINTR);
        return got;
    }
    virtual ssize_t Send(const char* data, size_t size) {
        if (!is_writable()) return -1;
        ssize_t sent = 0;
        do
            sent = send(_socket, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        return sent;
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
    socket_t _socket;
    const std::atomic<bool>& _stopping;
    mutable Pace _reading;
    mutable Pace _writing;
    size_t _bytesRead = 0;
};

/// The same over TLS. The handshake counts as reading.
class PacedTlsStream final : public PacedStream {
public:
    PacedTlsStream(socket_t socket, SSL* ssl, const ConnectionLimits& limits, const std::atomic<bool>& stopping,
                   Clock::time_point arrived)
        : PacedStream(socket, limits, stopping, arrived), _ssl(ssl) {
        fcntl(socket, F_SETFL, fcntl(socket, F_GETFL) | O_NONBLOCK);
    }

    bool Handshake() {
        return Retry([this] { return SSL_accept(_ssl); }) > 0;
    }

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
    constexpr int LingerMs = 100;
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

/// The library's servers, with connections served by the paced streams above.
template <class Base>
class PacedServer final : public Base {
public:
    template <class... Arguments>
    explicit PacedServer(ConnectionLimits limits, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...), _limits(limits) {
        this->new_task_queue = [this] { return new ConnectionThreads(_limits.threads, _stopping); };
    }

private:
    /// A connection from an address that holds its share of the threads waits, without a thread, for one of them.
    bool process_and_close_socket(socket_t socket) override {
        Waiting next{socket, Clock::now()};
        const std::string address = PeerAddress(socket);
        {
            const std::lock_guard lock(_addressesMutex);
            AddressConnections& from = _addresses[address];
            if (from.serving >= ShareOfThreads()) {
                if (from.waiting.size() >= MostWaitingPerAddress) {
                    close(socket);
                    return false;
                }
                from.waiting.push_back(next);
                return true;
            }
            ++from.serving;
        }
        bool served = false;
        while (true) {
            served = ServeAndClose(next.socket, next.arrived);
            const std::lock_guard lock(_addressesMutex);
            AddressConnections& from = _addresses[address];
            if (from.waiting.empty()) {
                if (--from.serving == 0) _addresses.erase(address);
                return served;
            }
            next = from.waiting.front();
            from.waiting.pop_front();
        }
    }

    size_t ShareOfThreads() const { return std::max<size_t>(1, _limits.threads / _limits.sharesOfThreads); }

    static std::string PeerAddress(socket_t socket) {
        std::string ip;
        int port = 0;
        Address(getpeername, socket, ip, port);
        return ip;
    }

    bool ServeAndClose(socket_t socket, Clock::time_point arrived) {
        bool served = false;
        if constexpr (std::is_same_v<Base, httplib::SSLServer>) {
            SSL* ssl = SSL_new(this->ssl_context());
            if (ssl && SSL_set_fd(ssl, socket) == 1) {
                PacedTlsStream stream(socket, ssl, _limits, *_stopping, arrived);
                if (stream.Handshake()) {
                    served = Serve(stream, [ssl](httplib::Request& request) { request.ssl = ssl; });
                    SSL_shutdown(ssl);
                }
            }
            SSL_free(ssl);
        } else {
            PacedStream stream(socket, _limits, *_stopping, arrived);
            served = Serve(stream, [](httplib::Request&) {});
        }
        Close(socket);
        if (StopWhenClosed) {
            const std::function<void()> stopped = std::exchange(StopWhenClosed, {});
            this->stop();
            stopped();
        }
        return served;
    }

    /// Answers the one request of the connection. A request may be answered before its body is read, as when its
    /// sender is unknown or its declared length is too large; the rest of the body is read then, up to the length that
    /// any request may have, since a client that sends the whole body before it reads would see only a reset.
    template <class Setup>
    bool Serve(PacedStream& stream, Setup setup) {
        bool closed = false;
        size_t bodyEnd = 0;
        const bool served = this->process_request(stream, true, closed, [&](httplib::Request& request) {
            // The library reads the head a byte at a time, so what it has read is the head.
            const uint64_t length = std::strtoull(request.get_header_value("Content-Length").c_str(), nullptr, 10);
            if (length <= this->payload_max_length_) bodyEnd = stream.BytesRead() + length;
            setup(request);
        });
        stream.SkipTo(bodyEnd);
        return served;
    }

    /// Beyond these, an address's further connections are closed as they come.
    static constexpr size_t MostWaitingPerAddress = 4096;

    struct Waiting {
        socket_t socket;
        Clock::time_point arrived;
    };
    /// The connections of one client address: those on threads, and those that wait for one of them.
    struct AddressConnections {
        size_t serving = 0;
        std::deque<Waiting> waiting;
    };

    ConnectionLimits _limits;
    std::mutex _addressesMutex;
    std::unordered_map<std::string, AddressConnections> _addresses;
    std::shared_ptr<std::atomic<bool>> _stopping = std::make_shared<std::atomic<bool>>(false);
};

} // namespace

void StopAfterThisAnswer(std::function<void()> stopped) {
    StopWhenClosed = std::move(stopped);
}

std::unique_ptr<httplib::Server> MakeServer(const std::filesystem::path& certificate,
                                            const std::filesystem::path& privateKey, ConnectionLimits limits) {
    if (certificate.empty()) return std::make_unique<PacedServer<httplib::Server>>(limits);
    auto server = std::make_unique<PacedServer<httplib::SSLServer>>(limits, certificate.c_str(), privateKey.c_str());
    if (!server->is_valid()) throw std::runtime_error("Cannot use the certificate and its key");
    return server;
}

} // namespace Server
