/*
 * Drives room clients against a relay running in the test process and checks rooms, listings,
 * messages, master hand-over, clocks and errors by what each client reports. A test begins an
 * operation, then steps its racers through `Run`, `Frame` or `FramesUntil`; each frame moves the
 * racers' fake clocks, ticks their clients and sleeps briefly in real time so that the relay's
 * answers can arrive. Callbacks turn reports into plain text lines in a racer's `heard` list,
 * where the assertions look for them. The forged-clock and real-clock tests drive extra clients by
 * hand, and the last three tests need no relay.
 */
#include "game/race/network/PhotonRoomClient.h"

#include "engine/net/realtime/RealtimeWire.h"
#include "game/race/network/ServerTime.h"
#include "server/relay/Relay.h"
#include "tests/support/EngineTest.h"

#include <chrono>
#include <limits>
#include <thread>

namespace Vostrelin {
namespace {

using namespace Engine;
using namespace std::chrono_literals;

/// Room clients against a real relay on loopback, each on a clock of its own that the test moves.
class PhotonRoomClientTest : public EngineTest {
protected:
    // The client's callbacks hold a reference to their Racer, so it must not move in memory.
    // `client` is declared last and is therefore destroyed first, while the clock and the list it
    // may still use exist.
    struct Racer {
        int64_t clockMs;
        // Reports in order of arrival: log lines as they are, warnings after "warning: ", new
        // members as "peer" and an id, messages as "message", the sender's id and the payload
        // size.
        std::vector<std::string> heard;
        std::unique_ptr<PhotonRoomClient> client;
    };

    // The returned reference stays good when more racers are added, because the vector holds
    // pointers and growing it moves only those. An empty `userId` gives a client whose requests
    // end with "Not signed in".
    Racer& Add(const std::string& userId, int64_t clockMs = 1'000'000) {
        auto& racer = *racers.emplace_back(std::make_unique<Racer>());
        racer.clockMs = clockMs;
        racer.client = std::make_unique<PhotonRoomClient>(
            "app", "vavuv4", "eu", userId, RelayAddress{.port = relay.Port()},
            [&racer](const std::string& line) { racer.heard.push_back(line); },
            [&racer](const std::string& line) { racer.heard.push_back("warning: " + line); },
            [&racer] { return racer.clockMs; });
        racer.client->SetAnonymous(userId);
        racer.client->PeerConnected.Subscribe(&racer,
                                              [&racer](const std::string& id) { racer.heard.push_back("peer " + id); });
        // Only the size of a payload is kept, so messages from one sender can be told apart only
        // if a test gives them different lengths.
        racer.client->Message.Subscribe(&racer, [&racer](const std::string& id, const Bytes& payload) {
            racer.heard.push_back(fmt::format("message {} {}", id, payload.size()));
        });
        return racer;
    }

    /// Ticks every client, each frame moving their clocks by `stepMs`, until the operation is done.
    void Run(const std::shared_ptr<PhotonOperation>& operation, int64_t stepMs = 1) {
        // The deadline is in real time, since the fake clocks move by whatever step the test
        // picks. A failed ASSERT_LT returns from `Run` alone: the failure is recorded, but the
        // calling test goes on with an unfinished operation.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!operation->IsDone()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the operation never ended";
            Frame(stepMs);
        }
    }
    void Frame(int64_t stepMs = 1) {
        // A racer's clock moves just before its own tick, so a racer added earlier ticks while the
        // later clocks are still one step behind.
        for (auto& racer : racers) {
            racer->clockMs += stepMs;
            racer->client->Tick();
        }
        // The sleep lasts at least a millisecond, so with the default step fake time does not run
        // ahead of real time.
        std::this_thread::sleep_for(1ms);
    }
    /// Ticks every client until `done` holds, which is true, or ten seconds have gone by, which is false: what the
    /// relay sends takes as long as a loaded machine gives it.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < deadline)
            Frame();
        // Asked once more, so that a condition met by the very last frame counts even though the
        // deadline has passed.
        return done();
    }
    // Matches whole lines: "message x 1" is not found in "message x 12".
    static bool Heard(const Racer& racer, std::string_view line) {
        return std::ranges::find(racer.heard, line) != racer.heard.end();
    }

