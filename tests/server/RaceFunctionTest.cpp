/*
 * Tests the cloud function "Race" against each kind of store: starting a race spends a ticket, a
 * claim pays trophies and dollars, and purchases, imports and developer operations change the same
 * profile. A test records rounds as the relay would, then sends requests through Call, which runs
 * the function inside a database transaction and gives back its JSON answer. The player, the
 * clock, the overrides and the developer flag are members that Call reads anew each time, so a
 * test changes them between calls. A claim needs both a ticket spent on the race and a recorded
 * round with the player in it.
 */
#include "engine/net/realtime/RealtimeWire.h"
#include "engine/platform/Files.h"
#include "server/players/CloudFunction.h"
#include "server/players/Database.h"
#include "server/players/races/RaceRounds.h"
#include "tests/support/TestStores.h"

#include <gtest/gtest.h>

namespace Server {
namespace {

using namespace Engine;

/// The "Race" function of one player, on a clock that the test moves.
class RaceFunctionTest : public StoreTest {
protected:
    // The cap of 3 tickets and the 900 seconds for each new one are written over whatever the
    // request held, so a test that wants to send other values must build its own FunctionCall. The
    // request is taken by value, which lets a test send one constant claim twice.
    Json Call(Json request) {
        request["cap"] = 3;
        request["regenSeconds"] = 900;
        const FunctionCall call{player, request,  now,       folder.Path(), database,
                                store,  sessions, developer, folder.Path(), overrides};
        Json answer;
        database.Transact([&] { answer = FindCloudFunction("Race").function(call); });
        return answer;
    }
    /// The relay saw round `round` of `room` start with these players in it.
    void Ran(const std::string& room, int round, const std::vector<std::string>& racers) {
        std::vector<std::string> ids;
        for (const std::string& racer : racers)
            ids.push_back(RealtimeSignedInId(racer));
        // Rounds are recorded under the ids that the relay gives to players signed in by token,
        // not under the store's own ids. They carry the time of the test's clock, by which they
        // later grow too old.
        RaceRounds(database).Record(room, round, ids, now.ToUnixMilliseconds());
    }

