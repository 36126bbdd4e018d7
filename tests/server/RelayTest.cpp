/*
 * Runs a real relay on its own thread and plays against it over the loopback, with the game's
 * client or with hand-made frames. Each client tells a listener what it hears, which becomes log
 * lines, events and a room list. The test's thread drives the clients through PumpUntil, which
 * serves them until an expected line or state turns up, while Settle gives unwanted things time to
 * show. Most tests of rooms, rounds and events use the fixture's relay with its limits raised;
 * those of limits, TLS and shutdown build their own relay and pass its port.
 */
#include "server/relay/Relay.h"

#include "engine/core/Crypto.h"
#include "engine/core/RandomGenerator.h"
#include "engine/net/UdpSocket.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "engine/platform/FileDescriptor.h"
#include "engine/platform/Files.h"
#include "tests/support/Certificates.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace Server {
namespace {

using namespace Engine;
using namespace std::chrono_literals;

/// The name that a test signed in under anonymously, for the id that the relay gave it.
std::map<std::string, std::string>& AnonymousNames() {
    // One table for the whole process, not cleared between tests. A name used again makes the same
    // id, so it just writes the same entry once more.
    static std::map<std::string, std::string> names;
    return names;
}
/// Notes the name, and gives it back.
std::string Anonymous(const std::string& name) {
    AnonymousNames()[RealtimeAnonymousId(name)] = name;
    return name;
}
// An id that was not noted, such as that of a player signed in by token, is given back as it is,
// so a log line still holds something to compare.
std::string Named(const std::string& userId) {
    const auto found = AnonymousNames().find(userId);
    return found == AnonymousNames().end() ? userId : found->second;
}

/// The game that the tests sign in as, in two versions.
const std::map<std::string, std::vector<std::string>> TestApps{{"app", {"1", "2"}}};

/// Keeps what a client was told, in order.
struct Heard : RealtimeListener {
    // Short lines such as "entered guest". Tests wait for them, count them and look at the last
    // one, so their wording and order must stay as they are.
    std::vector<std::string> log;
    std::vector<RealtimeRoomEntry> rooms;
    /// Entries heard in room lists, each change of a room counted.
    int listings = 0;
    // The number of the sending member and the content of each event. The event's code is dropped,
    // and events leave no line in the log, so tests count them here.
    std::vector<std::pair<std::int32_t, RealtimeValue>> events;
    // Keeps its value until another entry fails; a later success does not reset it.
    std::int32_t lastError = 0;
    std::string signInFailure;

    void Note(std::string line) { log.push_back(std::move(line)); }
    void OnConnectedToMaster(const std::string&) override { Note("connected"); }
    void OnDisconnected(const std::string& cause) override { Note("disconnected " + cause); }
    void OnSignInFailed(const std::string& message) override { signInFailure = message; }
    void OnLobbyJoined() override { Note("lobby"); }
    // Keeps the list as a browser would show it: an entry replaces the one with the same room id,
    // and a removal just takes that one out. The count of listings goes up for removals too, so it
    // measures how much the relay said and not how many rooms are left.
    void OnRoomListUpdate(const std::vector<RealtimeRoomEntry>& entries) override {
        listings += static_cast<int>(entries.size());
        for (const RealtimeRoomEntry& entry : entries) {
            std::erase_if(rooms, [&](const RealtimeRoomEntry& room) { return room.roomId == entry.roomId; });
            if (!entry.removed) rooms.push_back(entry);
        }
    }
    void OnJoinedRoom(bool created) override { Note(created ? "created" : "joined"); }
    // Each failure leaves the line "enter failed", and two of the codes leave a second line after
    // it. So counting "enter failed" gives all failures, while "missing" and "too many" give those
    // of one kind and stand last in the log after such a failure.
    void OnEnterFailed(RealtimeFrame, std::int32_t code, const std::string&) override {
        lastError = code;
        Note("enter failed");
        if (code == RealtimeErrors::RoomMissing) Note("missing");
        if (code == RealtimeErrors::TooManyAttempts) Note("too many");
    }
    void OnLeftRoom() override { Note("left"); }
    void OnMemberEntered(const RealtimeMember& member) override { Note("entered " + Named(member.userId)); }
    void OnMemberLeft(const RealtimeMember& member) override { Note("member left " + Named(member.userId)); }
    void OnRoomPropertiesChanged(const RealtimeProperties&) override { Note("properties"); }
    void OnMasterChanged(const RealtimeMember& master) override { Note("master " + Named(master.userId)); }
    void OnEvent(std::uint8_t, std::int32_t sender, const RealtimeValue& content) override {
        events.emplace_back(sender, content);
    }
    void OnRequestRefused(RealtimeFrame, const std::string&) override { Note("refused"); }

    // Looks through the whole log, so a line from an earlier step counts as well. A test that
    // waits for the same line a second time must clear the log first, or count lines instead.
    bool Has(std::string_view line) const { return (std::ranges::find(log, line) != std::ranges::end(log)); }
};

// The listener stands before the client that is handed it, so it is built first and destroyed
// last.
struct Player {
    Heard heard;
    RealtimeClient client{heard};
};

// GoogleTest builds a new fixture for each test, so rooms, players and told rounds start empty.
// The relay works on its own thread while the clients move only when the test serves them; that is
// why the rounds have a mutex and the players do not.
class RelayTest : public testing::Test {
protected:
    /// The tokens that the backend issued, by player.
    inline static const std::map<std::string, std::string> Tokens{{"player", "good"}, {"ann", "anns"}};
    /// The rounds that the relay said began, as "room:round" and the racers' names; before the relay that fills it.
    std::mutex roundsMutex;
    std::vector<std::string> rounds;
    // Gives a copy made under the lock, so a test can compare it while the relay's thread adds
    // more.
    std::vector<std::string> Rounds() {
        const std::scoped_lock lock(roundsMutex);
        return rounds;
    }
    // Every test game plays from this one machine: only the tests of the limits keep the limits on connections, joins
    // and rooms.
    Relay relay{{.regions = {"eu", "us"},
                 .apps = TestApps,
                 .peersPerAddress = 1000,
                 .joinsPerLink = {1000, 1000},
                 .joinsPerAddress = {1000, 1000},
                 .roomsPerLink = {1000, 1000},
                 .roomsPerAddress = {1000, 1000},
                 .listingsPerLink = {1000, 1000},
                 .listingsPerAddress = {1000, 1000},
                 .checkProof =
                     [](const std::string& user, const Bytes& message, const std::string& proof) {
                         // Recomputes the proof from the digest of the token on record and the
                         // message that the sign-in covers, then compares it with the one sent. A
                         // player with no token on record fails before any comparison.
                         const auto token = Tokens.find(user);
                         return token != Tokens.end() &&
                                Crypto::SameBytes(RealtimeSignInProof(Crypto::Sha256(token->second), message), proof);
                     },
                 .roundStarted =
                     [this](const std::string& room, int round, const std::vector<std::string>& racers) {
                         // Makes a line such as "race:2 host guest", the racers in the order the
                         // relay gives them. It is put together before the lock is taken, so the
                         // lock covers just the push.
                         std::string line = fmt::format("{}:{}", room, round);
                         for (const std::string& racer : racers)
                             line += " " + Named(racer);
                         const std::scoped_lock lock(roundsMutex);
                         rounds.push_back(std::move(line));
                     }}};
    // Declared after the relay, so the clients are destroyed while the relay still runs. Held by
    // pointer, because tests keep references to players while the list grows.
    std::vector<std::unique_ptr<Player>> players;

    // Starts a sign-in and returns without waiting for its outcome, so tests of refused sign-ins
    // can use it. A port of 0 means the fixture's relay. Whatever user id the given sign-in holds
    // is overwritten with the first argument.
    Player& Connect(std::string userId, RealtimeSignIn signIn = {.appId = "app", .appVersion = "1", .region = "eu"},
                    int port = 0) {
        Player& player = *players.emplace_back(std::make_unique<Player>());
        // A sign-in without a token gets an id made from the name, so the name is noted for the
        // log; with a token the id goes out as given and nothing is noted.
        signIn.userId = signIn.token.empty() ? Anonymous(userId) : userId;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT can be used only in a function that
        // returns nothing.
        EXPECT_TRUE(player.client.Connect("127.0.0.1", port ? port : relay.Port(), signIn));
        return player;
    }

    /// Serves every player until `done` holds, for as long as ten seconds: what crosses the relay's thread takes as
    /// long as a loaded machine gives it.
    void PumpUntil(const std::function<bool()>& done, std::string_view what) {
        // A condition that already holds returns at once, without serving anyone. ASSERT leaves
        // just this function, so after a time-out the failure is recorded and the calling test
        // goes on.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "waiting for " << what;
            // Serves all players and not just the one awaited, since an answer often hangs on
            // another client taking its turn. A client that a test keeps outside the list must be
            // served by the test itself.
            for (const auto& player : players)
                player->client.Service();
            std::this_thread::sleep_for(1ms);
        }
    }
    /// Lets what is on its way arrive.
    void Settle() {
        // The condition is the clock itself, so the players are served for 150 ms. Tests call this
        // before checking that something did not happen, as there is no line to wait for then.
        const auto until = std::chrono::steady_clock::now() + 150ms;
        PumpUntil([until] { return std::chrono::steady_clock::now() > until; }, "the relay");
    }
    // Goes one step further than Connect and returns once the player is signed in, ready to create
    // or join a room. It signs in anonymously, in version 1 and region "eu", so players made here
    // can meet.
    Player& Online(std::string userId, int port = 0) {
        Player& player = Connect(std::move(userId), {.appId = "app", .appVersion = "1", .region = "eu"}, port);
        PumpUntil([&] { return player.heard.Has("connected"); }, "the sign-in");
        return player;
    }
    // Two of the three properties are lobby keys. The third, "secret", is for members, and shows
    // whether a listing holds more than its keys.
    static RealtimeRoomArgs Args(std::string mode = "quick", std::int32_t maxPlayers = 4) {
        return {.maxPlayers = maxPlayers,
                .properties = {{"m", std::move(mode)}, {"n", "Pig Pen"}, {"secret", "hidden"}},
                .lobbyKeys = {"m", "n"}};
    }
};