    // Serves the one app id and version that the clients here pass. Declared before `racers`, it
    // is destroyed after them, so the clients still have their relay when they close.
    Server::Relay relay{{.apps = {{"app", {"vavuv4"}}}}};
    std::vector<std::unique_ptr<Racer>> racers;
};

TEST_F(PhotonRoomClientTest, AJoinerListsTheRoomEntersAfterTheClockAndTrustsOnlyTheMasterForBots) {
    // The two clocks start 4,000,000 ms apart, so the agreement within 20 ms checked further down
    // can only come from a correction.
    Racer& host = Add("host", 5'000'000);
    Racer& guest = Add("guest", 1'000'000);
    const std::string hostId = RealtimeAnonymousId("host"), guestId = RealtimeAnonymousId("guest");
    const auto created =
        host.client->BeginCreateRoom({.Name = " <b>Pig Pen</b> ", .Capacity = 4, .City = 3, .Mode = "q"}, "Host");
    Run(created);
    // The streamed message is evaluated only when the assertion fails, so the error is
    // dereferenced only when there is one.
    ASSERT_FALSE(created->Error()) << *created->Error();
    EXPECT_TRUE(host.client->IsMasterClient());
    EXPECT_TRUE(host.client->CreatedRoom());
    EXPECT_EQ(host.client->Status(), "In the room (master client)");

    Run(guest.client->BeginListRooms());
    const std::vector<RoomListing> rooms = guest.client->ReadRooms();
    ASSERT_EQ(rooms.size(), 1u);
    // The outer blanks and the bracket characters go, while the letters and the slash between them
    // stay.
    EXPECT_EQ(rooms[0].Name, "bPig Pen/b") << "no angle brackets reach a listed name";
    EXPECT_EQ(rooms[0].City, 3);
    EXPECT_EQ(rooms[0].Mode, "q");
    EXPECT_TRUE(rooms[0].CanJoin());

    const auto joined = guest.client->BeginJoinRoom(rooms[0].RoomId, "Guest");
    Run(joined);
    ASSERT_FALSE(joined->Error()) << *joined->Error();
    EXPECT_EQ(guest.client->MasterId(), hostId);
    EXPECT_EQ(guest.client->Status(), "In the room");
    // Later frames move both clocks by the same step, so the difference measured at the join does
    // not grow with the number of frames.
    EXPECT_NEAR(static_cast<double>(guest.client->NowMs()), static_cast<double>(host.client->NowMs()), 20)
        << "the guest's clock follows the master's";
    // The guest's join can finish before the host has read of it. The host has to know the guest
    // as a member before it tries to speak in the guest's name below.
    ASSERT_TRUE(FramesUntil([&] { return Heard(host, "peer " + guestId); })) << "the host never heard of the guest";

    // The lengths identify the messages: three bytes for the host's own, one for those sent in
    // another's name and for the unreliable one, four for the closing pair.
    host.client->Send({1, 2, 3}, true);
    host.client->SendAs("bot-7", {4}, true);
    host.client->SendAs(guestId, {5}, true);  // a real member cannot be spoken for
    guest.client->SendAs("bot-8", {6}, true); // only the master speaks for bots
    guest.client->Send({7}, false);
    // Each then sends a last reliable message, of four bytes: once it has come, so has what was sent reliably before
    // it. The guest's unreliable one is waited for on its own.
    host.client->Send({8, 8, 8, 8}, true);
    guest.client->Send({9, 9, 9, 9}, true);
    // The result is not checked here; if the wait runs out, the expectations below show which
    // message is missing.
    FramesUntil([&] {
        return Heard(guest, fmt::format("message {} 4", hostId)) && Heard(host, fmt::format("message {} 4", guestId)) &&
               Heard(host, fmt::format("message {} 1", guestId));
    });
    EXPECT_TRUE(Heard(guest, fmt::format("message {} 4", hostId)));
    EXPECT_TRUE(Heard(host, fmt::format("message {} 4", guestId)));
    EXPECT_TRUE(Heard(guest, fmt::format("message {} 3", hostId)));
    EXPECT_TRUE(Heard(guest, "message bot-7 1"));
    // The two checks for absence mean something only after the wait, because before it a forbidden
    // message could simply still be on its way. This line would be the host's {5} arriving under
    // the guest's own id.
    EXPECT_FALSE(Heard(guest, fmt::format("message {} 1", guestId)));
    EXPECT_FALSE(Heard(host, "message bot-8 1"));
    EXPECT_TRUE(Heard(host, fmt::format("message {} 1", guestId)));

    const auto closed = host.client->BeginCloseRoom();
    Run(closed);
    // The order counts too: the master comes first, then the member who joined later.
    EXPECT_EQ(host.client->MembersAtClose(), (std::vector<std::string>{hostId, guestId}));
    EXPECT_FALSE(host.client->IsRoomOpen());
}

