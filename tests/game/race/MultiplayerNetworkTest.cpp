/*
 * Plays two games in one process over a relay run by the first, and checks rooms from the raw
 * network up to the room service. A test starts a call on one racer, steps both games until its
 * task or a condition is done, then reads the result or what each racer has heard. One runtime is
 * current at a time, so the right game has to be selected before its services or results are
 * touched. The tests at the end need no games and cover passwords, version order, the roster and
 * the choice of protocol.
 */
#include "engine/net/realtime/RealtimeWire.h"
#include "game/device/user/UserService.h"
#include "game/race/MultiplayerService.h"
#include "game/race/PhotonReachabilityProbe.h"
#include "game/race/RaceIdentity.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/rules/MultiplayerSettings.h"
#include "server/Backend.h"
#include "tools/driver/Driver.h"

#include <gtest/gtest.h>

namespace Vostrelin {
namespace {

using namespace Engine;

/// Two whole games, the second on the first one's embedded server and relay, stepped in turns.
class MultiplayerNetworkTest : public testing::Test {
protected:
    // One game with a log of its network events. The accessors make the game's runtime current
    // before handing out a service, which keeps a call from running in the other game. A log line
    // is in, out, master or message followed by an id, and for a message also the payload's size.
    struct Racer {
        std::unique_ptr<Tools::Driver> game;
        std::vector<std::string> heard;

        IMultiplayerNetwork& Network() {
            game->GetRuntime().MakeCurrent();
            return game->Get<IMultiplayerNetwork>();
        }
        MultiplayerRoomService& Rooms() {
            game->GetRuntime().MakeCurrent();
            return game->Get<MultiplayerRoomService>();
        }
        std::string UserId() {
            game->GetRuntime().MakeCurrent();
            return game->Get<UserService>().UserId();
        }
    };

    void SetUp() override {
        // The host has to be up first, because the guest is given the address of its embedded
        // server.
        Start(host, {});
        Start(guest, host.game->EmbeddedServer().Url());
    }

    void Start(Racer& racer, std::string serverUrl) {
        racer.game = std::make_unique<Tools::Driver>(Tools::DriverOptions{
            .seed = 1, .serverUrl = std::move(serverUrl), .tutorials = false, .servicesOnly = true});
        racer.game->WaitForBoot();
        IMultiplayerNetwork& network = racer.Network();
        // Anonymous racers, whom the relay knows by a digest of their login's digest, whatever the profile's backend.
        network.SetSignInWithPlayFab(false);
        // The handlers hold a reference to the racer, which stays valid because racers are members
        // of the fixture. Messages are logged by size and not by content, so a test tells them
        // apart by their lengths.
        network.OnPeerConnected.Subscribe(&racer,
                                          [&racer](const std::string& id) { racer.heard.push_back("in " + id); });
        network.OnPeerDisconnected.Subscribe(&racer,
                                             [&racer](const std::string& id) { racer.heard.push_back("out " + id); });
        network.OnMasterChanged.Subscribe(&racer,
                                          [&racer](const std::string& id) { racer.heard.push_back("master " + id); });
        network.OnMessage.Subscribe(&racer, [&racer](const std::string& id, const Bytes& payload) {
            racer.heard.push_back(fmt::format("message {} {}", id, payload.size()));
        });
    }

    /// The quick race's ten seconds of waiting, and what the relay's messages add: they travel in real time while the
    /// games' clocks are virtual, so a loaded machine lengthens them in the games' time.
    static constexpr int64_t StartWithinMs = 11'500;

