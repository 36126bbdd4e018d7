/*
 * Plays a relay that speaks out of turn against a RealtimeClient, over a TCP link on loopback.
 * Client and relay share the test's thread, so neither moves unless Pump runs them in turn. SignIn
 * brings the client to the master by connecting, sending a challenge and then a welcome, with a
 * Pump between the steps. The test then sends a frame nobody asked for and checks through Heard
 * that the listener was not told of it.
 */
#include "engine/net/realtime/RealtimeClient.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <thread>

namespace Engine {
namespace {

// Lobby and room share one counter, since the test only needs to know that neither was joined.
struct Heard final : RealtimeListener {
    void OnConnectedToMaster(const std::string&) override { ++welcomes; }
    void OnLobbyJoined() override { ++joins; }
    void OnJoinedRoom(bool) override { ++joins; }
    int welcomes = 0;
    int joins = 0;
};

/// A relay on loopback over TCP that says what a test tells it, when it tells it, as a broken or hostile one would.
class ScriptedRelay {
public:
    ScriptedRelay() : _listener(ListenStream("127.0.0.1", 0)) {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        getsockname(_listener.Get(), reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }

    /// Runs the client until the relay has accepted it, or until `until` holds.
    void Pump(RealtimeClient& client, const std::function<bool()>& until) {
        // At most 2000 turns of a millisecond or more. Running out of them is not reported, so
        // callers check the state themselves afterwards.
        for (int i = 0; i < 2000 && !until(); ++i) {
            client.Service();
            // An empty descriptor means that nobody has connected yet. Once there is a link, no
            // further connection is accepted.
            if (!_link)
                if (FileDescriptor socket = AcceptStream(_listener))
                    _link = StreamLink::Accept(std::move(socket), nullptr);
            // Takes everything that is waiting, but counts messages only, so that a change of the
            // connection does not pass for one.
            if (_link)
                while (const auto event = _link->Next())
                    if (event->kind == EnetEvent::Kind::Received) ++heard;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Needs a link, so Pump must have run until Accepted() holds.
    void Say(const RealtimeWriter& frame) { _link->Send(ReliableChannel, frame.Data()); }
    bool Accepted() const { return _link != nullptr; }

    int port = 0;
    int heard = 0;

private:
    FileDescriptor _listener;
    std::unique_ptr<StreamLink> _link;
};

RealtimeWriter Welcome() {
    RealtimeWriter welcome = StartFrame(RealtimeFrame::Welcome);
    welcome.Text("user");
    welcome.Text("eu");
    return welcome;
}

// The fields carry no names on the wire, so their order here is part of the format.
RealtimeWriter Joined() {
    RealtimeWriter joined = StartFrame(RealtimeFrame::Joined);
    joined.Bool(false);
    joined.Text("elsewhere");
    joined.I32(1);
    joined.I32(1);
    joined.I32(4);
    joined.Bool(true);
    joined.Bool(true);
    joined.Properties({});
    joined.Count(0);
    return joined;
}

RealtimeWriter LobbyJoined() {
    RealtimeWriter joined = StartFrame(RealtimeFrame::LobbyJoined);
    joined.Text("");
    return joined;
}

/// Signs in, through the relay's challenge, to the master.
void SignIn(ScriptedRelay& relay, RealtimeClient& client, Heard& heard) {
    ASSERT_TRUE(
        client.Connect("127.0.0.1", relay.port, {.appId = "app", .appVersion = "1", .region = "eu"}, {.stream = true}));
    // Both conditions matter: the relay needs its link before it can say anything, and the client
    // must have begun to sign in.
    relay.Pump(client, [&] { return relay.Accepted() && client.GetState() == RealtimeClient::State::SigningIn; });
    RealtimeWriter challenge = StartFrame(RealtimeFrame::Challenge);
    challenge.Blob(Bytes(RealtimeChallengeBytes, 7));
    relay.Say(challenge);
    // The welcome waits until the client has sent something, whose content is not checked.
    relay.Pump(client, [&] { return relay.heard > 0; });
    relay.Say(Welcome());
    relay.Pump(client, [&] { return heard.welcomes > 0; });
    // ASSERT_TRUE and ASSERT_EQ return from the function they stand in, which is why SignIn has to
    // return void.
    ASSERT_EQ(client.GetState(), RealtimeClient::State::OnMaster);
}

/// The relay answers requests: what answers none the game sent is a relay not to be trusted, and the link ends.
TEST(RealtimeClient, AnAnswerToARequestNotMadeEndsTheLinkAndIsNotActedOn) {
    const std::pair<const char*, RealtimeWriter> unasked[] = {
        {"a room never asked to enter", Joined()},
        {"a second welcome", Welcome()},
        {"a lobby never asked to join", LobbyJoined()},
    };
    for (const auto& [what, frame] : unasked) {
        // Each frame gets a fresh relay and client, because the one before has ended its link.
        ScriptedRelay relay;
        // Declared before the client, which refers to it, so that it is destroyed after the
        // client.
        Heard heard;
        RealtimeClient client(heard);
        SignIn(relay, client, heard);
        relay.Say(frame);
        relay.Pump(client, [&] { return client.GetState() == RealtimeClient::State::Disconnected; });
        EXPECT_EQ(client.GetState(), RealtimeClient::State::Disconnected) << what;
        EXPECT_FALSE(client.Room()) << what;
        // The one welcome is that of SignIn: a second must end the link without reaching the
        // listener.
        EXPECT_EQ(std::pair(heard.joins, heard.welcomes), std::pair(0, 1)) << what;
        EXPECT_TRUE(client.DisconnectCause().starts_with("ProtocolError")) << what << ": " << client.DisconnectCause();
    }
}

} // namespace
} // namespace Engine
