#include "engine/net/realtime/EnetHost.h"

#include "engine/net/realtime/RealtimeWire.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct End {
    EnetHost host;
    std::optional<EnetPeerId> peer;
    std::vector<EnetEvent::Kind> events;
    std::vector<Bytes> received;

    void Service() {
        while (std::optional<EnetEvent> event = host.Service(0)) {
            if (event->kind == EnetEvent::Kind::Connected) peer = event->peer;
            if (event->kind == EnetEvent::Kind::Received) received.push_back(event->data);
            events.push_back(event->kind);
        }
    }
    bool Connected() const { return std::ranges::find(events, EnetEvent::Kind::Connected) != events.end(); }
    bool Dropped() const { return std::ranges::find(events, EnetEvent::Kind::Disconnected) != events.end(); }
};

/// Services the ends that are awake for that long.
void Serve(std::initializer_list<End*> ends, Clock::duration length) {
    for (const Clock::time_point until = Clock::now() + length; Clock::now() < until;) {
        for (End* end : ends)
            end->Service();
        std::this_thread::sleep_for(2ms);
    }
}

/// Services the ends until `done` holds, for ten seconds at most: a loaded machine may take its time to run them.
bool ServeUntil(std::initializer_list<End*> ends, const std::function<bool()>& done) {
    for (const Clock::time_point until = Clock::now() + 10s; !done() && Clock::now() < until;) {
        for (End* end : ends)
            end->Service();
        std::this_thread::sleep_for(2ms);
    }
    return done();
}

// The time-out of a link is short here, so that a second of standing still outlasts it. A reliable message is on
// its way, unanswered, as the ends stop.
TEST(EnetHost, AStandstillOfBothEndsCostsNoLinkAndOneEndGivenUpFindsOutAtOnce) {
    for (const bool together : {true, false}) {
        SCOPED_TRACE(together ? "both ends stand still" : "the client stands still alone");
        End server{EnetHost::Listen("127.0.0.1", 0, 4)};
        End client{EnetHost::Client()};
        client.peer = client.host.Connect("127.0.0.1", server.host.Port());
        ASSERT_TRUE(ServeUntil({&server, &client}, [&] { return server.peer && client.Connected(); }));
        server.host.SetTimeout(*server.peer, 300, 300);
        client.host.SetTimeout(*client.peer, 300, 300);

        client.host.Send(*client.peer, ReliableChannel, Bytes{1, 2, 3}, true);
        client.host.Flush();
        if (together)
            std::this_thread::sleep_for(1500ms);
        else
            Serve({&server}, 1500ms);
        EXPECT_EQ(server.Dropped(), !together) << "a server that went on gives the silent client up";

        Serve({&server, &client}, together ? 1s : 4s);
        if (together) {
            EXPECT_FALSE(client.Dropped());
            EXPECT_FALSE(server.Dropped());
            EXPECT_EQ(server.received, std::vector<Bytes>{Bytes({1, 2, 3})}) << "what was on its way arrives";
        } else {
            EXPECT_TRUE(client.Dropped()) << "within the grace after the standstill, not a whole time-out on";
        }
    }
}

// A peer that leaves a reliable message unanswered for its whole time-out is given up as the time-out passes, not at
// the library's next resend to it, which may come nearly as long again later: so a relay's room whose master's game
// was killed goes after a minute.
TEST(EnetHost, APeerSilentForItsTimeOutIsGivenUpAsItPasses) {
    End server{EnetHost::Listen("127.0.0.1", 0, 4)};
    End client{EnetHost::Client()};
    client.peer = client.host.Connect("127.0.0.1", server.host.Port());
    ASSERT_TRUE(ServeUntil({&server, &client}, [&] { return server.peer && client.Connected(); }));
    Serve({&server, &client}, 500ms); // a few round trips, as on a link in use
    constexpr auto TimeOut = 3s;
    server.host.SetTimeout(*server.peer, 3000, 3000);
    // The client is no longer serviced, as a game that was killed: what the server sends goes unanswered.
    server.host.Send(*server.peer, ReliableChannel, Bytes{1, 2, 3}, true);
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(ServeUntil({&server}, [&] { return server.Dropped(); }));
    const Clock::duration taken = Clock::now() - start;
    EXPECT_GE(taken, TimeOut - 200ms);
    EXPECT_LT(taken, TimeOut + 400ms) << "given up " << std::chrono::duration<double>(taken - TimeOut).count()
                                      << " s late";
}

// A port that another program holds is refused with the reason, so that whoever starts the server knows what to mend.
TEST(EnetHost, APortAlreadyTakenIsRefusedWithItsReason) {
    const EnetHost taken = EnetHost::Listen("127.0.0.1", 0, 1);
    try {
        EnetHost::Listen("127.0.0.1", taken.Port(), 1);
        ADD_FAILURE() << "two hosts listen on one port";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(),
                  "Cannot listen for races on 127.0.0.1:" + std::to_string(taken.Port()) + ": Address already in use");
    }
}

TEST(EnetHost, DroppingEveryPeerTellsThemAtOnce) {
    End server{EnetHost::Listen("127.0.0.1", 0, 4)};
    End client{EnetHost::Client()};
    client.peer = client.host.Connect("127.0.0.1", server.host.Port());
    ASSERT_TRUE(ServeUntil({&server, &client}, [&] { return server.peer && client.Connected(); }));
    server.host.DropAll();
    Serve({&client}, 300ms);
    EXPECT_TRUE(client.Dropped());
}

} // namespace
} // namespace Engine