    /// Runs both games a frame at a time until the condition holds.
    void Until(const std::function<bool()>& condition, std::string_view what) {
        // 3000 frames of 1/60 s are 50 seconds of each game's time. The condition is first checked
        // after a frame, so both games step at least once.
        for (int frame = 0; frame < 3000; ++frame) {
            host.game->Wait(1.0 / 60);
            guest.game->Wait(1.0 / 60);
            // The condition starts out in the host's runtime, but its own calls may switch to the
            // guest's. Code that needs a certain game selects it again afterwards.
            host.game->GetRuntime().MakeCurrent();
            if (condition()) return;
        }
        FAIL() << "Timed out waiting for " << what;
    }
    // Steps both games and not just the racer's, because the relay that answers the guest runs in
    // the host's game. Result throws if the task failed, so a failing call can be expected around
    // Await.
    template <class T>
    T Await(Racer& racer, const Task<T>& task) {
        Until([&] { return task.IsDone(); }, "a task");
        racer.game->GetRuntime().MakeCurrent();
        return task.Result();
    }
    // Looks for the exact line anywhere in the log, so it tells that something was heard, but not
    // when or how often.
    static bool Heard(const Racer& racer, const std::string& line) {
        return std::ranges::find(racer.heard, line) != racer.heard.end();
    }

    // Members are destroyed in reverse order, so the guest goes before the host whose server it
    // uses.
    Racer host, guest;
};

TEST_F(MultiplayerNetworkTest, TwoGamesMeetInARoomUnderTheirRaceIdsTalkAndHandTheRoomOver) {
    EXPECT_EQ(host.Network().Status(), "Offline");
    EXPECT_FALSE(host.Network().LocalId());
    host.Network().Send({1}, true); // nothing to send it through, and nothing happens

    // A capacity of 40 is above the limit; the listing below shows it lowered to MaxRoomSize.
    const Task<> created =
        host.Network().CreateRoomAsync({.Name = "Pen", .Capacity = 40, .City = 2, .Mode = "f"}, "Hostess", {});
    Await(host, created);
    const std::string hostId = RealtimeAnonymousId(RaceIdOf(host.UserId()));
    EXPECT_EQ(host.Network().LocalId(), hostId) << "the relay knows the player by a digest of the login's digest";
    EXPECT_EQ(hostId.size(), 32u);
    EXPECT_TRUE(host.Network().IsMaster());

    const std::vector<RoomListing> rooms = Await(guest, guest.Network().FindRoomsAsync({}));
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0].Capacity, MultiplayerSettings::MaxRoomSize);
    Await(guest, guest.Network().JoinRoomAsync(rooms[0], "Guest", {}));
    const std::string guestId = RealtimeAnonymousId(RaceIdOf(guest.UserId()));
    // The guest's join can be done before the host has been told of it, so the host's side is
    // waited for separately.
    Until([&] { return Heard(host, "in " + guestId); }, "the host to see the guest");
    EXPECT_EQ(guest.Network().MasterId(), hostId);
    EXPECT_EQ(guest.Network().Peers(), std::vector<std::string>{hostId});
    // Each game's clock moves a frame at a time, so a sample may be a frame (17 ms) off either way.
    EXPECT_LE(std::abs(guest.Network().ServerNowMs() - host.Network().ServerNowMs()), 34)
        << "both games read one clock";

    // The payloads are 3, 1, 1 and 4 bytes long, which is how the logs tell them apart. A bot's
    // message also comes back to the master that sent it, so bot-1 is expected in both games.
    host.Network().Send({1, 2, 3}, true);
    host.Network().SendAs("bot-1", {4}, false);
    guest.Network().SendAs("bot-2", {5}, true); // only the master speaks for bots
    // The guest's last reliable message, of four bytes: once the host has it, it has had the bot's before it too.
    guest.Network().Send({9, 9, 9, 9}, true);
    Until(
        [&] {
            return Heard(guest, "message bot-1 1") && Heard(host, "message bot-1 1") &&
                   Heard(guest, fmt::format("message {} 3", hostId)) &&
                   Heard(host, fmt::format("message {} 4", guestId));
        },
        "the messages");
    EXPECT_TRUE(Heard(guest, fmt::format("message {} 3", hostId)));
    EXPECT_FALSE(Heard(host, "message bot-2 1"));

