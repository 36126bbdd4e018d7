#include "engine/core/ScopeExit.h"
#include "engine/platform/Files.h"
#include "server/Backend.h"
#include "server/players/PlayerStore.h"
#include "tests/support/RelayRound.h"
#include "tests/support/TestStores.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <semaphore>
#include <set>
#include <thread>

namespace Server {
namespace {

using namespace Engine;

/// Three servers on one PostgreSQL, as behind a load balancer: each with a data folder of its own, all on one clock.
class SeveralServersTest : public testing::Test {
protected:
    static constexpr int Servers = 3;

    SeveralServersTest() {
        if (!store.Missing().empty()) return;
        for (int i = 0; i < Servers; ++i) {
            folders.push_back(std::make_unique<Files::TemporaryFolder>());
            servers.push_back(std::make_unique<Backend>(
                BackendOptions{.contentDir = content.Path(),
                               .dataDir = folders.back()->Path(),
                               .database = store.Location(),
                               .clock = [this] { return DateTime(2026, 1, 7, 12).AddMinutes(minutes); },
                               .developerMode = true}));
        }
    }

    void SetUp() override {
        if (!store.Missing().empty()) GTEST_SKIP() << store.Missing();
    }

    Json Post(int server, const std::string& path, const Json& body, const std::string& ticket = "") {
        const auto answer = httplib::Client(servers[static_cast<size_t>(server)]->Url())
                                .Post(path, {{"X-Authorization", ticket}}, DumpJson(body), "application/json");
        if (!answer) return {{"code", 0}};
        return ParseJson(answer->body);
    }
    Json Login(int server, const std::string& customId) {
        return Post(server, "/Client/LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", true}})["data"];
    }
    Json Call(int server, const std::string& ticket, const std::string& function, const Json& parameter) {
        const Json body = {{"FunctionName", function}, {"FunctionParameter", parameter}};
        return Post(server, "/Client/ExecuteCloudScript", body, ticket)["data"]["FunctionResult"];
    }

    TestStore store{Store::Postgres};
    Files::TemporaryFolder content;
    std::atomic<int> minutes = 0;
    std::vector<std::unique_ptr<Files::TemporaryFolder>> folders;
    std::vector<std::unique_ptr<Backend>> servers;
};

TEST_F(SeveralServersTest, ASaveWrittenThroughOneIsReadThroughEveryOtherWithTheTicketThatOneIssued) {
    const Json ann = Login(0, "ann");
    const std::string ticket = ann["SessionTicket"];
    ASSERT_EQ(Post(0, "/Client/UpdateUserData", {{"Data", {{"save", "one"}}}}, ticket)["data"]["DataVersion"], 1);
    for (int server = 1; server < Servers; ++server) {
        const Json read = Post(server, "/Client/GetUserData", Json::object(), ticket)["data"];
        EXPECT_EQ(read["Data"]["save"]["Value"], "one") << server;
        EXPECT_EQ(read["DataVersion"], 1) << server;
    }
    EXPECT_EQ(Post(2, "/Client/UpdateUserData", {{"Data", {{"save", "two"}}}}, ticket)["data"]["DataVersion"], 2);
    EXPECT_EQ(
        Post(1, "/Client/GetUserData", {{"IfChangedFromDataVersion", 1}}, ticket)["data"]["Data"]["save"]["Value"],
        "two");
    EXPECT_EQ(Login(1, "ann")["PlayFabId"], ann["PlayFabId"]) << "one account, whichever server it logs in at";

    // The login at the second server ended the first session on every server: there at once, and at the others,
    // which remembered it, as soon as they heard of the login.
    EXPECT_EQ(Post(1, "/Client/GetUserData", Json::object(), ticket)["code"], 401);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int server = 0; server < Servers; ++server) {
        Json code;
        do
            code = Post(server, "/Client/GetUserData", Json::object(), ticket)["code"];
        while (code != 401 && std::chrono::steady_clock::now() < until);
        EXPECT_EQ(code, 401) << server;
    }
}

