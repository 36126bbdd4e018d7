/*
 * Exercises the HTTP, DNS and UDP calls over real loopback sockets, with failures set on a test
 * server or through Network::Conditions. A test either awaits a task or runs frames itself when it
 * has to act while a request is pending. HTTP failures are read from the error text of the
 * response, while a UDP question asked offline throws. Time-outs are counted on the runtime's
 * clock, not on the wall clock.
 */
#include "engine/net/Dns.h"
#include "engine/net/Http.h"
#include "engine/net/Udp.h"
#include "engine/net/UdpSocket.h"
#include "tests/support/ServerTest.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

namespace Engine {
namespace {

using namespace std::chrono_literals;
using Kind = Server::Fault::Kind;

class NetworkTest : public ServerTest {
protected:
    // The 3 is the time-out in seconds, which the test of failures measures.
    Task<HttpResponse> Probe(CancellationToken ct = {}) { return Http::Get(server.Url() + "/generate_204", 3, ct); }
};

TEST_F(NetworkTest, TheVirtualClockStandsStillWhileLoopbackAnswers) {
    server.SetFault({.kind = Kind::Slow, .delay = 50ms});
    // The answer comes 50 ms late, yet one frame must finish the request, and the date in the
    // answer must still be the clock's present time.
    const auto probe = Probe();
    runtime.RunFrame();
    ASSERT_TRUE(probe.IsDone());
    EXPECT_EQ(probe.Result().status, 204);
    EXPECT_EQ(probe.Result().Header("Date"), DateTime::UtcNow().ToString("r"));
}

TEST_F(NetworkTest, EveryFailureEndsInAnErrorText) {
    server.SetFault({.kind = Kind::Down, .status = 429});
    EXPECT_EQ(Await(Probe()).error, "HTTP/1.1 429");

    server.SetFault({.kind = Kind::CutOff});
    EXPECT_TRUE(Await(Probe()).IsConnectionError());

    server.SetFault({.kind = Kind::Garbage});
    EXPECT_EQ(Await(Http::Send({.url = server.Url(), .maxResponseBytes = 4})).error, "The answer is too large");

    // The temporary server is gone by the end of this statement, so the URL names a port where
    // nothing listens any more.
    const std::string closed = Server::Backend({}).Url();
    EXPECT_EQ(Await(Http::Get(closed, 3)).error, HttpResponse::ConnectError);

    server.SetFault({.kind = Kind::Slow});
    Network::Conditions().patience = 10ms;
    // The whole time-out has to pass on the runtime's clock, to within 0.05 seconds.
    const double start = runtime.Clock().Seconds();
    EXPECT_EQ(Await(Probe()).error, HttpResponse::TimeoutError);
    EXPECT_NEAR(runtime.Clock().Seconds() - start, 3, 0.05);
}

TEST_F(NetworkTest, CancellationAndShutdownAbortAHangingRequest) {
    server.SetFault({.kind = Kind::Slow});
    Network::Conditions().patience = 10ms;
    CancellationSource source;
    const auto cancelled = Probe(source.Token());
    const auto abandoned = Probe();
    // This frame leaves both requests pending, and the one after the cancel is where the cancelled
    // task must end.
    runtime.RunFrame();
    source.Cancel();
    runtime.RunFrame();
    EXPECT_EQ(cancelled.Status(), TaskStatus::Cancelled);
    // Left pending on purpose, so that the fixture is torn down with a request still in flight.
    EXPECT_FALSE(abandoned.IsDone());
}

TEST_F(NetworkTest, RequestsToOneHostGoOverOneConnection) {
    // A host that takes a single connection and answers every request on it.
    const int listening = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {.s_addr = htonl(INADDR_LOOPBACK)}};
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 4), 0);
    getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length);
    std::jthread host([listening] {
        const int connection = accept(listening, nullptr, nullptr);
        // With the listening socket closed, a client that opened a second connection would be
        // refused, and its request would fail.
        close(listening);
        std::string read;
        char chunk[4096];
        pollfd watched{.fd = connection, .events = POLLIN, .revents = 0};
        // The wait is bounded because the jthread joins when the test ends, and a connection kept
        // open would otherwise hold it for good.
        while (poll(&watched, 1, 3000) > 0) {
            const ssize_t got = recv(connection, chunk, sizeof chunk, 0);
            if (got <= 0) break;
            read.append(chunk, static_cast<size_t>(got));
            // A blank line ends a request, as a GET has no body. Bytes stay in `read` between
            // receives, so a request split over two chunks is answered once it is whole, and two
            // in one chunk get two answers.
            for (size_t end = 0; (end = read.find("\r\n\r\n")) != std::string::npos; read.erase(0, end + 4))
                send(connection, "HTTP/1.1 204 No Content\r\n\r\n", 27, MSG_NOSIGNAL);
        }
        close(connection);
    });
    const std::string url = fmt::format("http://127.0.0.1:{}/generate_204", ntohs(address.sin_port));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Await(Http::Get(url, 3)).status, 204) << i;
}

TEST_F(NetworkTest, PlainHttpIsForLoopbackOnly) {
    // In the second URL the loopback address is only the user name, and in the third only the
    // start of a longer host name, so the decision must rest on the parsed host.
    for (const char* url : {"http://example.invalid/", "http://127.0.0.1@example.invalid/",
                            "http://127.0.0.1.example.invalid/", "file:///etc/passwd"})
        EXPECT_EQ(Await(Http::Get(url, 3)).error, "Insecure connection not allowed") << url;
    // A line break inside the value would begin another header, C, on the wire.
    EXPECT_EQ(Await(Http::Send({.url = server.Url(), .headers = {{"A", "b\r\nC: d"}}})).error, "Malformed header");
}

TEST_F(NetworkTest, TheSwitchTakesEverythingOffline) {
    EXPECT_TRUE(Network::IsReachable());
    EXPECT_EQ(Await(Dns::Resolve("localhost", 3)).at(0), "127.0.0.1");

    Network::Conditions().connected = false;
    EXPECT_EQ(Network::Reachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Await(Probe()).error, HttpResponse::DnsError);
    EXPECT_TRUE(Await(Dns::Resolve("localhost", 3)).empty());
    EXPECT_THROW(Await(Udp::Ask("127.0.0.1", server.Port(), {1}, 3)), std::system_error);
}

TEST_F(NetworkTest, ADatagramFromAStrangerIsNoAnswer) {
    Network::Conditions().patience = 10ms;
    const FileDescriptor peer = UdpSocket::Bind("127.0.0.1", 0);
    const auto question = Udp::Ask("127.0.0.1", UdpSocket::LocalPort(peer), {1}, 3);
    runtime.RunFrame();

    sockaddr asker{};
    socklen_t size = sizeof asker;
    char byte = 0;
    // Receiving the question shows that it was sent and gives the address to answer to.
    ASSERT_EQ(recvfrom(peer.Get(), &byte, 1, 0, &asker, &size), 1);
    sendto(UdpSocket::Bind("127.0.0.1", 0).Get(), "S", 1, 0, &asker, size);
    // Gives the stranger's byte time to arrive first, well within the 3 seconds, so that a
    // question that took any sender's answer would end with S.
    runtime.RunFor(0.5);
    sendto(peer.Get(), "P", 1, 0, &asker, size);
    EXPECT_EQ(Await(question), std::vector<uint8_t>{'P'});
}

} // namespace
} // namespace Engine
