/*
 * Sends one datagram and waits for one in reply, without blocking a frame on a real clock. Ask
 * connects a socket and runs a Question on it: the first Poll sends, and each looks for the reply.
 * System errors leave Ask as exceptions, while a time-out gives an empty optional.
 */
#include "engine/net/Udp.h"

#include "engine/net/Exchange.h"
#include "engine/net/UdpSocket.h"
#include "engine/net/Url.h"

#include <poll.h>
#include <sys/socket.h>

#include <system_error>

namespace Engine::Udp {
namespace {

using Datagram = std::vector<uint8_t>;

// A UDP length field has 16 bits, so no datagram is cut off by this buffer.
constexpr size_t MaxDatagramBytes = 65'536;

[[noreturn]] void Fail(int reason) {
    throw std::system_error(reason, std::generic_category());
}

class Question final : public Exchange {
public:
    Question(FileDescriptor socket, Datagram request) : _socket(std::move(socket)), _request(std::move(request)) {}

    const Datagram& Reply() const { return _reply; }

private:
    bool Poll(std::chrono::milliseconds wait) override {
        if (!std::exchange(_sent, true) && send(_socket.Get(), _request.data(), _request.size(), MSG_DONTWAIT) < 0)
            Fail(errno);

        pollfd readable{_socket.Get(), POLLIN, 0};
        // A wait of 0 only looks. An interrupted wait counts as no reply yet and is tried again at
        // the next poll.
        if (poll(&readable, 1, static_cast<int>(wait.count())) <= 0) return false;
        _reply.resize(MaxDatagramBytes);
        const ssize_t size = recv(_socket.Get(), _reply.data(), _reply.size(), MSG_DONTWAIT);
        // When the peer's machine reports a closed port, the socket becomes readable and recv
        // fails, so the caller hears of it before the time-out.
        if (size < 0) Fail(errno);
        _reply.resize(static_cast<size_t>(size));
        return true;
    }

    FileDescriptor _socket;
    Datagram _request;
    Datagram _reply;
    bool _sent = false;
};

} // namespace

Task<std::optional<Datagram>> Ask(std::string address, int port, Datagram request, double timeoutSeconds,
                                  CancellationToken ct) {
    Question question(UdpSocket::Connect(address, port), std::move(request));
    const Exchange::End end = co_await question.Run(IsLoopbackHost(address), timeoutSeconds, ct);
    if (end == Exchange::End::Offline) Fail(ENETUNREACH);
    if (end == Exchange::End::TimedOut) co_return std::nullopt;
    co_return question.Reply();
}

} // namespace Engine::Udp