TEST_F(RelayTest, TwoPlayersMeetInAListedRoomAndOnlyTheMasterWritesIt) {
    Player& host = Online("host");
    Player& guest = Online("guest");
    ASSERT_TRUE(host.client.CreateRoom(Args()));
    PumpUntil([&] { return host.heard.Has("created"); }, "the room");
    ASSERT_TRUE(guest.client.JoinLobby());
    PumpUntil([&] { return !guest.heard.rooms.empty(); }, "the room list");
    // A copy, because the listener replaces its entry whenever the relay tells of a change to the
    // room.
    const RealtimeRoomEntry listed = guest.heard.rooms.front();
    EXPECT_EQ(listed.memberCount, 1);
    EXPECT_EQ(listed.maxPlayers, 4);
    EXPECT_EQ(listed.properties, (RealtimeProperties{{"m", "quick"}, {"n", "Pig Pen"}})) << "only the listed keys";

    ASSERT_TRUE(guest.client.JoinRoom(listed.roomId));
    PumpUntil([&] { return guest.heard.Has("joined") && host.heard.Has("entered guest"); }, "the entry");
    const RealtimeRoom& seen = *guest.client.Room();
    // Members are numbered as they enter: the host that made the room is 1 and the guest 2. The
    // host is also the master, and a member sees the property that the listing held back.
    EXPECT_EQ(seen.localNumber, 2);
    EXPECT_EQ(Named(seen.members.at(1).userId), "host");
    EXPECT_EQ(seen.master, 1);
    EXPECT_EQ(*FindProperty(seen.properties, "secret"), RealtimeValue("hidden"));

    // The host may write and the guest may not. The wait below needs three lines: the change told
    // to the guest, the same change told back to the host, and the refusal of the guest's own
    // write.
    host.client.SetRoomProperties({{"city", Bytes{7}}, {RoomKeys::Open, false}});
    guest.client.SetRoomProperties({{"bots", Bytes{1, 2}}});
    PumpUntil(
        [&] { return guest.heard.Has("properties") && host.heard.Has("properties") && guest.heard.Has("refused"); },
        "the writes");
    EXPECT_FALSE(guest.client.Room()->open);
    EXPECT_FALSE(host.client.Room()->open) << "the open flag comes back to its setter";
    EXPECT_EQ(*FindProperty(guest.client.Room()->properties, "city"), RealtimeValue(Bytes{7}));
    EXPECT_EQ(FindProperty(host.client.Room()->properties, "bots"), nullptr);

    // Three ways of addressing an event: "others" reaches the guest, "master" the host, and a list
    // naming member 2 the guest again. So the guest ends with two events and the host with one.
    host.client.RaiseEvent(1, Bytes{1}, RealtimeReceivers::Others, false);
    guest.client.RaiseEvent(1, Bytes{2}, RealtimeReceivers::Master, true);
    host.client.RaiseEvent(4, RealtimeValue::Array{"bot-1", Bytes{3}}, RealtimeReceivers::Listed, true, {2});
    PumpUntil([&] { return guest.heard.events.size() == 2 && host.heard.events.size() == 1; }, "the events");
    EXPECT_EQ(host.heard.events[0], (std::pair<std::int32_t, RealtimeValue>{2, Bytes{2}}));
    EXPECT_EQ(guest.heard.events[1].second, (RealtimeValue::Array{"bot-1", Bytes{3}}));
}