// Every server remembers the tickets that it verified, and hears from the database of every session that changes at
// any server: a login at one, or an account deleted, ends the session that the others remember, as soon as the news
// arrives, while the tickets of other players stay remembered.
TEST_F(SeveralServersTest, ALoginOrADeletionAtOneServerEndsTheSessionThatTheOthersRememberedAtOnce) {
    using Clock = std::chrono::steady_clock;
    const auto read = [&](int server, const std::string& ticket) {
        return Post(server, "/Client/GetUserData", Json::object(), ticket)["code"];
    };
    // Refused at every server but `except`, within a time that the news takes, not one that a cache would outlive.
    const auto refusedEverywhere = [&](const std::string& ticket, int except) {
        const auto until = Clock::now() + std::chrono::seconds(10);
        for (int server = 0; server < Servers; ++server)
            while (server != except && read(server, ticket) != 401)
                if (Clock::now() > until) return false;
        return true;
    };
    std::string ticket = Login(0, "ann")["SessionTicket"];
    const std::string bobs = Login(2, "bob")["SessionTicket"];
    for (int round = 0; round < Servers; ++round) {
        for (int server = 0; server < Servers; ++server) {
            ASSERT_EQ(read(server, ticket), 200) << server;
            ASSERT_EQ(read(server, ticket), 200) << server << ", remembered";
        }
        const int at = (round + 1) % Servers;
        const Json login = Login(at, "ann");
        EXPECT_EQ(read(at, ticket), 401) << "refused at once where the login was";
        EXPECT_TRUE(refusedEverywhere(ticket, at)) << "round " << round;
        ticket = login["SessionTicket"];
        for (int server = 0; server < Servers; ++server)
            EXPECT_EQ(read(server, bobs), 200) << server;
    }
    for (int server = 0; server < Servers; ++server)
        ASSERT_EQ(read(server, ticket), 200) << server;
    ASSERT_TRUE(Call(1, ticket, "DeleteMyAccount", Json::object()).is_object());
    EXPECT_TRUE(refusedEverywhere(ticket, -1));
}

// Saves and logins of one player run beside each other on every server, each locking only that player's rows: saves
// at once each take a version of their own, none lost, and logins at once make one account and leave one live ticket.
TEST_F(SeveralServersTest, OnePlayersSavesAndLoginsAtEveryServerAtOnceLoseNothingAndLeaveOneTicket) {
    constexpr int Each = 10;
    const std::string ticket = Login(0, "ann")["SessionTicket"];
    std::vector<std::atomic<int>> taken(Servers * Each + 1);
    std::set<std::string> accounts;
    std::vector<std::string> tickets;
    std::mutex mutex;
    {
        std::vector<std::jthread> calls;
        for (int i = 0; i < Servers * Each; ++i)
            calls.emplace_back([&, i] {
                const Json saved = Post(i % Servers, "/Client/UpdateUserData",
                                        {{"Data", {{"save" + std::to_string(i % 3), std::to_string(i)}}}}, ticket);
                const int version = saved["data"].value("DataVersion", 0);
                if (version > 0 && version < std::ssize(taken)) ++taken[static_cast<size_t>(version)];
            });
        for (int i = 0; i < Servers * 4; ++i)
            calls.emplace_back([&, i] {
                const Json login = Login(i % Servers, "bob");
                const std::scoped_lock lock(mutex);
                accounts.insert(login.value("PlayFabId", ""));
                tickets.push_back(login.value("SessionTicket", ""));
            });
    }
    for (int version = 1; version < std::ssize(taken); ++version)
        EXPECT_EQ(taken[static_cast<size_t>(version)], 1) << "version " << version;
    EXPECT_EQ(Post(1, "/Client/GetUserData", Json::object(), ticket)["data"]["DataVersion"], Servers * Each);
    EXPECT_EQ(accounts.size(), 1);
    EXPECT_FALSE(accounts.contains(""));
    int live = 0;
    for (const std::string& issued : tickets)
        live += Post(2, "/Client/GetUserData", Json::object(), issued)["code"] == 200 ? 1 : 0;
    EXPECT_EQ(live, 1) << "one live ticket of the " << tickets.size() << " issued";
}