    host.Network().HandOverMaster("nobody");
    Until([&] { return host.game->Log().Has("Could not hand the room over to nobody"); }, "the refusal");
    EXPECT_TRUE(host.Network().IsMaster()) << "a refused hand-over leaves the host hosting";
    host.Network().HandOverMaster(guestId);
    // Each game learns of the change on its own, so the wait asks for both: the guest has the room
    // and the host has let go of it.
    Until([&] { return guest.Network().IsMaster() && !host.Network().IsMaster(); }, "the hand-over");
    EXPECT_TRUE(Heard(host, "master " + guestId));
    Await(host, host.Network().LeaveAsync());
    Until([&] { return Heard(guest, "out " + hostId); }, "the guest to see the host go");
    EXPECT_TRUE(guest.Network().IsMaster());
    // Closing returns the ids still in the room, here the guest's alone.
    EXPECT_EQ(Await(guest, guest.Network().CloseRoomAsync({})), std::vector<std::string>{guestId});
}

TEST_F(MultiplayerNetworkTest, AQuickMatchMeetsTheWaitingRoomAndAFailedJoinLeavesNothingBehind) {
    const RoomOptions quick{.Capacity = 4, .Mode = "q", .Lobby = "race-vavuv4"};
    // True means that the call opened a new room, false that it took a seat in one already
    // waiting.
    EXPECT_TRUE(Await(host, host.Network().QuickMatchAsync(quick, "First", {})));
    EXPECT_FALSE(Await(guest, guest.Network().QuickMatchAsync(quick, "Second", {})));
    EXPECT_EQ(guest.Network().RoomId(), host.Network().RoomId());

    Await(guest, guest.Network().LeaveAsync());
    const Task<> missing = guest.Network().JoinRoomAsync({.RoomId = "nowhere", .Name = "Nowhere"}, "Second", {});
    Until([&] { return missing.IsDone(); }, "the join to fail");
    guest.game->GetRuntime().MakeCurrent();
    EXPECT_THROW(missing.Result(), MultiplayerNetworkException);
    EXPECT_FALSE(guest.Network().RoomId());
    // With no room to close the call fails; it does not return an empty list.
    EXPECT_THROW(Await(guest, guest.Network().CloseRoomAsync({})), MultiplayerNetworkException);
}

TEST_F(MultiplayerNetworkTest, TheProbeReachesTheRelayEitherWayApartFromTheGameAndStopsWhenCancelled) {
    // ProbeAsync is given no game, so the host's runtime must be current when it starts. Await
    // selects it again before the second pass.
    host.game->GetRuntime().MakeCurrent();
    for (const bool webSockets : {false, true}) {
        const Task<PhotonReachabilityProbe::Result> probe = PhotonReachabilityProbe::ProbeAsync(webSockets, 20, {});
        const PhotonReachabilityProbe::Result result = Await(host, probe);
        EXPECT_TRUE(result.Ok) << result.Error;
        EXPECT_TRUE(result.Error.empty());
    }
    host.Network(); // the probe leaves the game's own connection alone
    EXPECT_EQ(host.Network().Status(), "Offline");

    CancellationSource cancel;
    const Task<PhotonReachabilityProbe::Result> cancelled =
        PhotonReachabilityProbe::ProbeAsync(false, 20, cancel.Token());
    // Cancelled before any frame is run. The task then has to end as Cancelled, so its status is
    // read and not its result.
    cancel.Cancel();
    Until([&] { return cancelled.IsDone(); }, "the cancelled probe");
    EXPECT_EQ(cancelled.Status(), TaskStatus::Cancelled);
}