    Files::TemporaryFolder folder;
    // The order of these members matters: the player below is looked up through the store while
    // the fixture is still being built.
    PlayerStore store{database};
    Sessions sessions;
    Json overrides = Json::object();
    std::string player = store.FindPlayer("ann", true);
    DateTime now = DateTime(2026, 12, 29, 12);
    bool developer = false;
};

TEST_P(RaceFunctionTest, KeepsEachPlayersTicketsAndPrizesAcrossCalls) {
    Ran("room1234", 1, {player, store.FindPlayer("bob", true)});
    EXPECT_EQ(Call({{"op", "start"}, {"raceKey", "room1234:1"}})["spent"], true);
    // Three tickets less the one spent leave 2. A new one takes 900 seconds, of which 60 have
    // passed, so 840 seconds or 840'000 ms remain.
    now = now.AddSeconds(60);
    const Json claim = {{"op", "claim"}, {"raceKey", "room1234:1"}, {"place", 1},
                        {"racers", 4},   {"trophies", 3},           {"dollars", 3}};
    EXPECT_EQ(Call(claim)["grant"], Json({{"trophies", 3}, {"dollars", 3}}));
    const Json profile = Call({{"op", "profile"}})["profile"];
    EXPECT_EQ(profile["tickets"], 2);
    EXPECT_EQ(profile["trophies"], 3);
    EXPECT_EQ(profile["nextTicketInMs"], 840'000);
    EXPECT_EQ(Call(claim)["repeated"], true);

    // From here Call acts for Bob, who was in the recorded round too but spent no ticket on it:
    // being in the round does not pay by itself.
    player = store.FindPlayer("bob", true);
    EXPECT_EQ(Call({{"op", "profile"}})["profile"]["trophies"], 0);
    EXPECT_EQ(Call({{"op", "claim"},
                    {"raceKey", "room1234:1"},
                    {"place", 1},
                    {"racers", 4},
                    {"trophies", 3},
                    {"dollars", 3}})["error"],
              "no_ticket");
}

TEST_P(RaceFunctionTest, BoundsWhatAClientAsksForByTheServersOwnLimits) {
    // Call would overwrite these two fields, so the request goes to the function by hand. The
    // profile must still show 3 and 900.
    Json request = {{"op", "profile"}, {"cap", 1000}, {"regenSeconds", 1}};
    const FunctionCall call{player, request,  now,   folder.Path(), database,
                            store,  sessions, false, folder.Path(), overrides};
    Json answer;
    database.Transact([&] { answer = FindCloudFunction("Race").function(call); });
    EXPECT_EQ(answer["profile"]["cap"], 3);
    EXPECT_EQ(answer["profile"]["regenSeconds"], 900);

    Ran("room1234", 1, {player});
    Call({{"op", "start"}, {"raceKey", "room1234:1"}});
    EXPECT_EQ(Call({{"op", "claim"},
                    {"raceKey", "room1234:1"},
                    {"place", 1},
                    {"racers", 2},
                    {"trophies", 500},
                    {"dollars", 500}})["grant"],
              Json({{"trophies", 1}, {"dollars", 1}})); // what the games' table pays the first of two
    EXPECT_EQ(Call({{"op", "buyTicket"}, {"source", "rv"}, {"purchaseId", "abcdefgh12"}, {"amount", 50}})["amount"], 5);
}

TEST_P(RaceFunctionTest, ATicketBoughtWithRubiesIsPaidFromTheWalletLastPushedLessTheTicketsBoughtSince) {
    const auto push = [&](int rubies) {
        database.Transact([&] {
            store.Write(player, {{"Currency", DumpJson({{"Balances", {{"Coins", 900}, {"Rubies", rubies}}}})}}, {});
        });
    };
    int bought = 0;
    // Without an id, each call takes the next number, also when the purchase is then refused. The
    // refusal before any wallet is pushed uses up "rubybuy1", so the first ticket paid for is
    // "rubybuy2", the id that is sent again below.
    const auto buy = [&](int amount = 1, std::string id = "") {
        if (id.empty()) id = "rubybuy" + std::to_string(++bought);
        return Call({{"op", "buyTicket"}, {"source", "rubies"}, {"purchaseId", id}, {"amount", amount}});
    };
    const auto tickets = [&] { return Call({{"op", "profile"}})["profile"]["tickets"].get<int>(); };
    EXPECT_EQ(buy()["error"], "not_enough_rubies") << "no wallet pushed yet";

    push(50); // at 20 rubies a ticket
    EXPECT_EQ(buy()["bought"], true);
    EXPECT_EQ(buy(1, "rubybuy2")["bought"], false) << "a repeated purchase is neither paid nor refused";
    EXPECT_EQ(buy()["bought"], true);
    // Two tickets at 20 have taken 40 of the 50 rubies, and the 10 left do not pay for a third.
    const Json refused = buy();
    EXPECT_EQ(refused["ok"], false);
    EXPECT_EQ(refused["error"], "not_enough_rubies");
    EXPECT_EQ(refused["profile"]["tickets"], 5) << "the full three and the two paid for";
    EXPECT_EQ(tickets(), 5);

    push(10); // the device's wallet after those tickets, and a reward
    EXPECT_EQ(buy()["error"], "not_enough_rubies");
    // A new push starts the count afresh: the 40 rubies spent before it are not taken off again.
    // Of 55, two tickets take 40, and the 15 left are too few for another.
    push(55);
    EXPECT_EQ(buy(3)["error"], "not_enough_rubies") << "three tickets cost sixty rubies";
    EXPECT_EQ(buy(2)["amount"], 2);
    EXPECT_EQ(buy()["error"], "not_enough_rubies");
    EXPECT_EQ(tickets(), 7);

    push(100); // many tickets after one push, each counted against it
    int paid = 0;
    // Each turn buys under a new id and the loop ends at the first refusal: 100 rubies at 20 a
    // ticket make five.
    while (buy()["ok"] == true)
        ++paid;
    EXPECT_EQ(paid, 5);
}

TEST_P(RaceFunctionTest, PaysOnlyForARoundThatTheRelayStartedWithThePlayerInIt) {
    const std::string bob = store.FindPlayer("bob", true);
    Ran("room1234", 1, {bob});
    Ran("early123", 1, {player});
    Ran("early123", 2, {player});
    const auto claim = [&](const std::string& key) {
        return Call({{"op", "claim"}, {"raceKey", key}, {"place", 1}, {"racers", 2}, {"trophies", 1}, {"dollars", 1}});
    };
    // A ticket spent on a key of one's own making, or on a round that ran without one, pays nothing.
    for (const std::string key : {"room1234:1", "room1234:2", "madeup12:1"}) {
        // The start succeeds for each key and the three keys use up all three tickets; it is the
        // claim that checks the round.
        EXPECT_EQ(Call({{"op", "start"}, {"raceKey", key}})["spent"], true) << key;
        const Json refused = claim(key);
        EXPECT_EQ(refused["ok"], false) << key;
        EXPECT_EQ(refused["error"], RaceRounds::UnknownRace) << key;
        EXPECT_EQ(refused["profile"]["trophies"], 0) << key;
    }
    // Nor does a round in which someone signed in anonymously under the player's id.
    RaceRounds(database).Record("room1234", 2, {RealtimeAnonymousId(player)}, now.ToUnixMilliseconds());
    EXPECT_EQ(claim("room1234:2")["error"], RaceRounds::UnknownRace);

    // The ticket spent on this key earlier still counts, so once the round is recorded with the
    // signed-in player the claim pays without another start.
    Ran("room1234", 2, {player, bob});
    EXPECT_EQ(claim("room1234:2")["grant"], Json({{"trophies", 1}, {"dollars", 1}}));
    EXPECT_EQ(claim("room1234:2")["repeated"], true);
    EXPECT_EQ(Call({{"op", "profile"}})["profile"]["trophies"], 1);

    // A round is kept as long as a game keeps its claim, and no longer.
    now = now.AddSeconds(7 * 24 * 3600);
    for (const std::string key : {"early123:1", "early123:2"})
        Call({{"op", "start"}, {"raceKey", key}});
    EXPECT_EQ(claim("early123:1")["ok"], true) << "a claim sent a week after its race";
    // Nine days after its round the claim is too late, though its ticket was spent in time.
    now = now.AddSeconds(2 * 24 * 3600);
    Ran("other123", 1, {bob}); // a new round drops those kept too long
    EXPECT_EQ(claim("early123:2")["error"], RaceRounds::UnknownRace);
}

TEST_P(RaceFunctionTest, AnImportIsTakenOverAsOftenAsItsLimitSays) {
    const Json import = {
        {"op", "import"}, {"tickets", 1}, {"trophies", 15}, {"nextTicketInMs", 300'000}, {"importLimit", 1}};
    const Json first = Call(import);
    EXPECT_EQ(first["imported"], true);
    EXPECT_EQ(first["profile"]["tickets"], 1);
    EXPECT_EQ(first["profile"]["trophies"], 15);
    EXPECT_EQ(first["profile"]["nextTicketInMs"], 300'000);

    Json more = import;
    more["trophies"] = 900;
    more["tickets"] = 3;
    const Json second = Call(more);
    EXPECT_EQ(second["ok"], true);
    EXPECT_EQ(second["imported"], false);
    EXPECT_EQ(second["profile"]["trophies"], 15);

    // The lower of the two limits holds. The request asks for 2 while the settings are still
    // untouched; later the settings allow 5 but the request still says 2, and two imports are
    // already done.
    more["importLimit"] = 2;
    more["trophies"] = 1'000'000;
    EXPECT_EQ(Call(more)["imported"], false) << "a game cannot ask for more imports than the server's settings";
    overrides["multiplayer"] = {{"profile_import_limit", 2}};
    EXPECT_EQ(Call(more)["profile"]["trophies"], 10000) << "an import carries a bounded number of trophies";
    overrides["multiplayer"] = {{"profile_import_limit", 5}};
    EXPECT_EQ(Call(more)["imported"], false) << "nor more than it asks for itself";
    more.erase("tickets");
    EXPECT_EQ(Call(more)["error"], "bad_request");
}

TEST_P(RaceFunctionTest, DeveloperOperationsNeedADeveloperServer) {
    EXPECT_EQ(Call({{"op", "devWin"}, {"trophies", 5}})["error"], "dev_tools_off");
    EXPECT_EQ(Call({{"op", "devSet"}, {"tickets", 0}})["error"], "dev_tools_off");
    // Read again at each call, so the same requests now go through.
    developer = true;
    EXPECT_EQ(Call({{"op", "devWin"}, {"trophies", 5}})["profile"]["trophies"], 5);
    EXPECT_EQ(Call({{"op", "devWin"}, {"trophies", "5"}})["error"], "bad_request");
    EXPECT_EQ(Call({{"op", "devSet"}, {"tickets", 0}})["profile"]["tickets"], 0);
}

// Runs every test above once for each store, under the name that StoreName gives it.
INSTANTIATE_TEST_SUITE_P(Stores, RaceFunctionTest, AllStores, StoreName);

} // namespace
} // namespace Server