TEST_F(RelayTest, EachRoundThatTheMasterPutsIntoPlayIsToldWithTheMembersInIt) {
    Player& host = Online("host");
    Player& guest = Online("guest");
    ASSERT_TRUE(host.client.CreateRoom(Args()));
    PumpUntil([&] { return host.heard.Has("created"); }, "the room");
    const std::string room = host.client.Room()->id;
    ASSERT_TRUE(guest.client.JoinRoom(room));
    PumpUntil([&] { return host.heard.Has("entered guest"); }, "the entry");
    // Builds a write to the room. A change of "ph" to 1 begins a round, and 0 is the wait between
    // rounds.
    const auto phase = [](std::int32_t value) { return RealtimeProperties{{"ph", value}, {"re", std::int64_t{0}}}; };

    // Neither write may begin a round: the host's leaves the room waiting, and the guest's would
    // begin one but does not come from the master.
    host.client.SetRoomProperties(phase(0));
    guest.client.SetRoomProperties(phase(1));
    PumpUntil([&] { return guest.heard.Has("refused"); }, "the guest's write");
    Settle();
    EXPECT_EQ(Rounds(), std::vector<std::string>{}) << "a room that waits, or a member that is not its master";

    // A round begins when the value turns to 1, not each time that 1 is written. The second write
    // repeats the 1 with another "re", and a single round is expected from the two.
    host.client.SetRoomProperties(phase(1));
    host.client.SetRoomProperties({{"ph", 1}, {"re", std::int64_t{1'900'000'000}}}); // the same round, its end known
    PumpUntil([&] { return !Rounds().empty(); }, "the round");
    Settle();
    EXPECT_EQ(Rounds(), std::vector<std::string>{room + ":1 host guest"});

    // The next round, after the guest has gone: a race against bots alone still runs on the relay.
    host.client.SetRoomProperties(phase(0));
    guest.client.LeaveRoom();
    PumpUntil([&] { return host.heard.Has("member left guest"); }, "the leave");
    host.client.SetRoomProperties(phase(1));
    PumpUntil([&] { return Rounds().size() >= 2; }, "the next round");
    Settle();
    EXPECT_EQ(Rounds(), (std::vector<std::string>{room + ":1 host guest", room + ":2 host"}));
}

TEST_F(RelayTest, AMasterThatPutsItsRoomIntoPlayOverAndOverHasOnlyAFewRoundsToldThatKeepTheirNumbers) {
    // Two at once, then one each two seconds: far more than a loaded machine takes to pass on the ten below.
    Relay paced({.apps = TestApps,
                 .roundsPerRoom = {2, 0.5},
                 .roundStarted = [this](const std::string& room, int round, const std::vector<std::string>&) {
                     const std::scoped_lock lock(roundsMutex);
                     rounds.push_back(fmt::format("{}:{}", room, round));
                 }});
    Player& host = Online("host", paced.Port());
    ASSERT_TRUE(host.client.CreateRoom({.roomId = "floodroom"}));
    PumpUntil([&] { return host.heard.Has("created"); }, "the room");
    // One whole round, into play and back to waiting, so that the next call begins a new one.
    const auto round = [&] {
        host.client.SetRoomProperties({{"ph", std::int32_t{1}}});
        host.client.SetRoomProperties({{"ph", std::int32_t{0}}});
    };
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i)
        round();
    // Ten rounds of two writes each bring 20 echoes. Once the host has them all, the relay has
    // dealt with the whole flood, and the time it took is known.
    PumpUntil([&] { return std::ranges::count(host.heard.log, "properties") == 20; }, "the flood's echoes");
    const auto flood = std::chrono::steady_clock::now() - started;
    std::vector<std::string> told = Rounds();
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(std::vector(told.begin(), told.begin() + 2), (std::vector<std::string>{"floodroom:1", "floodroom:2"}));
    // The bound is the burst of 2, half a round for each second that the flood took, and one to
    // spare. A flood of 0.2 seconds gives 2 + 0 + 1, so three rounds at most are told of the ten
    // begun.
    EXPECT_LE(told.size(), 2 + static_cast<size_t>(std::chrono::duration<double>(flood).count() * 0.5) + 1)
        << "every round of the flood was told";

    // At half a round a second, 2.5 seconds earn 1.25 rounds, enough for one more to be told. It
    // is number 11, because the ten before it were counted whether told or not.
    std::this_thread::sleep_for(2500ms);
    round();
    PumpUntil([&] { return Rounds().size() > told.size(); }, "the round after a pause");
    EXPECT_EQ(Rounds().back(), "floodroom:11") << "the rounds not told are counted all the same";
}

TEST_F(RelayTest, TheMasterHandsOverAndAMemberThatGoesIsRemovedAtOnce) {
    Player& first = Online("first");
    Player& second = Online("second");
    first.client.CreateRoom({.roomId = "1234", .visible = false});
    PumpUntil([&] { return first.heard.Has("created"); }, "the room");
    second.client.JoinRoom("1234");
    PumpUntil([&] { return first.heard.Has("entered second"); }, "the entry");

    // The hand-over names the member by its number, 2 for the one that entered second. Both
    // players must hear who the new master is.
    EXPECT_TRUE(first.client.SetMaster(2));
    PumpUntil([&] { return second.heard.Has("master second") && first.heard.Has("master second"); }, "the hand-over");
    first.client.SetMaster(2); // no longer the master's to give
    PumpUntil([&] { return first.heard.Has("refused"); }, "the refusal");

    // The master goes without handing over, so the relay has to make the remaining member the
    // master again.
    second.client.Disconnect();
    PumpUntil([&] { return first.heard.Has("member left second") && first.heard.Has("master first"); },
              "the master's return");
    // A room lives as long as it has a member: one is left here, and after its leave the count
    // must fall to 0. That count is polled, since the relay may drop the room after it has
    // answered the leave.
    EXPECT_EQ(relay.RoomCount(), 1u);
    first.client.LeaveRoom();
    PumpUntil([&] { return first.heard.Has("left"); }, "the leave");
    PumpUntil([&] { return relay.RoomCount() == 0; }, "the empty room to go");
}

// A game whose frames stall on a loaded machine falls quiet on a link that answers in a millisecond: the relay keeps
// its seat for longer than the resends of that link last, and it finds its room as it left it.
TEST_F(RelayTest, AMemberThatFallsQuietForTwelveSecondsKeepsItsSeat) {
    Player& first = Online("first");
    Player& second = Online("second");
    first.client.CreateRoom({.roomId = "1234", .visible = false});
    PumpUntil([&] { return first.heard.Has("created"); }, "the room");
    second.client.JoinRoom("1234");
    PumpUntil([&] { return first.heard.Has("entered second") && second.heard.Has("joined"); }, "the entry");

    // Served by hand and not by PumpUntil, which would serve the quiet player too. For twelve
    // seconds the second client reads and answers nothing, while up to 240 events, one each 50 ms,
    // wait for it.
    const auto until = std::chrono::steady_clock::now() + 12s;
    while (std::chrono::steady_clock::now() < until) {
        first.client.RaiseEvent(1, Bytes{7}, RealtimeReceivers::Others, true);
        first.client.Service();
        std::this_thread::sleep_for(50ms);
    }
    // From here both players are served again, and the quiet one must hear what was sent to it in
    // the meantime.
    PumpUntil([&] { return !second.heard.events.empty(); }, "what was sent meanwhile");
    Settle();
    EXPECT_FALSE(first.heard.Has("member left second"));
    EXPECT_FALSE(second.heard.Has("disconnected ServerTimeout"));
    EXPECT_TRUE(second.client.InRoom());
}

// A server stopped mid-race: its games on UDP hear it at once, not a whole time-out later.
TEST_F(RelayTest, ARelayThatStopsTellsItsGamesAtOnce) {
    // Held by pointer, so that the test can destroy the relay while the player still sits in a
    // room.
    auto stopping = std::make_unique<Relay>(RelayOptions{.apps = TestApps});
    Player& player = *players.emplace_back(std::make_unique<Player>());
    ASSERT_TRUE(player.client.Connect("127.0.0.1", stopping->Port(),
                                      {.appId = "app", .appVersion = "1", .region = "eu", .userId = "player"}));
    PumpUntil([&] { return player.heard.Has("connected"); }, "the sign-in");
    player.client.CreateRoom({.roomId = "1234", .visible = false});
    PumpUntil([&] { return player.heard.Has("created"); }, "the room");
    stopping.reset();
    PumpUntil([&] { return player.heard.Has("disconnected ServerTimeout"); }, "the relay's last word");
}

TEST_F(RelayTest, EntryErrorsCarryTheirCodes) {
    Player& owner = Online("owner");
    // With a single seat, the room is full as soon as its owner is in it.
    owner.client.CreateRoom({.roomId = "full", .visible = false, .maxPlayers = 1});
    PumpUntil([&] { return owner.heard.Has("created"); }, "the room");
    Player& other = Online("other");
    // Each case pairs a request with the code that it must fail with. The id "full" serves twice:
    // as a room without a free seat, and as an id already taken.
    const struct {
        std::function<void(RealtimeClient&)> request;
        std::int32_t code;
    } cases[] = {
        {[](RealtimeClient& client) { client.JoinRoom("nowhere"); }, RealtimeErrors::RoomMissing},
        {[](RealtimeClient& client) { client.JoinRoom("full"); }, RealtimeErrors::RoomFull},
        {[](RealtimeClient& client) { client.CreateRoom({.roomId = "full"}); }, RealtimeErrors::RoomIdTaken},
    };
    for (const auto& each : cases) {
        // Without this, the "enter failed" of the case before would end the wait at once.
        other.heard.log.clear();
        each.request(other.client);
        PumpUntil([&] { return other.heard.Has("enter failed"); }, "the failure");
        EXPECT_EQ(other.heard.lastError, each.code);
        EXPECT_EQ(other.client.GetState(), RealtimeClient::State::OnMaster) << "a failed entry can be tried again";
    }
    // Three seats and the closing go in one write. With seats free again, the closed flag is all
    // that is left to refuse the next join.
    owner.client.SetRoomProperties({{RoomKeys::MaxPlayers, 3}, {RoomKeys::Open, false}});
    PumpUntil([&] { return owner.heard.Has("properties"); }, "the change");
    other.heard.log.clear();
    other.client.JoinRoom("full");
    PumpUntil([&] { return other.heard.Has("enter failed"); }, "the failure");
    EXPECT_EQ(other.heard.lastError, RealtimeErrors::RoomClosed);

    // The same anonymous name makes the same id, so for the relay this second client is the racer
    // already in the room. The room is opened again first, which leaves the id as the one reason
    // to refuse the join.
    Player& twin = Online("owner");
    owner.heard.log.clear();
    owner.client.SetRoomProperties({{RoomKeys::Open, true}});
    PumpUntil([&] { return owner.heard.Has("properties"); }, "the room to open"); // before the twin knocks
    twin.client.JoinRoom("full");
    PumpUntil([&] { return twin.heard.Has("enter failed"); }, "the failure");
    EXPECT_EQ(twin.heard.lastError, RealtimeErrors::AlreadyInRoom);
}

TEST_F(RelayTest, AQuickMatchSkipsClosedFullAndOtherModesAndCreatesWhenNothingFits) {
    // Three rooms are set up that must each fail the match for one reason: closed, another mode,
    // or no free seat.
    Player& closed = Online("closed");
    closed.client.CreateRoom(Args("quick"));
    PumpUntil([&] { return closed.heard.Has("created"); }, "a room");
    closed.client.SetRoomProperties({{RoomKeys::Open, false}});
    Player& other = Online("other");
    other.client.CreateRoom(Args("friends"));
    Player& full = Online("full");
    full.client.CreateRoom(Args("quick", 1));
    // All three must stand as meant before anyone matches. A match made before the close took hold
    // could rightly enter that room.
    PumpUntil([&] { return closed.heard.Has("properties") && other.heard.Has("created") && full.heard.Has("created"); },
              "the rooms, one of them closed");

    Player& first = Online("first");
    // Nothing fits, so this match makes a room, which is then the one that fits the second player.
    // The ids are compared at the end because "joined" alone does not tell which room was entered.
    first.client.JoinRandomOrCreate({{"m", "quick"}}, "", Args("quick"));
    PumpUntil([&] { return first.heard.Has("created"); }, "a new room");
    Player& second = Online("second");
    second.client.JoinRandomOrCreate({{"m", "quick"}}, "", Args("quick"));
    PumpUntil([&] { return second.heard.Has("joined"); }, "the match");
    EXPECT_EQ(second.client.Room()->id, first.client.Room()->id);
}

TEST_F(RelayTest, GamesOfAnotherVersionOrRegionNeverMeetAndTokensAreChecked) {
    Player& host = Online("host");
    host.client.CreateRoom({.roomId = "code"});
    PumpUntil([&] { return host.heard.Has("created"); }, "the room");

    // The room "code" stands in version 1. Asked for by the same id from version 2 it is simply
    // missing, with no hint that another version has it.
    Player& newer = Connect("newer", {.appId = "app", .appVersion = "2", .region = "eu"});
    PumpUntil([&] { return newer.heard.Has("connected"); }, "the sign-in");
    newer.client.JoinRoom("code");
    PumpUntil([&] { return newer.heard.Has("enter failed"); }, "the failure");
    EXPECT_EQ(newer.heard.lastError, RealtimeErrors::RoomMissing);

    // Three sign-ins at once: a region that the relay does not list, a player with no token on
    // record, and a good token in the relay's second region.
    Player& elsewhere = Connect("far", {.appId = "app", .appVersion = "1", .region = "mars"});
    Player& forged = Connect("forger", {.appId = "app", .appVersion = "1", .region = "eu", .token = "forged"});
    Player& signedIn = Connect("player", {.appId = "app", .appVersion = "1", .region = "us", .token = "good"});
    PumpUntil(
        [&] {
            return !elsewhere.heard.signInFailure.empty() && !forged.heard.signInFailure.empty() &&
                   signedIn.heard.Has("connected");
        },
        "the sign-ins");
    EXPECT_EQ(signedIn.client.UserId(), RealtimeSignedInId("player"))
        << "a digest of the backend's id, which logs the player in and so is shown to nobody";
    // The client can report the failure before it has closed, so its state is awaited as well
    // before the cause is read.
    PumpUntil([&] { return forged.client.GetState() == RealtimeClient::State::Disconnected; }, "the refusal");
    EXPECT_EQ(forged.client.DisconnectCause(), "InvalidAuthentication");

    // Nor does a game that the relay does not serve, in any version: it keeps no table for made-up ones.
    Player& stranger = Connect("stranger", {.appId = "made-up", .appVersion = "1", .region = "eu"});
    Player& unknownVersion = Connect("old", {.appId = "app", .appVersion = "0", .region = "eu"});
    PumpUntil([&] { return !stranger.heard.signInFailure.empty() && !unknownVersion.heard.signInFailure.empty(); },
              "the refusals");
    EXPECT_EQ(stranger.heard.signInFailure, "This relay does not serve that game or version");
}

TEST_F(RelayTest, AnImpostorUnderAnotherRacersIdGetsAnIdOfItsOwnAndKeepsNobodyOut) {
    // Signs in without a token under a real player's name. The id given is the one made for
    // anonymous names, which differs from the id that the token brings.
    Player& impostor = Online("player");
    EXPECT_EQ(impostor.client.UserId(), RealtimeAnonymousId("player"));
    impostor.client.CreateRoom({.roomId = "code"});
    PumpUntil([&] { return impostor.heard.Has("created"); }, "the impostor's room");
    Player& guesser = Connect("player", {.appId = "app", .appVersion = "1", .region = "eu", .token = "guessed"});
    Player& player = Connect("player", {.appId = "app", .appVersion = "1", .region = "eu", .token = "good"});
    PumpUntil([&] { return !guesser.heard.signInFailure.empty() && player.heard.Has("connected"); }, "the sign-ins");
    EXPECT_EQ(player.client.UserId(), RealtimeSignedInId("player"));
    // If both had the same id, this join would fail with AlreadyInRoom. With two ids the player
    // enters the room beside the impostor.
    player.client.JoinRoom("code");
    PumpUntil([&] { return player.heard.Has("joined") || player.heard.Has("enter failed"); }, "the entry");
    ASSERT_TRUE(player.heard.Has("joined")) << "error " << player.heard.lastError;
    EXPECT_NE(player.client.Room()->members.at(1).userId, player.client.UserId());

    // Nor does one who signs in anonymously under what the digest of a token's id is made from.
    Player& mimic = Online("signed in\nplayer");
    EXPECT_NE(mimic.client.UserId(), player.client.UserId());
}

TEST_F(RelayTest, APrivateRoomTakesOnlyItsPasswordAndNeitherListsNorTellsIt) {
    Player& host = Online("host");
    RealtimeRoomArgs args = Args("private");
    // The password is set beside the properties and not among them. The loops over the listed and
    // the joined room look for it under every key, so a copy under a new key would be found too.
    args.password = "5eaf6897414fcfdc";
    ASSERT_TRUE(host.client.CreateRoom(args));
    PumpUntil([&] { return host.heard.Has("created"); }, "the room");
    Player& guest = Online("guest");
    ASSERT_TRUE(guest.client.JoinLobby());
    PumpUntil([&] { return !guest.heard.rooms.empty(); }, "the room list");
    const RealtimeRoomEntry listed = guest.heard.rooms.front();
    for (const auto& [key, value] : listed.properties)
        EXPECT_NE(value, RealtimeValue(args.password)) << "listed under " << key.Get<std::string>();

    // A join without the password, or with another, is refused; so is a quick match into it.
    for (const std::string& wrong : {std::string(), std::string("5e2a9c01d4b7f369")}) {
        // Cleared on each pass, or the first refusal would end the second wait. The second wrong
        // password differs from the right one in its last character alone.
        guest.heard.log.clear();
        ASSERT_TRUE(guest.client.JoinRoom(listed.roomId, wrong));
        PumpUntil([&] { return guest.heard.Has("enter failed") || guest.heard.Has("joined"); }, "the refusal");
        EXPECT_EQ(guest.heard.lastError, RealtimeErrors::WrongPassword) << "with '" << wrong << "'";
    }
    Player& quick = Online("quick");
    // The filter matches the private room's mode and the room has free seats, so the password is
    // all that keeps this match out. It has to make a room of its own.
    ASSERT_TRUE(quick.client.JoinRandomOrCreate({{"m", "private"}}, "", Args("private")));
    PumpUntil([&] { return quick.heard.Has("created") || quick.heard.Has("joined"); }, "the quick match");
    EXPECT_TRUE(quick.heard.Has("created")) << "a quick match never enters a room with a password";

    guest.heard.log.clear();
    ASSERT_TRUE(guest.client.JoinRoom(listed.roomId, args.password));
    PumpUntil([&] { return guest.heard.Has("joined") || guest.heard.Has("enter failed"); }, "the entry");
    ASSERT_TRUE(guest.heard.Has("joined")) << "error " << guest.heard.lastError;
    for (const auto& [key, value] : guest.client.Room()->properties)
        EXPECT_NE(value, RealtimeValue(args.password)) << "told to the members under " << key.Get<std::string>();
}

TEST_F(RelayTest, GuessingRoomIdsFromOneAddressIsHeldToTenTriesASecond) {
    // A relay with the default limits, since the fixture's has them raised out of the way.
    Relay paced{{.apps = TestApps}};
    const int port = paced.Port();
    Player& host = Online("host", port);
    // The room is hidden and lies far beyond the guesses, which count up from g000000 and would
    // need more than forty thousand to reach it.
    ASSERT_TRUE(host.client.CreateRoom({.roomId = "g042715", .visible = false}));
    PumpUntil([&] { return host.heard.Has("created"); }, "the room");
    // Three links on one machine guess as fast as the relay answers them, for a second.
    std::vector<Player*> guessers{&Online("one", port), &Online("two", port), &Online("three", port)};
    int sent = 0;
    const auto start = std::chrono::steady_clock::now();
    // Served by hand, without the millisecond that PumpUntil sleeps on each turn. A guesser asks
    // again as soon as it is back on the master, and the count rises just for requests that its
    // client took, so each one counted is owed one answer.
    while (std::chrono::steady_clock::now() - start < 1s) {
        for (Player* guesser : guessers) {
            guesser->client.Service();
            if (guesser->client.GetState() == RealtimeClient::State::OnMaster &&
                guesser->client.JoinRoom(fmt::format("g{:06d}", sent)))
                ++sent;
        }
        host.client.Service();
    }
    const auto count = [&](std::string_view line) {
        int total = 0;
        for (Player* guesser : guessers)
            total += static_cast<int>(std::ranges::count(guesser->heard.log, line));
        return total;
    };
    PumpUntil([&] { return count("enter failed") == sent; }, "every answer");
    // Every room that the relay looked up, it looked up between the start and now.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(sent, 50) << "the guessers were answered as fast as they asked";
    EXPECT_GT(count("too many"), 0);
    // A burst of 5 and 5 more each second: in 1.2 seconds that is 11 rooms looked up at most. A
    // guess beyond the pace hears "too many" in place of "missing", so the two counts together
    // make up all that was sent.
    EXPECT_LE(count("missing"), 5 + 5 * seconds) << "rooms looked up for one address in " << seconds << " s";
    EXPECT_EQ(count("missing") + count("too many"), sent);

    // The address has its tries back a second on.
    std::this_thread::sleep_for(1s);
    // Cleared of the old failures, so that the wait sees the answer to this join alone.
    guessers[0]->heard.log.clear();
    ASSERT_TRUE(guessers[0]->client.JoinRoom("g042715"));
    PumpUntil([&] { return guessers[0]->heard.Has("joined") || guessers[0]->heard.Has("enter failed"); }, "the entry");
    EXPECT_TRUE(guessers[0]->heard.Has("joined")) << "error " << guessers[0]->heard.lastError;
}

// Each entry into a standing room is told to every member, whose host answers it: one link that quick-matches into a
// room and leaves it over and over enters it at the pace of joins by id.
TEST_F(RelayTest, QuickMatchingIntoAStandingRoomOverAndOverIsHeldToThePaceOfJoins) {
    Relay paced{{.apps = TestApps}};
    const int port = paced.Port();
    Player& host = Online("host", port);
    host.client.CreateRoom(Args("quick"));
    PumpUntil([&] { return host.heard.Has("created"); }, "the room");
    Player& churner = Online("churner", port);
    constexpr int Rounds = 30;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < Rounds; ++round) {
        // Counts the three ways in which a quick match can end. The log keeps growing, so the loop
        // waits for the number to rise above what it was and not for a line to be there.
        const auto answers = [&] {
            return std::ranges::count(churner.heard.log, "joined") + std::ranges::count(churner.heard.log, "created") +
                   std::ranges::count(churner.heard.log, "enter failed");
        };
        const auto before = answers();
        ASSERT_TRUE(churner.client.JoinRandomOrCreate({{"m", "quick"}}, "", Args("quick")));
        PumpUntil([&] { return answers() > before; }, "the answer");
        // After a refusal for its pace the last line is "too many", and there is no room to leave.
        // After an entry the leave is awaited, because the next quick match has to start from the
        // master.
        if (churner.heard.log.back() == "joined") {
            churner.client.LeaveRoom();
            PumpUntil([&] { return churner.client.GetState() == RealtimeClient::State::OnMaster; }, "the leave");
        }
    }
    // Lets the last entries reach the host before they are counted there. The host's log is what
    // matters, since the limit is meant to spare the members of the room.
    Settle();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const RelayOptions defaults;
    const auto entered = std::ranges::count(host.heard.log, "entered churner");
    EXPECT_GE(entered, defaults.joinsPerLink.burst) << "a racer's few quick matches are never held up";
    EXPECT_LE(entered, defaults.joinsPerLink.burst + defaults.joinsPerLink.perSecond * seconds)
        << "entries told to the room in " << seconds << " s";
    EXPECT_TRUE(churner.heard.Has("too many"));
    EXPECT_FALSE(churner.heard.Has("created")) << "a refused quick match makes no room either";
    EXPECT_EQ(paced.RoomCount(), 1U);
}

// Each room made and left is told to everyone who browses its lobby: one link, and one machine, make them at a pace.
TEST_F(RelayTest, MakingAndLeavingRoomsOverAndOverIsHeldToAPaceThatEveryBrowserIsSpared) {
    Relay paced{{.apps = TestApps}};
    const int port = paced.Port();
    // Enters the lobby before any room is made, so that it hears of each one from the start.
    Player& browser = Online("browser", port);
    browser.client.JoinLobby();
    PumpUntil([&] { return browser.heard.Has("lobby"); }, "the lobby");
    std::vector<Player*> makers{&Online("one", port), &Online("two", port), &Online("three", port)};
    const auto count = [&](std::string_view line) {
        int total = 0;
        for (Player* maker : makers)
            total += static_cast<int>(std::ranges::count(maker->heard.log, line));
        return total;
    };
    constexpr int Rounds = 12;
    for (int round = 0; round < Rounds; ++round)
        for (Player* maker : makers) {
            // The makers take turns and each waits for its answer, so one request is under way at
            // a time. A rise in the total over all three is therefore the answer to this one.
            const int answers = count("created") + count("enter failed");
            ASSERT_TRUE(maker->client.CreateRoom(Args()));
            PumpUntil([&] { return count("created") + count("enter failed") > answers; }, "the answer");
            // A maker that was refused is in no room and has nothing to leave.
            if (maker->heard.log.back() == "created") {
                maker->client.LeaveRoom();
                PumpUntil([&] { return maker->client.GetState() == RealtimeClient::State::OnMaster; }, "the leave");
            }
        }
    const RelayOptions defaults;
    // Twelve rounds of three makers are 36 requests. Each must end as a room made or as "too
    // many", so any other failure breaks the sum.
    EXPECT_EQ(count("created") + count("too many"), Rounds * std::ssize(makers));
    EXPECT_GE(count("created"), defaults.roomsPerLink.burst) << "a friends room's few tries are never held up";
    // The upper bound is that of the address, because all three links come from one machine. It
    // grants ten seconds of refill and not a measured time.
    EXPECT_LE(count("created"), defaults.roomsPerAddress.burst + defaults.roomsPerAddress.perSecond * 10);
    EXPECT_GT(count("too many"), 0);
    // The browser's list ends empty if the end of each room that it heard of was told as well; one
    // end held back for good would leave an entry behind.
    Settle();
    EXPECT_TRUE(browser.heard.rooms.empty()) << "every room made was told, and its end too";
}

// A master that renames its room as fast as it can is told to the lobby's browsers at the pace of rooms made; its
// members hear every change, and the browsers end with the room as it stands.
TEST_F(RelayTest, AMasterThatChangesItsListingOverAndOverIsToldToBrowsersAtAPaceAndEndsAsItStands) {
    Relay paced{{.apps = TestApps}};
    const int port = paced.Port();
    Player& browser = Online("browser", port);
    browser.client.JoinLobby();
    PumpUntil([&] { return browser.heard.Has("lobby"); }, "the lobby");
    Player& host = Online("host", port);
    Player& guest = Online("guest", port);
    ASSERT_TRUE(host.client.CreateRoom(Args()));
    PumpUntil([&] { return host.heard.Has("created") && !browser.heard.rooms.empty(); }, "the room");
    ASSERT_TRUE(guest.client.JoinRoom(browser.heard.rooms.front().roomId));
    PumpUntil([&] { return guest.heard.Has("joined"); }, "the entry");

    const auto began = std::chrono::steady_clock::now();
    constexpr int Renames = 200;
    for (int rename = 1; rename <= Renames; ++rename) {
        host.client.SetRoomProperties({{"n", fmt::format("Pen {}", rename)}});
        // Served after each write, so the names go out one by one and as fast as the host can send
        // them, while nobody else is served yet.
        host.client.Service();
    }
    // Gives an empty string when the name is missing or is not text, so the wait below can ask at
    // any moment.
    const auto named = [](const RealtimeProperties& properties) {
        const RealtimeValue* name = FindProperty(properties, "n");
        return name && name->Get<std::string>() ? *name->Get<std::string>() : std::string();
    };
    // Both must arrive at the last name. The guest has to hear all 200 on the way, while the
    // browser may have skipped names before it, which is why it is asked for the name and not for
    // a count.
    PumpUntil(
        [&] {
            return guest.client.Room() && named(guest.client.Room()->properties) == "Pen 200" &&
                   browser.heard.rooms.size() == 1 && named(browser.heard.rooms.front().properties) == "Pen 200";
        },
        "the last name");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    EXPECT_EQ(std::ranges::count(guest.heard.log, "properties"), Renames) << "members hear every change";
    const RelayOptions defaults;
    EXPECT_LE(browser.heard.listings, 2 + defaults.listingsPerLink.burst + defaults.listingsPerLink.perSecond * seconds)
        << "the room made, its guest, then the renames that its master's tries paid for";
    EXPECT_LE(seconds, 3) << "the last change comes a second after its tries at most";

    // Shown and hidden over and over, the room ends hidden: the browsers drop it, and hear of no more than they did.
    const int heard = browser.heard.listings;
    // Odd flips show the room and even ones hide it, so flip 50 leaves it hidden. The browser must
    // end there too, whatever it was told in between.
    for (int flip = 1; flip <= 50; ++flip) {
        host.client.SetRoomProperties({{RoomKeys::Visible, flip % 2 == 1}});
        host.client.Service();
    }
    PumpUntil([&] { return browser.heard.rooms.empty(); }, "the room hidden");
    Settle();
    EXPECT_LE(browser.heard.listings - heard, 3);
    // The leaves change and then end a room that is not listed, and must not bring it back to the
    // browser's list.
    host.client.LeaveRoom();
    guest.client.LeaveRoom();
    Settle();
    EXPECT_TRUE(browser.heard.rooms.empty());
}

// One machine holds only its share of UDP connections, as of TCP links; the rest are closed as they come.
TEST_F(RelayTest, OneAddressHoldsOnlyItsShareOfUdp) {
    // Two places for one address, and all clients of this test come from the same one.
    Relay small({.apps = TestApps, .peersPerAddress = 2});
    std::vector<Player*> racers{&Online("one", small.Port()), &Online("two", small.Port())};
    // Connect and not Online, which would wait for a sign-in that must not succeed.
    Player& third = Connect("three", {.appId = "app", .appVersion = "1", .region = "eu"}, small.Port());
    PumpUntil([&] { return third.client.GetState() == RealtimeClient::State::Disconnected; }, "the third's end");
    EXPECT_FALSE(third.heard.Has("connected"));
    racers[0]->client.Disconnect();
    PumpUntil([&] { return racers[0]->client.GetState() == RealtimeClient::State::Disconnected; }, "a place set free");
    // The state awaited above is the client's own view. The relay gets a moment to notice the
    // parting and free the place before the fourth client comes.
    Settle();
    EXPECT_TRUE(Online("four", small.Port()).client.IsConnected()) << "a place set free is taken again";
    EXPECT_TRUE(racers[1]->client.IsConnected());
}

/// A connection that the test speaks for itself, frame by frame.
struct RawPeer {
    // Stands before the peer, whose initialiser connects through it.
    EnetHost host = EnetHost::Client();
    EnetPeerId peer;
    explicit RawPeer(int port) : peer(*host.Connect("127.0.0.1", port)) {}

    /// The type of the next frame, and its fields.
    std::pair<RealtimeFrame, Bytes> Next() {
        // Passes over events of other kinds and empty packets until a frame comes, for five
        // seconds at most. The first byte is the type and the rest are its fields. On a time-out
        // the test is marked as failed and a type of zero comes back, so the caller does not hang.
        for (const auto deadline = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < deadline;)
            while (auto event = host.Service(1))
                if (event->kind == EnetEvent::Kind::Received && !event->data.empty())
                    return {static_cast<RealtimeFrame>(event->data[0]),
                            Bytes(event->data.begin() + 1, event->data.end())};
        ADD_FAILURE() << "the relay said nothing";
        return {};
    }
    // Has to be the first call on a new peer: the relay speaks first, and this frame must be taken
    // before the answer to a sign-in can be read. Another frame in its place fails the test and
    // gives no bytes.
    Bytes Challenge() {
        const auto [type, fields] = Next();
        EXPECT_EQ(type, RealtimeFrame::Challenge);
        RealtimeReader reader(fields);
        return type == RealtimeFrame::Challenge ? reader.Blob() : Bytes{};
    }
    // Writes the fields in the order that the relay reads them: protocol, game, version, region,
    // the kind of sign-in, then the user, the proof and the nickname. The result is the type of
    // the next frame, Welcome or SignInFailed in the tests below.
    RealtimeFrame SignIn(std::string_view region, std::string_view userId, std::string_view proof) {
        RealtimeWriter hello = StartFrame(RealtimeFrame::Hello);
        hello.U8(RealtimeProtocolVersion);
        for (const std::string_view field : {std::string_view("app"), std::string_view("1"), region})
            hello.Text(field);
        hello.U8(1); // by token
        for (const std::string_view field : {userId, proof, std::string_view()})
            hello.Text(field);
        host.Send(peer, ReliableChannel, hello.Data(), true);
        return Next().first;
    }
};

// The proof is made from the digest of the token and covers the challenge, the game, its version,
// the region and the user. The fixture's relay computes it in the same way, so a difference in any
// of these makes the two disagree.
std::string ProofOf(std::string_view token, const Bytes& challenge, std::string_view region, std::string_view userId) {
    return RealtimeSignInProof(Crypto::Sha256(token), RealtimeSignInMessage(challenge, "app", "1", region, userId));
}

TEST_F(RelayTest, AProofServesOneConnectionWhereAndAsWhomItWasMadeAndNoOther) {
    RawPeer first(relay.Port());
    const Bytes firstChallenge = first.Challenge();
    EXPECT_EQ(firstChallenge.size(), RealtimeChallengeBytes);
    EXPECT_EQ(first.SignIn("eu", "player", ProofOf("good", firstChallenge, "eu", "player")), RealtimeFrame::Welcome);

    // Two of the cases use the fresh challenge and change the region or the user. The others
    // ignore it and hand in something made without it.
    const struct {
        const char* what;
        std::function<std::string(const Bytes& challenge)> proof;
        const char* userId;
    } cases[] = {
        {"another connection's", [&](const Bytes&) { return ProofOf("good", firstChallenge, "eu", "player"); },
         "player"},
        {"another region's", [](const Bytes& challenge) { return ProofOf("good", challenge, "us", "player"); },
         "player"},
        {"another racer's", [](const Bytes& challenge) { return ProofOf("good", challenge, "eu", "player"); }, "ann"},
        {"a forged", [](const Bytes&) { return std::string(64, '0'); }, "player"},
        {"a token in place of a", [](const Bytes&) { return std::string("good"); }, "player"},
    };
    for (const auto& c : cases) {
        // A new connection for each case, because a refused sign-in ends the one it came on. Its
        // challenge must differ from the first, or the proof made for the first connection would
        // fit here as well.
        RawPeer peer(relay.Port());
        const Bytes challenge = peer.Challenge();
        EXPECT_NE(challenge, firstChallenge);
        EXPECT_EQ(peer.SignIn("eu", c.userId, c.proof(challenge)), RealtimeFrame::SignInFailed) << c.what << " proof";
    }
    // A user named in a refused sign-in is not shut out: ann gets in with a proof from her own
    // token.
    RawPeer last(relay.Port());
    const Bytes challenge = last.Challenge();
    EXPECT_EQ(last.SignIn("eu", "ann", ProofOf("anns", challenge, "eu", "ann")), RealtimeFrame::Welcome);
}

TEST_F(RelayTest, RandomAndTruncatedFramesAreRefusedWholeAndTheRelayServesOn) {
    // A fixed seed, so that the same frames and noise come up on each run.
    RandomGenerator random(7);
    RealtimeWriter good = StartFrame(RealtimeFrame::JoinRandom);
    good.Properties({{"m", "quick"}, {RoomKeys::Open, RealtimeValue::Array{Bytes{1, 2}, std::int64_t{5}}}});
    good.Text("lobby");
    Args().Write(good);
    // Odd rounds cut the frame short and even ones overwrite three of its bytes. Some still read
    // well, which is fine. A bad one must throw MalformedFrame, as any other exception would
    // escape and fail the test.
    for (int round = 0; round < 4000; ++round) {
        Bytes frame = good.Data();
        if (round % 2)
            frame.resize(static_cast<std::size_t>(random.Range(0, static_cast<int>(frame.size()))));
        else
            for (int flips = 0; flips < 3; ++flips)
                frame[static_cast<std::size_t>(random.Range(0, static_cast<int>(frame.size())))] =
                    static_cast<std::uint8_t>(random.Range(0, 256));
        try {
            RealtimeReader reader(frame);
            // The reads follow the order in which the frame was written: its type, the properties,
            // the text, then the room's arguments.
            reader.U8();
            reader.Properties();
            reader.Text();
            RealtimeRoomArgs::Read(reader);
            reader.End();
        } catch (const MalformedFrame&) {
        }
    }

    EnetHost raw = EnetHost::Client();
    const EnetPeerId peer = *raw.Connect("127.0.0.1", relay.Port());
    bool connected = false, dropped = false;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Once the link is up, noise goes out in batches of 20 until the relay drops the client or
    // five seconds pass. The two flags keep their value once set, since one turn can bring several
    // events.
    while (!dropped && std::chrono::steady_clock::now() < deadline) {
        while (auto event = raw.Service(1)) {
            connected |= event->kind == EnetEvent::Kind::Connected;
            dropped |= event->kind == EnetEvent::Kind::Disconnected;
        }
        if (connected && !dropped)
            for (int i = 0; i < 20; ++i) {
                Bytes noise(static_cast<std::size_t>(random.Range(1, 64)));
                for (std::uint8_t& byte : noise)
                    byte = static_cast<std::uint8_t>(random.Range(0, 256));
                raw.Send(peer, 0, noise, true);
            }
    }
    EXPECT_TRUE(dropped) << "a client that sends noise is cut off";

    Player& player = Online("after");
    player.client.CreateRoom({});
    PumpUntil([&] { return player.heard.Has("created"); }, "a room after the noise");
}

/// A plain TCP connection to the relay on this machine, which says nothing.
FileDescriptor SilentStream(int port) {
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<std::uint16_t>(port)), .sin_addr = {}};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // This succeeds even for a link that the relay will not keep, since the system completes a TCP
    // connection before the program accepts it. A refusal shows later, as a close, which is what
    // ClosedWithin looks for.
    EXPECT_EQ(connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return socket;
}

/// True when the relay closes the connection within the time. What it says first, its challenge, is passed over.
bool ClosedWithin(const FileDescriptor& socket, std::chrono::milliseconds time) {
    // The time left is worked out again after each read, so bytes that trickle in do not make the
    // wait longer.
    const auto deadline = std::chrono::steady_clock::now() + time;
    for (auto left = time; left.count() > 0;
         left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())) {
        pollfd watched{.fd = socket.Get(), .events = POLLIN, .revents = 0};
        char bytes[256];
        // Nothing within the time left, or a failed poll, counts as not closed. When there is
        // something to read, a result of 0 is an orderly close and a negative one an error such as
        // a reset; any bytes are dropped and the wait goes on.
        if (poll(&watched, 1, static_cast<int>(left.count())) != 1) return false;
        if (recv(socket.Get(), bytes, sizeof bytes, 0) <= 0) return true;
    }
    return false;
}