TEST_F(SeveralServersTest, ALeagueGroupIsTheSameFromEveryServer) {
    std::vector<std::string> tickets;
    for (int player = 0; player < Servers; ++player) {
        const Json login = Login(player, "racer" + std::to_string(player));
        tickets.push_back(login["SessionTicket"]);
        const Json joined = Call(player, tickets.back(), "LeaguesProd",
                                 {{"join", true}, {"nickname", "Racer" + std::to_string(player)}});
        ASSERT_TRUE(joined["joined"]) << joined;
    }
    minutes += 5; // recruiting is over, and bots take the free seats
    std::vector<Json> groups;
    for (int server = 0; server < Servers; ++server)
        for (int player = 0; player < Servers; ++player) {
            Json group = Call(server, tickets[static_cast<size_t>(player)], "LeaguesProd", {{"join", true}});
            ASSERT_EQ(group["rows"].size(), 30) << group;
            for (Json& row : group["rows"])
                row.erase("me");
            groups.push_back({{"week", group["week"]}, {"rows", group["rows"]}});
        }
    for (const Json& group : groups)
        EXPECT_EQ(group, groups.front());
}

// The leagues' clock that developers moved is every server's: one started later without developer mode keeps to it,
// rather than put it back for all of them.
TEST_F(SeveralServersTest, AServerNotInDeveloperModeLeavesTheSharedLeaguesClockWhereDevelopersMovedIt) {
    const std::string ticket = Login(0, "ann")["SessionTicket"];
    const int week = Call(0, ticket, "LeaguesProd", {{"join", true}, {"nickname", "Ann"}})["week"]["number"];
    const Json shifted = Call(0, ticket, "LeaguesProd", {{"op", "dev_shift"}, {"hours", 24 * 7}});
    ASSERT_EQ(shifted["week"]["number"], week + 1) << shifted;

    const Files::TemporaryFolder folder;
    const Backend plain(BackendOptions{
        .contentDir = content.Path(), .dataDir = folder.Path(), .database = store.Location(), .clock = [this] {
            return DateTime(2026, 1, 7, 12).AddMinutes(minutes);
        }});
    const auto weekAt = [&](const std::string& url) {
        const auto answer = httplib::Client(url).Post(
            "/Client/ExecuteCloudScript", {{"X-Authorization", ticket}},
            DumpJson({{"FunctionName", "LeaguesProd"}, {"FunctionParameter", {{"join", true}}}}), "application/json");
        return answer ? ParseJson(answer->body)["data"]["FunctionResult"]["week"]["number"] : Json();
    };
    EXPECT_EQ(weekAt(plain.Url()), week + 1);
    EXPECT_EQ(weekAt(servers[1]->Url()), week + 1);
}

TEST_F(SeveralServersTest, FiftyClaimsOfOneRewardSpreadOverTheServersPayOnce) {
    for (const auto& folder : folders)
        Files::Write(folder->Path() / "promo_codes.json", R"({"OINK": {"rewards": [{"SkuId": "NoAds"}]}})");
    const std::string ticket = Login(0, "ann")["SessionTicket"];
    std::atomic<int> paid = 0, replays = 0, failed = 0;
    {
        std::vector<std::jthread> claims;
        for (int i = 0; i < 50; ++i)
            claims.emplace_back([&, i] {
                const Json claim = Call(i % Servers, ticket, "RedeemPromoCode", {{"code", "OINK"}});
                if (!claim.is_object())
                    ++failed;
                else if (claim["result"] == "Success" && !claim.value("replay", false))
                    ++paid;
                else if (claim["result"] == "AlreadyUsed" && claim.value("replay", false))
                    ++replays;
            });
    }
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(replays, 49);
    EXPECT_EQ(failed, 0);
}