// A hand-over goes out at once, and what has arrived meanwhile waits for the next frame's reports.
TEST_F(PhotonRoomClientTest, AHandOverIsSentAtOnceWithoutReportingWhatArrived) {
    Racer& host = Add("host");
    Racer& guest = Add("guest");
    const std::string guestId = RealtimeAnonymousId("guest");
    // The room id is given here, so the guest can join by it without listing rooms first.
    Run(host.client->BeginCreateRoom({.Capacity = 4, .RoomId = "hand"}, "Host"));
    Run(guest.client->BeginJoinRoom("hand", "Guest"));
    ASSERT_TRUE(FramesUntil([&] { return Heard(host, "peer " + guestId); })) << "the host never heard of the guest";
    guest.client->Send({7}, true);
    // Ticks the guest alone. A `Frame` would tick the host as well, and the message would be
    // reported before the hand-over.
    guest.client->Tick();
    std::this_thread::sleep_for(100ms); // the message waits at the host
    // An id that belongs to no member is refused with false, and the refusal does not stop the
    // valid hand-over that follows.
    EXPECT_FALSE(host.client->HandOverMaster("nobody"));
    ASSERT_TRUE(host.client->HandOverMaster(guestId));
    // No host tick lies between the hand-over and this check, so a line found here could only have
    // been written by the hand-over itself.
    EXPECT_FALSE(Heard(host, fmt::format("message {} 1", guestId))) << "reported from inside the hand-over";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Each side learns of the new master from the server on its own frame: wait for both.
    while ((!guest.client->IsMasterClient() || host.client->IsMasterClient()) &&
           std::chrono::steady_clock::now() < deadline)
        Frame();
    EXPECT_TRUE(guest.client->IsMasterClient());
    EXPECT_FALSE(host.client->IsMasterClient());
    // The message was held back, not lost: the frames of the loop above report it.
    EXPECT_TRUE(Heard(host, fmt::format("message {} 1", guestId)));
}

/// A room's master that answers every ping with pongs whose times are the ends of the 64-bit range.
struct ForgingMaster : RealtimeListener {
    RealtimeClient client{*this};

    // Builds the 16 bytes of a pong: the echoed send time, then the master's time, each with its
    // lowest byte first. The cast to unsigned keeps the bit pattern of negative values, so the
    // lowest int64 becomes seven zero bytes and then 0x80.
    static Bytes Pong(int64_t sent, int64_t server) {
        Bytes bytes;
        for (const int64_t value : {sent, server})
            for (int shift = 0; shift < 64; shift += 8)
                bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(value) >> shift));
        return bytes;
    }
    // Reads the send time from the first eight bytes of a ping, lowest byte first, and answers
    // that sender alone. Other events, other content types and shorter payloads are ignored, which
    // keeps the loop inside the array.
    void OnEvent(uint8_t code, int32_t sender, const RealtimeValue& content) override {
        const Bytes* ping = content.Get<Bytes>();
        if (code != PhotonRoomClient::ClockPingEvent || !ping || ping->size() < 8) return;
        int64_t sent = 0;
        for (size_t i = 0; i < 8; ++i)
            sent |= static_cast<int64_t>(uint64_t{(*ping)[i]} << (8 * i));
        constexpr int64_t lowest = std::numeric_limits<int64_t>::min(), highest = std::numeric_limits<int64_t>::max();
        // With the guest's clock near 1,000,000, the first pair gives a round trip too long for 64
        // bits. The next two echo the true send time but carry the ends of the range as the
        // master's time; lowest minus 1,000,000 does not fit either. The last echoes a time far in
        // the future, so its round trip is negative.
        for (const auto& [echo, server] : {std::pair{lowest, int64_t{0}}, std::pair{sent, highest},
                                           std::pair{sent, lowest}, std::pair{highest, highest}})
            client.RaiseEvent(PhotonRoomClient::ClockPongEvent, Pong(echo, server), RealtimeReceivers::Listed, false,
                              {sender});
    }
};