TEST_F(MultiplayerNetworkTest, AListedRoomWithAPasswordSeatsBothRacersAndCarriesOnWhenItsHostLeaves) {
    EXPECT_EQ(host.Rooms().Status(),
              "Room: Idle '' 0+0 bots/0 phase=Waiting round=0 host=?\nNetwork: " + host.Network().Status());
    // A name of nothing but spaces is replaced by one made from the host's nickname.
    Await(host, host.Rooms().CreateRoomAsync("  ", 4, 3, "oink", {}));
    EXPECT_TRUE(host.Rooms().IsHost());
    EXPECT_FALSE(host.Rooms().CanGo()) << "a listed room needs two people";
    EXPECT_EQ(host.Rooms().Room->Name, host.game->Get<MultiplayerService>().Nickname() + "'s room");

    const std::vector<RoomListing> rooms = Await(guest, guest.Rooms().FindRoomsAsync({}));
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_TRUE(rooms[0].IsPrivate());
    EXPECT_FALSE(RoomPassword::CanCheck(rooms[0].PasswordVerifier)) << "the lobby lists the salt, not the hash";
    // So the relay tells a wrong password: nobody who reads the lobby can try passwords away from it.
    const Task<> wrong = guest.Rooms().JoinRoomAsync(rooms[0], "moo", {});
    Until([&] { return wrong.IsDone(); }, "the refusal");
    guest.game->GetRuntime().MakeCurrent();
    // Caught by hand and not with EXPECT_THROW, so that the exact text can be compared.
    try {
        wrong.Result();
        FAIL() << "a wrong password was taken";
    } catch (const MultiplayerRoomException& refused) {
        EXPECT_STREQ(refused.what(), "Wrong password");
    }
    // A refused join has to leave the service idle and the network outside any room, as the same
    // guest tries again below with the right password.
    EXPECT_EQ(guest.Rooms().State, RoomServiceState::Idle);
    EXPECT_FALSE(guest.Network().RoomId());

    Await(guest, guest.Rooms().JoinRoomAsync(rooms[0], "oink", {}));
    // The two rosters fill at their own pace, so both are awaited before either side is asked
    // whether it can go.
    Until([&] { return host.Rooms().Members().size() == 2 && guest.Rooms().Members().size() == 2; }, "both seats");
    EXPECT_TRUE(host.Rooms().CanGo());
    EXPECT_FALSE(guest.Rooms().CanGo()) << "only the host starts";
    EXPECT_EQ(guest.Rooms().HostId(), host.Rooms().LocalId());
    const std::string name = host.Rooms().Room->Name;
    // "2+0 bots/4" is two people, no bots and four seats. The host's own status calls it ME, while
    // the guest's gives the host's id.
    EXPECT_EQ(host.Rooms().Status(), "Room: InRoom '" + name + "' 2+0 bots/4 phase=Waiting round=0 host=ME\nNetwork: " +
                                         host.Network().Status());
    EXPECT_EQ(guest.Rooms().Status(), "Room: InRoom '" + name + "' 2+0 bots/4 phase=Waiting round=0 host=" +
                                          *host.Rooms().LocalId() + "\nNetwork: " + guest.Network().Status());

    Await(host, host.Rooms().LeaveAsync());
    // Nobody hands the room over here: the guest becomes the host because it is the one left.
    Until([&] { return guest.Rooms().IsHost() && guest.Rooms().Members().size() == 1; }, "the guest to host");
    EXPECT_EQ(guest.Rooms().State, RoomServiceState::InRoom);
    EXPECT_EQ(host.Rooms().State, RoomServiceState::Idle);
}

TEST_F(MultiplayerNetworkTest, AHostOfAnotherVersionTurnsTheGuestAwayWithAReadableReason) {
    // Versions are compared part by part as numbers. 10 is above 9, so 2.10 is the newer one,
    // though as plain text it would sort before 2.9.
    host.Rooms().AppVersion = "2.10";
    guest.Rooms().AppVersion = "2.9";
    Await(host, host.Rooms().CreateRoomAsync("Pen", 4, 0, {}, {}));
    const std::vector<RoomListing> rooms = Await(guest, guest.Rooms().FindRoomsAsync({}));
    ASSERT_EQ(rooms.size(), 1u);
    const Task<> joined = guest.Rooms().JoinRoomAsync(rooms[0], {}, {});
    Until([&] { return joined.IsDone(); }, "the join");
    guest.game->GetRuntime().MakeCurrent();
    try {
        joined.Result();
        FAIL() << "the join went through";
    } catch (const AppVersionMismatchException& error) {
        EXPECT_STREQ(error.what(), "The host uses a different app version: 2.10\nPlease update the app.");
    }
    EXPECT_EQ(guest.Rooms().State, RoomServiceState::Idle);
    EXPECT_FALSE(guest.Network().RoomId());
}