// The calls of different players run beside each other at every server; those that share what they change take turns
// over it alone: a coupon that twenty players redeem at once at three servers serves one of them.
TEST_F(SeveralServersTest, ACouponThatTwentyPlayersRedeemAtOnceAtEveryServerServesOne) {
    for (const auto& folder : folders)
        Files::Write(folder->Path() / "promo_codes.json",
                     R"({"SNOUT": {"kind": "coupon", "rewards": [{"Coins": 5}]}})");
    std::vector<std::string> tickets;
    for (int i = 0; i < 20; ++i)
        tickets.push_back(Login(i % Servers, "coupon" + std::to_string(i))["SessionTicket"]);
    std::atomic<int> served = 0, refused = 0;
    {
        std::vector<std::jthread> claims;
        for (int i = 0; i < 20; ++i)
            claims.emplace_back([&, i] {
                const Json claim =
                    Call(i % Servers, tickets[static_cast<size_t>(i)], "RedeemPromoCode", {{"code", "SNOUT"}});
                if (claim.is_object() && claim["result"] == "Success") ++served;
                if (claim.is_object() && claim["result"] == "AlreadyUsed") ++refused;
            });
    }
    EXPECT_EQ(served, 1);
    EXPECT_EQ(refused, 19);
}

// Forty players join the leagues at once, spread over the servers: each takes one seat, no two take the same, the
// first group fills to its thirty before another opens, and once recruiting is over every server shows each group
// alike, its free seats taken by bots once.
TEST_F(SeveralServersTest, FortyPlayersJoiningAtOnceAtEveryServerTakeASeatEachInTwoGroups) {
    constexpr int Players = 40;
    std::vector<std::string> tickets;
    for (int i = 0; i < Players; ++i)
        tickets.push_back(Login(i % Servers, "joiner" + std::to_string(i))["SessionTicket"]);
    std::atomic<int> joined = 0;
    {
        std::vector<std::jthread> joins;
        for (int i = 0; i < Players; ++i)
            joins.emplace_back([&, i] {
                if (Call(i % Servers, tickets[static_cast<size_t>(i)], "LeaguesProd", {{"join", true}})
                        .value("joined", false))
                    ++joined;
            });
    }
    EXPECT_EQ(joined, Players);
    const auto database = store.Open();
    EXPECT_EQ(database->Run("SELECT COUNT(*), COUNT(DISTINCT player) FROM league_seats"),
              (std::vector<Database::Row>{{std::to_string(Players), std::to_string(Players)}}));
    EXPECT_EQ(database->Run("SELECT COUNT(*) FROM league_seats GROUP BY group_id ORDER BY group_id"),
              (std::vector<Database::Row>{{"30"}, {"10"}}));
    minutes += 5;
    std::vector<std::jthread> looks;
    std::mutex mutex;
    std::map<std::string, std::set<std::string>> seen;
    for (int i = 0; i < Players; ++i)
        looks.emplace_back([&, i] {
            Json group = Call((i + 1) % Servers, tickets[static_cast<size_t>(i)], "LeaguesProd", Json::object());
            const std::scoped_lock lock(mutex);
            if (!group.is_object() || !group["rows"].is_array()) {
                ADD_FAILURE() << group;
                return;
            }
            for (Json& row : group["rows"])
                row.erase("me");
            seen[group["week"].value("group", "")].insert(DumpJson(group["rows"]));
        });
    looks.clear();
    ASSERT_EQ(seen.size(), 2);
    for (const auto& [group, rows] : seen) {
        EXPECT_EQ(rows.size(), 1) << group;
        EXPECT_EQ(ParseJson(*rows.begin()).size(), 30) << group;
    }
}