TEST_F(RelayTest, ConnectionsThatNeverSignInAreClosedAndTcpKeepsToTheCapacity) {
    // The sign-in time is long enough that a close beyond the capacity, however late a loaded machine makes it, is
    // still told from a close for want of a sign-in.
    Relay small({.apps = TestApps, .capacity = 2, .signInSeconds = 4});
    const auto opened = std::chrono::steady_clock::now();
    const FileDescriptor first = SilentStream(small.Port()), second = SilentStream(small.Port());
    // Gives the relay time to take in the first two, so that the third is the one beyond the
    // capacity of 2.
    std::this_thread::sleep_for(50ms);
    const FileDescriptor third = SilentStream(small.Port());
    EXPECT_TRUE(ClosedWithin(third, 3s)) << "beyond the capacity";
    EXPECT_TRUE(ClosedWithin(first, 10s)) << "never signed in";
    // Told by when it was closed, not by a look while its time runs, which a loaded machine may take too late.
    EXPECT_GE(std::chrono::steady_clock::now() - opened, 4s) << "closed before its time was up";
    EXPECT_TRUE(ClosedWithin(second, 10s));

    // This peer is served, so its link works, but it sends no sign-in. The relay has to end it for
    // that reason.
    EnetHost raw = EnetHost::Client();
    ASSERT_TRUE(raw.Connect("127.0.0.1", small.Port()));
    bool dropped = false;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         !dropped && std::chrono::steady_clock::now() < deadline;)
        while (auto event = raw.Service(1))
            dropped |= event->kind == EnetEvent::Kind::Disconnected;
    EXPECT_TRUE(dropped) << "a UDP peer that never signs in goes too";

    players.clear();
    // Connected by hand, because Online has no way to ask for TCP. It finds a place because the
    // links before it have been closed.
    Player& late = *players.emplace_back(std::make_unique<Player>());
    ASSERT_TRUE(late.client.Connect("127.0.0.1", small.Port(),
                                    {.appId = "app", .appVersion = "1", .region = "eu", .userId = "late"},
                                    {.stream = true}));
    PumpUntil([&] { return late.heard.Has("connected"); }, "a sign-in in a place set free");
}