TEST_F(MultiplayerNetworkTest, AFriendsRoomIsFoundByItsCodeAndOtherCodesGetReadableErrors) {
    const std::string code = Await(host, host.Rooms().CreateFriendsRoomAsync({}));
    // Asserted because the code is split after its second digit further down.
    ASSERT_EQ(code.size(), 4u);
    EXPECT_TRUE(host.Rooms().IsFriendsRoom());
    EXPECT_TRUE(Await(guest, guest.Rooms().FindRoomsAsync({})).empty()) << "a friends room is not listed";

    // Gives back the error's text, or "joined" if the call went through. Catching only
    // MultiplayerRoomException lets a failure of another kind end the test.
    const auto failure = [&](std::string typed) {
        const Task<> joined = guest.Rooms().JoinFriendsRoomAsync(typed, {});
        Until([&] { return joined.IsDone(); }, "the join");
        guest.game->GetRuntime().MakeCurrent();
        try {
            joined.Result();
        } catch (const MultiplayerRoomException& error) {
            return std::string(error.what());
        }
        return std::string("joined");
    };
    EXPECT_EQ(failure("123"), "Enter a 4-digit code");
    // Spaces are ignored, so this counts as five digits.
    EXPECT_EQ(failure("1 2 3 4 5"), "Enter a 4-digit code");
    // Falls back to 0001 if the room happens to have drawn 0000, so the typed code is sure to be a
    // wrong one.
    EXPECT_EQ(failure(code == "0000" ? "0001" : "0000"), "No room with this code");
    EXPECT_EQ(guest.Rooms().State, RoomServiceState::Idle);

    // A code of 1234 is typed as "12 - 34" and still accepted.
    Await(guest, guest.Rooms().JoinFriendsRoomAsync(code.substr(0, 2) + " - " + code.substr(2), {}));
    Until([&] { return host.Rooms().Members().size() == 2 && guest.Rooms().Members().size() == 2; }, "both seats");
    EXPECT_TRUE(guest.Rooms().IsFriendsRoom());

    guest.Rooms().SetReady(true);
    // The host took the first seat when it made the room, so index 1 is the guest.
    Until([&] { return host.Rooms().Members()[1].Ready; }, "the host to see the guest ready");
    std::vector<int> hostCities, guestCities;
    host.Rooms().OnRoundStarting.Subscribe(&host, [&](const RoundStart& start) { hostCities.push_back(start.City); });
    guest.Rooms().OnRoundStarting.Subscribe(&guest,
                                            [&](const RoundStart& start) { guestCities.push_back(start.City); });
    for (int round = 1; round <= 3; ++round) {
        // The guest's phase is awaited together with CanGo, so that no round starts while the
        // guest is still in the last one.
        Until([&] { return host.Rooms().CanGo() && guest.Rooms().Phase == RoomPhase::Waiting; }, "a waiting room");
        host.Rooms().Go();
        Until([&] { return guestCities.size() == static_cast<size_t>(round); }, "the guest's round");
        EXPECT_EQ(guest.Rooms().RoundId, round);
        // These games fly no races; the room's round ends as the match ends it at the results.
        guest.Rooms().FinishRound();
        host.Rooms().FinishRound();
    }
    EXPECT_EQ(hostCities, guestCities);
    ASSERT_EQ(hostCities.size(), 3u);
    // The tour wraps after four cities: a room that starts at 3 goes on to 0 and then to 1.
    EXPECT_EQ(hostCities[1], (hostCities[0] + 1) % 4) << "a friends room tours the race cities";
    EXPECT_EQ(hostCities[2], (hostCities[1] + 1) % 4);
    // The guest set its flag once, before the first round, and nothing here has taken it back.
    EXPECT_FALSE(guest.Rooms().IsLocalReady()) << "a start clears the ready flags";
}