// Pongs whose round trip or offset does not fit are no samples: the member enters on its own clock, which stays sound.
TEST_F(PhotonRoomClientTest, AMasterForgingItsClockCannotBreakAMembersClock) {
    ForgingMaster master;
    ASSERT_TRUE(master.client.Connect("127.0.0.1", relay.Port(),
                                      {.appId = "app", .appVersion = "vavuv4", .region = "eu", .userId = "forger"}));
    // The forging master is not among `racers`, so `Frame` does not reach it and it has to be
    // serviced here. Each pass moves the guest's clock 10 ms for at least 1 ms of sleep, so a wait
    // timed by that clock ends up to ten times sooner.
    const auto until = [&](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            master.client.Service();
            Frame(10);
        }
        return done();
    };
    // `Connect` has only started the connection. The room is created once the master server is
    // reached, and the guest is added once the room exists.
    ASSERT_TRUE(until([&] { return master.client.GetState() == RealtimeClient::State::OnMaster; }));
    ASSERT_TRUE(master.client.CreateRoom({.roomId = "forged", .maxPlayers = 4}));
    ASSERT_TRUE(until([&] { return master.client.InRoom(); }));

    Racer& guest = Add("guest");
    const auto joined = guest.client->BeginJoinRoom("forged", "Guest");
    // `Run` would not do here: it never services the master, so the guest's pings would go
    // unanswered instead of being answered with forged times.
    ASSERT_TRUE(until([&] { return joined->IsDone(); }));
    EXPECT_FALSE(joined->Error());
    EXPECT_TRUE(Heard(guest, "warning: The room's clock did not answer; this device's own clock is used"));
    // Equality, not nearness: none of the forged pongs has left even a small offset behind.
    EXPECT_EQ(guest.client->NowMs(), guest.client->LocalMs());
}

TEST_F(PhotonRoomClientTest, ListingsAndEntriesEndAsTheirClocksSay) {
    Racer& alone = Add("alone");
    const auto listing = alone.client->BeginListRooms();
    // An empty result is not a failure: with no rooms on the relay the listing ends without an
    // error and reads as an empty list.
    Run(listing, 2);
    EXPECT_FALSE(listing->Error());
    EXPECT_TRUE(alone.client->ReadRooms().empty());

    const auto missing = alone.client->BeginJoinRoom("nowhere", "Alone");
    Run(missing);
    EXPECT_EQ(missing->Error(), "The room no longer exists");

    Racer& anonymousless = Add("");
    const auto refused = anonymousless.client->BeginCreateRoom({}, "Nobody");
    Run(refused);
    EXPECT_EQ(refused->Error(), "Not signed in");

    // A client carries one such request at a time. The second ends the first at once, before any
    // frame has run, and the room that opens is the second one's.
    const auto first = alone.client->BeginCreateRoom({.RoomId = "1234"}, "Alone");
    const auto second = alone.client->BeginCreateRoom({.RoomId = "5678"}, "Alone");
    EXPECT_EQ(first->Error(), "Replaced by another request");
    Run(second);
    EXPECT_EQ(alone.client->RoomId(), "5678");
    Run(alone.client->BeginLeaveRoom());
    EXPECT_FALSE(alone.client->IsInRoom());
    EXPECT_EQ(alone.client->Status(), "Connected (eu, udp)") << "back on the master server, with the room left";
}