/// Races over TCP: the relay queues what a member has not read yet, but not without end.
TEST_F(RelayTest, AMemberThatStopsReadingIsCutOffRatherThanQueuedForEver) {
    // Both players use TCP, where the relay has to hold whatever a member has not taken yet.
    Player& sender = *players.emplace_back(std::make_unique<Player>());
    Player& idle = *players.emplace_back(std::make_unique<Player>());
    for (auto [player, id] : {std::pair{&sender, "sender"}, std::pair{&idle, "idle"}})
        ASSERT_TRUE(player->client.Connect("127.0.0.1", relay.Port(),
                                           {.appId = "app", .appVersion = "1", .region = "eu", .userId = Anonymous(id)},
                                           {.stream = true}));
    PumpUntil([&] { return sender.heard.Has("connected") && idle.heard.Has("connected"); }, "both sign-ins");
    sender.client.CreateRoom({.roomId = "race"});
    PumpUntil([&] { return sender.heard.Has("created"); }, "the room");
    idle.client.JoinRoom("race");
    PumpUntil([&] { return sender.heard.Has("entered idle"); }, "the entry");

    // The idle member's game is stuck: it reads nothing more, while the other sends far more than any backlog holds.
    const Bytes burst(RealtimeLimits::ValueBytes, 7);
    int sent = 0;
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         !sender.heard.Has("member left idle") && std::chrono::steady_clock::now() < deadline && sent < 4000;) {
        sender.client.RaiseEvent(1, burst, RealtimeReceivers::Others, true);
        ++sent;
        // Serves the sender alone. PumpUntil would serve the idle player too, which would then
        // read its backlog.
        sender.client.Service();
        std::this_thread::sleep_for(2ms); // slower than the relay reads, so that only the idle member falls behind
    }
    // The news may still be on its way when the sending ends, so the sender listens for up to two
    // seconds more.
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (!sender.heard.Has("member left idle") && std::chrono::steady_clock::now() < until) {
        sender.client.Service();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(sender.heard.Has("member left idle")) << "after " << sent << " events of 16 KiB";
    // Nothing may follow the leave in the log, above all no line saying that the sender itself was
    // disconnected.
    EXPECT_EQ(sender.heard.log.back(), "member left idle") << "the sender stays";
}