TEST_F(MultiplayerNetworkTest, QuickRacesMeetAndBotsFillThemWithinTheWait) {
    std::vector<RoundStart> hostRounds, guestRounds;
    // When the host starts the race, by its clock: the guest hears of it across the relay in real time, which a loaded
    // machine may stretch to any length of the games' time.
    int64_t startedAt = 0;
    host.Rooms().OnRoundStarting.Subscribe(&host, [&](const RoundStart& start) {
        hostRounds.push_back(start);
        startedAt = host.Network().ServerNowMs();
    });
    guest.Rooms().OnRoundStarting.Subscribe(&guest, [&](const RoundStart& start) { guestRounds.push_back(start); });

    Await(host, host.Rooms().QuickMatchAsync({}));
    // Read after the match is made, so the time spent connecting does not count towards the wait.
    const int64_t openedAt = host.Network().ServerNowMs();
    EXPECT_TRUE(host.Rooms().IsHost());
    EXPECT_GT(host.Rooms().QuickFillAtServerMs(), openedAt);
    Await(guest, guest.Rooms().QuickMatchAsync({}));
    EXPECT_EQ(guest.Rooms().Room->RoomId, host.Rooms().Room->RoomId) << "the second racer meets the first";
    // The guest's value stays at zero until it has learned when the bots are due.
    Until([&] { return guest.Rooms().QuickFillAtServerMs() > 0; }, "the guest to see the countdown");
    // Both name the same moment, and 40 ms leaves room for two frames of 17 ms between the clocks.
    EXPECT_NEAR(static_cast<double>(guest.Rooms().QuickFillAtServerMs()),
                static_cast<double>(host.Rooms().QuickFillAtServerMs()), 40);

    Until([&] { return !hostRounds.empty() && !guestRounds.empty(); }, "the quick race's start");
    EXPECT_LE(startedAt - openedAt, StartWithinMs) << "the start comes within the wait";
    ASSERT_EQ(hostRounds[0].Players, guestRounds[0].Players);
    EXPECT_GE(hostRounds[0].Players.size(), 2u);
    // The guest must be in the line-up, and must not be listed twice.
    EXPECT_EQ(std::ranges::count(hostRounds[0].Players, *guest.Rooms().LocalId()), 1);
    // The refusal is immediate: the result is read without running another frame.
    const Task<> late = host.Rooms().AddBotAsync({});
    EXPECT_THROW(late.Result(), MultiplayerRoomException) << "a started quick race takes no more bots";
}

TEST_F(MultiplayerNetworkTest, AQuickRaceAloneGetsBotsAndStarts) {
    std::vector<RoundStart> rounds;
    host.Rooms().OnRoundStarting.Subscribe(&host, [&](const RoundStart& start) { rounds.push_back(start); });
    Await(host, host.Rooms().QuickMatchAsync({}));
    const int64_t openedAt = host.Network().ServerNowMs();
    Until([&] { return !rounds.empty(); }, "the quick race's start");
    EXPECT_LE(host.Network().ServerNowMs() - openedAt, StartWithinMs);
    EXPECT_GE(host.Rooms().Bots().size(), 1u);
    // The one player more is the host, so each bot in the room has its place in the round.
    EXPECT_EQ(rounds[0].Players.size(), host.Rooms().Bots().size() + 1);
}