TEST_F(PhotonRoomClientTest, AQuickMatchJoinsAWaitingRoomOfItsModeOrOpensOne) {
    Racer& first = Add("first");
    Racer& second = Add("second");
    const RoomOptions quick{.Capacity = 4, .Mode = "q", .Lobby = "quick"};
    // With no room waiting, the first racer opens one. This has to finish before the second racer
    // starts, or there would be no room for it to find.
    Run(first.client->BeginQuickMatch(quick, "First"));
    EXPECT_TRUE(first.client->CreatedRoom());
    Run(second.client->BeginQuickMatch(quick, "Second"));
    EXPECT_FALSE(second.client->CreatedRoom());
    EXPECT_EQ(second.client->RoomId(), first.client->RoomId());
}

// The report of a connection tells the protocol it was started over, even when the wish changed on the way.
TEST_F(PhotonRoomClientTest, TheConnectionReportTellsTheProtocolTheConnectionStartedOver) {
    Racer& racer = Add("racer");
    std::optional<ConnectionReport> report;
    racer.client->Connected.Subscribe(&racer, [&report](const ConnectionReport& r) { report = r; });
    const auto listing = racer.client->BeginListRooms();
    // Set after the request has begun but before the first tick. The report still says that web
    // sockets were not requested, so the choice was already fixed when the request began.
    racer.client->UseWebSockets = true;
    Run(listing, 2);
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->RequestedWebSockets);
    EXPECT_FALSE(report->UsedWebSockets);
    EXPECT_FALSE(report->FellBack());
    EXPECT_TRUE(racer.client->Status().starts_with("Connected (")) << racer.client->Status();
}

// A client closed while its request is still connecting tells the request that the connection was closed.
TEST_F(PhotonRoomClientTest, ARequestOfAClosedClientHearsThatTheConnectionWasClosed) {
    Racer& racer = Add("racer");
    const auto create = racer.client->BeginCreateRoom({.RoomId = "1234"}, "Racer");
    // One tick gets the client as far as connecting; the assertion makes sure that the request is
    // still pending when the client goes.
    racer.client->Tick();
    ASSERT_FALSE(create->IsDone());
    EXPECT_EQ(racer.client->Status(), "Connecting");
    // The test shares ownership of the operation, so its error can be read after the client is
    // gone. This racer now has a null client, so no `Frame` may follow.
    racer.client.reset();
    EXPECT_EQ(create->Error(), "The connection was closed");
}

// A room asked for while the client is still joining the lobby for a listing waits for the lobby, and then opens.
TEST_F(PhotonRoomClientTest, ARoomAskedForWhileJoiningTheLobbyWaitsForIt) {
    Racer& racer = Add("racer");
    // Entering and leaving a room brings the client to the master server without its having joined
    // the lobby, which is where the case starts.
    Run(racer.client->BeginCreateRoom({.RoomId = "1234"}, "Racer"));
    Run(racer.client->BeginLeaveRoom());
    ASSERT_TRUE(racer.client->IsOnMaster());
    racer.client->BeginListRooms();
    // Checked before any tick: beginning the listing is enough to make the client count as not
    // ready on the master server.
    EXPECT_FALSE(racer.client->IsOnMaster()) << "joining the lobby";
    const auto create = racer.client->BeginCreateRoom({.RoomId = "5678"}, "Racer");
    Run(create);
    EXPECT_FALSE(create->Error()) << *create->Error();
    EXPECT_EQ(racer.client->RoomId(), "5678");
}