/// Where UDP is blocked, the same frames travel over TCP, in TLS to any host but this machine.
TEST_F(RelayTest, ARaceCarriesOverTcpWhereUdpIsBlocked) {
    Files::TemporaryFolder folder;
    WriteSelfSignedCertificate(folder.Path());
    const std::string certificate = (folder.Path() / "cert.pem").string();
    // Lets the TLS client accept the test's self-signed certificate. It has to be set before the
    // client's TLS settings are made below, and it is unset at the end because the whole process
    // shares its environment.
    setenv("SSL_CERT_FILE", certificate.c_str(), 1);
    Relay secure({.certificate = certificate, .privateKey = folder.Path() / "key.pem", .apps = TestApps});
    const RealtimeSignIn signIn{.appId = "app", .appVersion = "1", .region = "eu"};

    Player& onUdp = *players.emplace_back(std::make_unique<Player>());
    Player& onTls = *players.emplace_back(std::make_unique<Player>());
    RealtimeSignIn udp = signIn, tls = signIn;
    udp.userId = Anonymous("udp");
    tls.userId = Anonymous("tls");
    // Both clients get the same port number, one for UDP and the other for TCP with TLS, and meet
    // in one room of the same relay.
    ASSERT_TRUE(onUdp.client.Connect("127.0.0.1", secure.Port(), udp));
    ASSERT_TRUE(onTls.client.Connect("127.0.0.1", secure.Port(), tls, {.stream = true, .tls = StreamTls::Client()}));
    PumpUntil([&] { return onUdp.heard.Has("connected") && onTls.heard.Has("connected"); }, "both sign-ins");
    EXPECT_TRUE(onTls.client.OverStream());

    onTls.client.CreateRoom({.roomId = "race"});
    PumpUntil([&] { return onTls.heard.Has("created"); }, "the room");
    onUdp.client.JoinRoom("race");
    PumpUntil([&] { return onTls.heard.Has("entered udp"); }, "the entry");
    // An Ethernet packet holds 1500 bytes, so on the UDP side an event of 3000 has to travel in
    // pieces and be put together again. The check below compares all of its bytes.
    onTls.client.RaiseEvent(1, Bytes(3000, 9), RealtimeReceivers::Others, false);
    onUdp.client.RaiseEvent(1, Bytes{1}, RealtimeReceivers::Others, true);
    PumpUntil([&] { return !onUdp.heard.events.empty() && !onTls.heard.events.empty(); }, "the events");
    EXPECT_EQ(onUdp.heard.events[0].second, RealtimeValue(Bytes(3000, 9)));

    onTls.client.Disconnect();
    PumpUntil([&] { return onUdp.heard.Has("member left tls"); }, "the leaver's removal");
    unsetenv("SSL_CERT_FILE");

    // Kept out of the list of players, as it needs no serving: Connect itself must return false.
    // The address is one set aside for documentation.
    Heard plain;
    RealtimeClient elsewhere(plain);
    EXPECT_FALSE(elsewhere.Connect("192.0.2.1", secure.Port(), udp, {.stream = true}))
        << "plain TCP only to this machine";
}