TEST(RoomPasswordTest, VerifiersAreSaltedAndRefuseWhatTheyDoNotHold) {
    RandomGenerator random(7);
    const std::string first = RoomPassword::CreateVerifier("oink", random);
    // The generator has moved on since the first call, so the same password gets another salt and
    // thus another verifier.
    const std::string second = RoomPassword::CreateVerifier("oink", random);
    EXPECT_EQ(first.size(), 25u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(RoomPassword::Check(first, "oink"));
    EXPECT_TRUE(RoomPassword::Check(second, "oink"));
    EXPECT_FALSE(RoomPassword::Check(first, "Oink"));
    EXPECT_TRUE(RoomPassword::Check("", "anything"));
    // Without the colon, or with nothing on one side of it, a verifier accepts no password, not
    // even an empty one.
    for (const char* broken : {"abcdef", ":abc", "abc:"})
        EXPECT_FALSE(RoomPassword::Check(broken, "")) << broken;
    // Four characters are the least a password may have.
    EXPECT_FALSE(RoomPassword::IsValid("abc"));
    EXPECT_TRUE(RoomPassword::IsValid("abcd"));
    EXPECT_FALSE(RoomPassword::IsValid(std::nullopt));

    struct Case {
        const char *a, *b;
        int order;
    };
    // Numeric parts compare by value, so 2 is below 10. A missing part counts as zero, which makes
    // 1.0 equal to 1, and parts that are not numbers still have an order.
    for (const Case& c : {Case{"2", "10", -1}, {"1.0", "1", 0}, {"1.x", "1.y", -1}, {"", "0", -1}, {"1.10", "1.9", 1}})
        EXPECT_EQ(AppVersionOrder::Compare(c.a, c.b), c.order) << c.a << " against " << c.b;
}

TEST(RoomRosterTest, NamesStayUniqueAndASeatKeepsItsReadyFlag) {
    RoomRoster roster;
    // The result tells whether the roster changed, which is why repeating the same entry below
    // gives false.
    EXPECT_TRUE(roster.AddOrUpdate({.Id = "a", .Nickname = "Rosie"}));
    EXPECT_TRUE(roster.AddOrUpdate({.Id = "b", .Nickname = "rosie"}));
    // Names are compared without regard to case, so rosie clashes with Rosie and gets a number.
    EXPECT_EQ(roster.NicknameOf("b"), "rosie #2");
    EXPECT_FALSE(roster.AddOrUpdate({.Id = "a", .Nickname = "Rosie"})) << "nothing changed";
    EXPECT_TRUE(roster.SetReady("a", true));
    // The new icon is taken but Ready = false is not: an update leaves the flag that SetReady has
    // set.
    EXPECT_TRUE(roster.AddOrUpdate({.Id = "a", .Nickname = "Rosie", .IconIndex = 3, .Ready = false}));
    EXPECT_TRUE(roster.IsReady("a"));
    EXPECT_FALSE(roster.AddOrUpdate({.Id = "", .Nickname = "Nobody"}));
    // Three entries become one. The first c wins over its duplicate, so its nickname stays empty,
    // and the entry without an id is left out.
    roster.Reset({{.Id = "c"}, {.Id = "c", .Nickname = "second"}, {.Id = ""}});
    ASSERT_EQ(roster.Count(), 1);
    EXPECT_EQ(roster.Entries()[0].Nickname, "");
    EXPECT_EQ(roster.IndexOf(""), -1);
}

TEST(PhotonProtocolChoiceTest, WebSocketsWhenForcedRememberedOrFallenBackTo) {
    using namespace PhotonProtocolChoice;
    // Spaces around the word and its case do not matter, but ws alone does not force anything.
    for (const auto* forced : {" WSS ", "Wss", "wss"})
        EXPECT_TRUE(IsForcedByConfig(forced)) << forced;
    for (const auto* free : {"udp", "ws", ""})
        EXPECT_FALSE(IsForcedByConfig(free)) << free;
    EXPECT_FALSE(IsForcedByConfig(std::nullopt));
    // The first number has to be above the second: 100 against 100 is not enough and 101 is. With
    // wss the numbers do not count.
    EXPECT_FALSE(UseWebSockets("udp", 100, 100));
    EXPECT_TRUE(UseWebSockets("udp", 101, 100));
    EXPECT_TRUE(UseWebSockets("wss", 0, 100));
    // Using web sockets without having asked for them is a fallback. When they were asked for, the
    // flag tells a choice forced by the config from a remembered one.
    EXPECT_EQ(Reason({.RequestedWebSockets = false, .UsedWebSockets = true}, false), "fallback");
    EXPECT_EQ(Reason({.RequestedWebSockets = true, .UsedWebSockets = true}, false), "remembered");
    EXPECT_EQ(Reason({.RequestedWebSockets = true, .UsedWebSockets = true}, true), "remote_config");
    EXPECT_EQ(Reason({}, false), "default");
}

} // namespace
} // namespace Vostrelin