/// Both clocks run in real time from far-apart starts, and the relay's real delays decide the measured offset.
TEST_F(PhotonRoomClientTest, TwoClientsOnRealClocksAgreeWithinTwentyMilliseconds) {
    const auto realMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    // The host's clock is the guest's plus 7,000,000 ms, both read from the same steady clock, so
    // any difference between their `NowMs` values is the error of the measured offset. Both
    // clients stay out of `racers`, whose frames would move fake clocks.
    PhotonRoomClient hostClient("app", "vavuv4", "eu", "host", RelayAddress{.port = relay.Port()}, {}, {},
                                [&] { return realMs() + 7'000'000; });
    PhotonRoomClient guestClient("app", "vavuv4", "eu", "guest", RelayAddress{.port = relay.Port()}, {}, {},
                                 [&] { return realMs(); });
    hostClient.SetAnonymous("host");
    guestClient.SetAnonymous("guest");
    const auto run = [&](const std::shared_ptr<PhotonOperation>& operation) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!operation->IsDone() && std::chrono::steady_clock::now() < deadline) {
            hostClient.Tick();
            guestClient.Tick();
            std::this_thread::sleep_for(1ms);
        }
        // These assertions return from the lambda only; the test body carries on after a failure.
        ASSERT_TRUE(operation->IsDone());
        ASSERT_FALSE(operation->Error()) << *operation->Error();
    };
    run(hostClient.BeginCreateRoom({.Capacity = 4, .RoomId = "clock"}, "Host"));
    run(guestClient.BeginJoinRoom("clock", "Guest"));
    int64_t worst = 0;
    // 200 samples with sleeps of 5 ms cover at least a second, and the largest difference counts,
    // so a single jump of the guest's clock is caught.
    for (int sample = 0; sample < 200; ++sample) {
        hostClient.Tick();
        guestClient.Tick();
        worst = std::max(worst, std::abs(guestClient.NowMs() - hostClient.NowMs()));
        std::this_thread::sleep_for(5ms);
    }
    RecordProperty("worst_clock_difference_ms", static_cast<int>(worst));
    fmt::print("The clocks differed by at most {} ms over a second\n", worst);
    EXPECT_LE(worst, 20);
}

TEST(ServerTimeTest, CountsFromItsOwnEpochCuttingTowardZero) {
    EXPECT_EQ(ServerTime::ToMilliseconds(ServerTime::Epoch.AddMilliseconds(999)), 999);
    EXPECT_EQ(ServerTime::ToMilliseconds(ServerTime::Epoch.AddSeconds(-1)), -1000);
    EXPECT_EQ(ServerTime::MillisecondsToSeconds(1999), 1);
    // Rounding down would give -2 here; cutting toward zero gives -1, the mirror of 1999 giving 1.
    EXPECT_EQ(ServerTime::MillisecondsToSeconds(-1999), -1);
}

// A new room lists its six lobby properties first; its data follows them and takes over a lobby key it repeats.
TEST(RoomListingTest, ANewRoomsDataFollowsItsLobbyPropertiesAndReplacesARepeatedKey) {
    const Bytes seed{1, 2}, mode{9};
    const RoomOptions options{.Name = "pigs", .Capacity = 4, .Mode = "q", .Data = {{"m", mode}, {"seed", seed}}};
    const RealtimeProperties properties = PhotonRoomClient::NewRoomProperties(options);
    // `Data` holds two entries, yet the list grows by one: "m" takes over the mode's place, and
    // only "seed" is appended, as the last entry.
    ASSERT_EQ(properties.size(), RoomListingData::LobbyKeys.size() + 1);
    EXPECT_EQ(*properties.back().first.Get<std::string>(), "seed");
    EXPECT_EQ(*properties.back().second.Get<Bytes>(), seed);
    EXPECT_EQ(*FindProperty(properties, RoomListingData::ModeKey)->Get<Bytes>(), mode);
    EXPECT_EQ(RoomListingData::Text(properties, RoomListingData::NameKey), "pigs");
}

TEST(RoomListingTest, ForeignPropertiesReadAsEmptyOrZero) {
    // Wrongly typed values: text under "ph" and a number under "n" read as their defaults, Waiting
    // and empty. The 64-bit 7 under "c" is still read as a city.
    const RealtimeProperties data{{"ph", std::string("1")}, {"c", int64_t{7}}, {"n", int32_t{5}}};
    const RoomListing listing = RoomListingData::Read("id", 3, 4, false, data);
    EXPECT_EQ(listing.Phase, RoomPhase::Waiting);
    EXPECT_EQ(listing.City, 7);
    EXPECT_EQ(listing.Name, "");
    EXPECT_FALSE(listing.CanJoin());
    // A search of blanks matches even a listing without a name, while a real word does not.
    EXPECT_TRUE(listing.MatchesSearch("  "));
    EXPECT_FALSE(listing.MatchesSearch("pig"));
    // The same key holding an int32 is read, so it was the text type that made the phase above
    // fall back to Waiting.
    EXPECT_EQ(RoomListingData::Read("id", 1, 4, true, {{"ph", int32_t{1}}}).Phase, RoomPhase::Playing);
}

} // namespace
} // namespace Vostrelin