TEST_F(RelayTest, AClientThatUdpLeavesUnansweredFallsBackToTcpOnItsOwn) {
    // A socket that takes UDP and never answers, and the relay's TCP on the same number, which another socket may
    // hold: so a few numbers are tried.
    FileDescriptor blackHole;
    // Optional, because the relay can be built only once a number is found that is free for TCP as
    // well.
    std::optional<Relay> behindAFirewall;
    for (int attempt = 0; attempt < 20 && !behindAFirewall; ++attempt) {
        // Port 0 lets the system choose a free UDP number. The relay then tries that number for
        // TCP and throws when it cannot have it. The next socket is bound before this one is
        // replaced, so the next turn tries another number.
        blackHole = UdpSocket::Bind("127.0.0.1", 0);
        try {
            behindAFirewall.emplace(RelayOptions{.streamPort = UdpSocket::LocalPort(blackHole), .apps = TestApps});
        } catch (const std::runtime_error&) {
        }
    }
    ASSERT_TRUE(behindAFirewall);
    const int port = UdpSocket::LocalPort(blackHole);
    Player& player = *players.emplace_back(std::make_unique<Player>());
    // The client is allowed to fall back but not told to use TCP. The wait below covers the
    // unanswered UDP attempt and the sign-in over TCP, so the two together must fit into
    // PumpUntil's ten seconds.
    ASSERT_TRUE(player.client.Connect("127.0.0.1", port,
                                      {.appId = "app", .appVersion = "1", .region = "eu", .userId = "walled"},
                                      {.fallBack = true}));
    PumpUntil([&] { return player.heard.Has("connected"); }, "the sign-in over TCP");
    EXPECT_TRUE(player.client.OverStream());
    player.client.CreateRoom({});
    PumpUntil([&] { return player.heard.Has("created"); }, "a room over TCP");
}

/// A frame as a link carries it: its length, its channel, its bytes.
std::string StreamFrame(const RealtimeWriter& frame) {
    // The length takes four bytes, lowest first, and does not count the channel byte. A frame of
    // 300 bytes starts with 44, 1, 0, 0, since 300 is 256 + 44.
    const Bytes& data = frame.Data();
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(data.size() >> shift));
    bytes.push_back(static_cast<char>(ReliableChannel));
    bytes.append(data.begin(), data.end());
    return bytes;
}

TEST_F(RelayTest, AFloodOfFramesOnOneLinkHoldsUpNoRace) {
    Player& host = Online("host");
    Player& guest = Online("guest");
    host.client.CreateRoom({.roomId = "race"});
    PumpUntil([&] { return host.heard.Has("created"); }, "the room");
    guest.client.JoinRoom("race");
    PumpUntil([&] { return host.heard.Has("entered guest"); }, "the entry");

    // Another signs in anonymously over TCP, then sends small frames outside any room as fast as they are taken.
    const FileDescriptor flooder = SilentStream(relay.Port());
    RealtimeWriter hello = StartFrame(RealtimeFrame::Hello);
    hello.U8(RealtimeProtocolVersion);
    for (const char* field : {"app", "1", "eu"})
        hello.Text(field);
    hello.U8(0); // anonymous
    for (const char* field : {"flooder", "", "flood"})
        hello.Text(field);
    // One sign-in, then keep-alives up to at least 1 MiB, so that a single send can carry a great
    // many small frames.
    std::string frames = StreamFrame(hello);
    const std::string keepAlive = StreamFrame(StartFrame(RealtimeFrame::KeepAlive));
    while (frames.size() < 1 << 20)
        frames += keepAlive;
    // Shared with the flooding thread, hence atomic: the thread reads the stop flag and adds up
    // the bytes that the system took.
    std::atomic<bool> stop = false;
    std::atomic<std::size_t> flooded = 0;
    std::jthread flood([&] {
        // Non-blocking, so that the thread does not hang in a send while the relay holds it back,
        // and goes on looking at the stop flag.
        fcntl(flooder.Get(), F_SETFL, O_NONBLOCK);
        for (std::size_t at = 0; !stop && flooded < std::size_t{16} << 20;) {
            // A send may take just part of the buffer, and the next one goes on from that very
            // byte, so the frames stay whole in the stream. MSG_NOSIGNAL makes a closed connection
            // an error and not a signal that would end the process.
            const auto sent = send(flooder.Get(), frames.data() + at, frames.size() - at, MSG_NOSIGNAL);
            if (sent > 0) {
                flooded += static_cast<std::size_t>(sent);
                at = (at + static_cast<std::size_t>(sent)) % frames.size();
                if (at == 0) at = StreamFrame(hello).size(); // one sign-in, then frames
            } else {
                // The send took nothing: wait until the socket has room, for 10 ms at most, then
                // look at the stop flag again.
                pollfd ready{.fd = flooder.Get(), .events = POLLOUT, .revents = 0};
                poll(&ready, 1, 10);
            }
        }
    });

    // Meanwhile the race's events keep crossing the relay in good time.
    auto worst = 0ms;
    for (const auto until = std::chrono::steady_clock::now() + 1500ms; std::chrono::steady_clock::now() < until;) {
        // One event at a time: the next goes out after the last has arrived, and the longest trip
        // is kept. A trip includes PumpUntil's sleeps of a millisecond, which are small beside the
        // 500 ms allowed.
        const std::size_t seen = guest.heard.events.size();
        const auto sent = std::chrono::steady_clock::now();
        host.client.RaiseEvent(1, static_cast<std::int32_t>(seen), RealtimeReceivers::Others, true);
        PumpUntil([&] { return guest.heard.events.size() > seen; }, "an event beside the flood");
        worst = std::max(
            worst, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent));
    }
    // Has to come before the join, or the test would wait until the thread had sent its 16 MiB.
    stop = true;
    flood.join();
    EXPECT_GT(flooded.load(), std::size_t{1} << 20) << "the flood reached the relay";
    EXPECT_LT(worst, 500ms);
}