// Calls of one player wait for each other, each with a connection of the reads while it waits: so many may wait at
// once, and the server keeps the rest for reads, so that other players' requests (their tickets checked, their saves
// read) are answered meanwhile.
TEST_F(SeveralServersTest, CallsWaitingForTheirPlayerLeaveTheServerConnectionsForOtherPlayersReads) {
    // With threads enough for one address to wait on more calls than the server has connections for its reads.
    folders.push_back(std::make_unique<Files::TemporaryFolder>());
    servers.push_back(std::make_unique<Backend>(BackendOptions{.contentDir = content.Path(),
                                                               .dataDir = folders.back()->Path(),
                                                               .database = store.Location(),
                                                               .connections = {.threads = 256},
                                                               .developerMode = true}));
    const int server = Servers;
    const Json ann = Login(server, "ann");
    const std::string bob = Login(server, "bob")["SessionTicket"];
    const auto holder = store.Open()->Another(Database::Writes::OwnRows);
    std::binary_semaphore held{0};
    std::counting_semaphore<> done{0};
    std::jthread holding([&] {
        holder->Transact([&] {
            PlayerStore(*holder).Lock(ann["PlayFabId"]);
            held.release();
            done.acquire();
        });
    });
    held.acquire();
    const Engine::ScopeExit letGo([&] { done.release(); });
    std::vector<std::jthread> waiting;
    for (int i = 0; i < 30; ++i)
        waiting.emplace_back([&] { Call(server, ann["SessionTicket"], "LeaguesProd", Json::object()); });
    const auto watcher = store.Open();
    for (int i = 0; i < 500 && std::stoi(watcher->Run("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = "
                                                      "'Lock' AND datname = current_database()")[0][0]) < 8;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    auto read =
        std::async(std::launch::async, [&] { return Post(server, "/Client/GetUserData", Json::object(), bob); });
    ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(read.get()["code"], 200);
}

TEST_F(SeveralServersTest, ARaceThatTheRelayOfOneServerSawPaysOnceThroughAnother) {
    const Json ann = Login(0, "ann");
    const std::string ticket = ann["SessionTicket"];
    const std::string key = RunRelayRound(*servers[0], ann["PlayFabId"], ticket) + ":1";
    ASSERT_EQ(Call(1, ticket, "Race", {{"op", "start"}, {"raceKey", key}})["spent"], true);
    const Json claim = {{"op", "claim"}, {"raceKey", key}, {"place", 1},
                        {"racers", 4},   {"trophies", 3},  {"dollars", 3}};
    std::atomic<int> paid = 0, repeated = 0;
    {
        std::vector<std::jthread> claims;
        for (int i = 0; i < 12; ++i)
            claims.emplace_back([&, i] {
                const Json answer = Call(1 + i % 2, ticket, "Race", claim);
                if (answer.value("ok", false) && !answer.value("repeated", false)) ++paid;
                if (answer.value("repeated", false)) ++repeated;
            });
    }
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(repeated, 11);
    EXPECT_EQ(Call(2, ticket, "Race", {{"op", "profile"}})["profile"]["trophies"], 3);
}

TEST_F(SeveralServersTest, TheRelayBesideEveryServerSignsInWithARelayTokenThatAnyOfThemIssued) {
    const Json ann = Login(0, "ann");
    const std::string ticket = ann["SessionTicket"];
    std::set<std::string> rooms;
    for (int issuer = 0; issuer < Servers; ++issuer)
        for (int relay = 0; relay < Servers; ++relay) {
            std::string room;
            EXPECT_NO_THROW(room = RunRelayRound(*servers[static_cast<size_t>(relay)], ann["PlayFabId"], ticket,
                                                 servers[static_cast<size_t>(issuer)].get()))
                << "a token of server " << issuer << " at the relay of server " << relay;
            rooms.insert(room);
        }
    EXPECT_EQ(rooms.size(), static_cast<size_t>(Servers * Servers)) << "each round ran in a room of its own";

    // A token that no server of the store issued is refused at every relay.
    const Json bob = Login(1, "bob");
    for (int relay = 0; relay < Servers; ++relay)
        EXPECT_ANY_THROW(RunRelayRound(*servers[static_cast<size_t>(relay)], ann["PlayFabId"], bob["SessionTicket"],
                                       servers[1].get()))
            << "bob's token under ann's id, at the relay of server " << relay;
}

// Each server comes for its region with the relay beside it, and the store keeps the first: every server hands out
// that relay, so a room's code found through any of them leads to the relay that holds the room. Once that relay's
// server has been silent for a while, the next server that comes for the region takes it.
TEST_F(SeveralServersTest, EveryServerHandsARegionTheRelayThatTheStoreKeepsForItUntilItsServerFallsSilent) {
    const auto relayAt = [&](int server) {
        const auto answer = httplib::Client(servers[static_cast<size_t>(server)]->Url()).Get("/relays");
        if (!answer) return Json();
        return ParseJson(answer->body)["regions"]["eu"];
    };
    const int first = servers[0]->RelayPort();
    EXPECT_EQ(relayAt(0), Json::array({{{"port", first}}})) << "its own, at the host that the game reached";
    for (int server = 1; server < Servers; ++server)
        EXPECT_EQ(relayAt(server), Json::array({{{"host", "127.0.0.1"}, {"port", first}}})) << server;

    servers[0].reset();
    minutes += 1;
    const int next = servers[1]->RelayPort();
    EXPECT_EQ(relayAt(1), Json::array({{{"port", next}}}));
    EXPECT_EQ(relayAt(2), Json::array({{{"host", "127.0.0.1"}, {"port", next}}}));
}

// A server that stops takes its relay and the rooms on it along: the next server that comes for its regions takes them
// at once, before the stopped one would have fallen silent for long enough. A relay named for a region stays.
TEST_F(SeveralServersTest, AServerThatStopsGivesUpItsRegionsAtOnce) {
    const auto relayAt = [&](int server, const std::string& region) {
        const auto answer = httplib::Client(servers[static_cast<size_t>(server)]->Url()).Get("/relays");
        if (!answer) return Json();
        return ParseJson(answer->body)["regions"][region];
    };
    folders.push_back(std::make_unique<Files::TemporaryFolder>());
    servers.push_back(std::make_unique<Backend>(BackendOptions{.contentDir = content.Path(),
                                                               .dataDir = folders.back()->Path(),
                                                               .database = store.Location(),
                                                               .clock = [] { return DateTime(2026, 1, 7, 12); },
                                                               .developerMode = true,
                                                               .regionRelays = {{"us", "races-us.example.org:7351"}}}));
    EXPECT_EQ(relayAt(1, "eu"), Json::array({{{"host", "127.0.0.1"}, {"port", servers[0]->RelayPort()}}}));

    servers[0].reset();
    const int next = servers[1]->RelayPort();
    EXPECT_EQ(relayAt(1, "eu"), Json::array({{{"port", next}}}));
    EXPECT_EQ(relayAt(2, "eu"), Json::array({{{"host", "127.0.0.1"}, {"port", next}}}));

    servers.back().reset();
    EXPECT_EQ(relayAt(2, "us"), Json::array({{{"host", "races-us.example.org"}, {"port", 7351}}}))
        << "named by an operator, not the server's own";
}

TEST_F(SeveralServersTest, AnAddressForASupportLogThatOneHandedOutIsGoodOnceAtAnother) {
    const std::string ticket = Login(0, "ann")["SessionTicket"];
    const Json grant = Post(0, "/get-upload-url", {{"fileName", "crash"}, {"userId", "ann"}}, ticket);
    const std::string url = grant["uploadUrl"];
    const std::string path = url.substr(servers[0]->Url().size());
    const auto put = [&](int server) {
        const auto answer =
            httplib::Client(servers[static_cast<size_t>(server)]->Url()).Put(path, "the log", "text/plain");
        return answer ? answer->status : 0;
    };
    EXPECT_EQ(put(1), 200);
    EXPECT_EQ(put(2), 404) << "used";
    EXPECT_EQ(put(0), 404) << "used";
    const std::vector<std::filesystem::path> logs(
        std::filesystem::directory_iterator(folders[1]->Path() / "support-logs"), {});
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(Files::Read(logs[0]), "the log");
}

} // namespace
} // namespace Server