TEST_F(RelayTest, ARefusedSignInIsTheConnectionsLastWhateverFollowsItOnTheWay) {
    Player& host = Online("host");
    host.client.CreateRoom({.roomId = "race"});
    PumpUntil([&] { return host.heard.Has("created"); }, "the room");

    // A whole anonymous sign-in as a link carries it. The nickname is the one thing that differs
    // between the sign-in to be refused and the good one.
    const auto hello = [](std::string_view nickname) {
        RealtimeWriter frame = StartFrame(RealtimeFrame::Hello);
        frame.U8(RealtimeProtocolVersion);
        for (const char* field : {"app", "1", "eu"})
            frame.Text(field);
        frame.U8(0); // anonymous
        // Noted under its name, so that an entry would be logged as "entered intruder", the line
        // that is looked for below.
        frame.Text(Anonymous("intruder"));
        frame.Text("");
        frame.Text(nickname);
        return StreamFrame(frame);
    };
    RealtimeWriter join = StartFrame(RealtimeFrame::JoinRoom);
    join.Text("race");
    join.Text("");
    // A sign-in that is refused, then a good one and an entry right behind it in the same write.
    const FileDescriptor socket = SilentStream(relay.Port());
    // The nickname of 100 characters is what gets the first sign-in refused. With all three frames
    // in one write, the relay may already hold the good sign-in and the join when it refuses the
    // first.
    const std::string frames = hello(std::string(100, 'n')) + hello("fine") + StreamFrame(join);
    ASSERT_EQ(send(socket.Get(), frames.data(), frames.size(), MSG_NOSIGNAL), static_cast<ssize_t>(frames.size()));
    EXPECT_TRUE(ClosedWithin(socket, 3s));
    // An entry that slipped in before the close would take a moment to reach the host.
    Settle();
    EXPECT_FALSE(host.heard.Has("entered intruder")) << "a connection whose sign-in was refused entered the room";

    Player& player = Online("after");
    player.client.JoinRoom("race");
    PumpUntil([&] { return host.heard.Has("entered after"); }, "the next game's entry");
}

TEST_F(RelayTest, OneAddressHoldsOnlyItsShareOfTcpAndASilentLinkIsClosed) {
    // The silence allowed is long enough that a close beyond the share, however late a loaded machine makes it, is
    // still told from a close for silence.
    Relay small({.apps = TestApps, .streamLinksPerAddress = 2, .streamSilenceSeconds = 4});
    // The two clients differ in one setting: the talking one sends a keep-alive each 100 ms, far
    // inside the 4 seconds of silence allowed, while the quiet one sets no pace of its own.
    Player& quiet = *players.emplace_back(std::make_unique<Player>());
    Player& talking = *players.emplace_back(std::make_unique<Player>());
    ASSERT_TRUE(quiet.client.Connect("127.0.0.1", small.Port(),
                                     {.appId = "app", .appVersion = "1", .region = "eu", .userId = "quiet"},
                                     {.stream = true}));
    ASSERT_TRUE(talking.client.Connect("127.0.0.1", small.Port(),
                                       {.appId = "app", .appVersion = "1", .region = "eu", .userId = "talking"},
                                       {.stream = true, .keepAliveMs = 100}));
    PumpUntil([&] { return quiet.heard.Has("connected") && talking.heard.Has("connected"); }, "both sign-ins");

    // The two signed-in clients hold both places. This link has to close within three seconds,
    // before four seconds of silence could be the reason.
    const FileDescriptor third = SilentStream(small.Port());
    EXPECT_TRUE(ClosedWithin(third, 3s)) << "beyond one address's share";

    // Both clients are served all along, so the quiet one loses its link for what it does not send
    // and not because the test neglects it.
    PumpUntil([&] { return quiet.client.GetState() == RealtimeClient::State::Disconnected; }, "the silent link's end");
    Settle();
    EXPECT_TRUE(talking.client.IsConnected()) << "a game that says it is there stays";
}

TEST_F(RelayTest, ARoomWithoutALimitStillTakesNoMoreThanTheRelaysLimit) {
    // One more than the 255 that the relay lets into a room.
    constexpr int Racers = 256;
    std::vector<Player*> racers;
    // Connect and not Online, so that the 256 sign-ins run side by side and not one after the
    // other.
    for (int racer = 0; racer < Racers; ++racer)
        racers.push_back(&Connect(fmt::format("racer{}", racer)));
    PumpUntil([&] { return std::ranges::all_of(racers, [](Player* p) { return p->heard.Has("connected"); }); },
              "every sign-in");
    // Zero sets no limit of the room's own, so the relay's limit holds. The creator and 254 others
    // make 255, and the one racer left over is refused as by any full room.
    racers[0]->client.CreateRoom({.roomId = "open", .maxPlayers = 0});
    PumpUntil([&] { return racers[0]->heard.Has("created"); }, "the room");
    for (int racer = 1; racer < Racers; ++racer)
        racers[racer]->client.JoinRoom("open");
    // The creator logs "created", which is not counted here, so the answers awaited are those of
    // the other 255.
    const auto answered = [&] {
        return std::ranges::count_if(racers,
                                     [](Player* p) { return p->heard.Has("joined") || p->heard.Has("enter failed"); });
    };
    PumpUntil([&] { return answered() == Racers - 1; }, "every answer");
    const auto refused = std::ranges::find_if(racers, [](Player* p) { return p->heard.Has("enter failed"); });
    ASSERT_NE(refused, racers.end());
    EXPECT_EQ((*refused)->heard.lastError, RealtimeErrors::RoomFull);
    EXPECT_EQ(std::ranges::count_if(racers, [](Player* p) { return p->heard.Has("joined"); }), 254);
}

TEST_F(RelayTest, ALobbyWhoseRoomsFillMoreThanAFrameIsListedInSeveral) {
    // Four rooms with two values of nearly 16 KiB each come to about 128 KiB. One frame cannot
    // carry that: the next test takes 70 KiB as already too large.
    constexpr int Rooms = 4;
    for (int room = 0; room < Rooms; ++room) {
        Player& host = Online(fmt::format("host{}", room));
        // Each entry as large as a value may be, and the room nearly as large as the relay keeps.
        const std::string half(RealtimeLimits::ValueBytes - 64, static_cast<char>('a' + room));
        host.client.CreateRoom({.properties = {{"m", half}, {"n", half}}, .lobbyKeys = {"m", "n"}});
        PumpUntil([&] { return host.heard.Has("created"); }, "the room");
    }
    Player& onTcp = *players.emplace_back(std::make_unique<Player>());
    ASSERT_TRUE(onTcp.client.Connect("127.0.0.1", relay.Port(),
                                     {.appId = "app", .appVersion = "1", .region = "eu", .userId = Anonymous("tcp")},
                                     {.stream = true}));
    PumpUntil([&] { return onTcp.heard.Has("connected"); }, "the sign-in");
    onTcp.client.JoinLobby();
    // The listener merges updates by room id, so the list grows to four however many frames it
    // came in.
    PumpUntil([&] { return onTcp.heard.rooms.size() == Rooms; }, "every room in the list");
    EXPECT_TRUE(onTcp.client.IsConnected());
}

TEST_F(RelayTest, AValueLargerThanTheRelayTakesIsRefusedHereAndTheRacerCarriesOn) {
    Player& host = Online("host");
    // One beyond a frame, one beyond a value: either would make the relay cut the link as a broken client's.
    const std::string beyondFrame(70 * 1024, 'x'), beyondValue(RealtimeLimits::ValueBytes + 1, 'x');
    // The client turns the request down itself and returns false. Nothing reaches the relay that
    // would make it cut the link.
    for (const std::string* large : {&beyondFrame, &beyondValue})
        EXPECT_FALSE(host.client.CreateRoom({.properties = {{"n", *large}}})) << large->size() << " bytes";
    ASSERT_TRUE(host.client.CreateRoom({.roomId = "room", .properties = {{"n", "Pig Pen"}}}))
        << "a refused request leaves the game free to make another";
    PumpUntil([&] { return host.heard.Has("created"); }, "the room");

    // The limit on a value holds for changes to a room and for events too, each refused by the
    // call's own result.
    EXPECT_FALSE(host.client.SetRoomProperties({{"n", beyondValue}}));
    EXPECT_FALSE(host.client.RaiseEvent(1, beyondValue, RealtimeReceivers::Others, true));
    // The one change that the client took, so the "properties" awaited here has to come from it.
    ASSERT_TRUE(host.client.SetRoomProperties({{"n", "Sty"}}));
    PumpUntil([&] { return host.heard.Has("properties"); }, "the change");
    EXPECT_TRUE(host.client.IsConnected());
    const RealtimeValue* name = FindProperty(host.client.Room()->properties, RealtimeValue("n"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, RealtimeValue("Sty"));
}

} // namespace
} // namespace Server
