#include "engine/core/Crypto.h"
#include "engine/core/ScopeExit.h"
#include "engine/net/realtime/RealtimeClient.h"
#include "engine/platform/Files.h"
#include "server/Backend.h"
#include "server/players/ApiError.h"
#include "server/players/GroupCommit.h"
#include "server/players/PlayerStore.h"
#include "server/players/Sessions.h"
#include "server/players/SqliteDatabase.h"
#include "server/players/leagues/WeeklyLeagues.h"
#include "tests/support/FullDisk.h"
#include "tests/support/RelayRound.h"
#include "tests/support/TestStores.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <thread>

namespace Server {
namespace {

using namespace Engine;

class PlayerApiTest : public testing::TestWithParam<Store> {
protected:
    PlayerApiTest() { Start(); }

    void SetUp() override {
        if (!testStore.Missing().empty()) GTEST_SKIP() << testStore.Missing();
    }

    void Start(bool developerMode = false, size_t threads = BackendOptions{}.connections.threads) {
        server.reset();
        server.emplace(
            BackendOptions{.contentDir = folder.Path(),
                           .dataDir = folder.Path(),
                           .database = testStore.Location(),
                           .connections = {.threads = threads},
                           .clock = [this] { return DateTime(2026, 1, 1).AddHours(hours).AddSeconds(seconds); },
                           .developerMode = developerMode});
    }

    Json Post(const std::string& path, const std::string& body, const std::string& secret = "",
              const std::string& header = "X-Authorization") {
        const auto answer = httplib::Client(server->Url()).Post(path, {{header, secret}}, body, "application/json");
        Json envelope = ParseJson(answer->body);
        EXPECT_EQ(envelope["code"], answer->status);
        return envelope;
    }
    Json LoginData(const std::string& id) {
        return Post("/Client/LoginWithCustomID", DumpJson({{"CustomId", id}, {"CreateAccount", true}}))["data"];
    }
    std::string Login(const std::string& id) { return LoginData(id)["SessionTicket"]; }
    Json Write(const std::string& ticket, const std::string& body) {
        return Post("/Client/UpdateUserData", body, ticket);
    }
    Json Read(const std::string& ticket, const std::string& body = "{}") {
        return Post("/Client/GetUserData", body, ticket);
    }
    Json Call(const std::string& ticket, const std::string& function, const std::string& code = "") {
        return CallWith(ticket, function, {{"code", code}})["FunctionResult"];
    }
    Json CallWith(const std::string& ticket, const std::string& function, const Json& parameter) {
        const Json body = {{"FunctionName", function}, {"FunctionParameter", parameter}};
        return Post("/Client/ExecuteCloudScript", DumpJson(body), ticket)["data"];
    }

    /// A connection of the test's own to the server's store.
    std::unique_ptr<Database> Store() const { return OpenDatabase(testStore.Location(), folder.Path()); }

    TestStore testStore{GetParam()};
    Files::TemporaryFolder folder;
    std::atomic<int> hours = 0;
    std::atomic<int> seconds = 0;
    std::optional<Backend> server;
};

/// What only an SQLite file shows: damage to its pages, a full disk, a version written as text by hand.
class PlayerApiFileTest : public PlayerApiTest {};

TEST_P(PlayerApiTest, EntriesArePrivateVersionedAndOutliveTheServer) {
    const std::string ann = Login("ann");
    EXPECT_EQ(Write(ann, R"({"Data": {"a": "1", "b": "2", "c": "3"}})")["data"]["DataVersion"], 1);
    EXPECT_EQ(Write(ann, R"({"Data": {"b": "x'); DROP TABLE players; --"}, "KeysToRemove": ["c"]})")["code"], 200);

    Json changed = Read(ann, R"({"IfChangedFromDataVersion": 1})")["data"];
    EXPECT_EQ(changed["DataVersion"], 2);
    ASSERT_EQ(changed["Data"].size(), 1u);
    EXPECT_EQ(changed["Data"]["b"]["Value"], "x'); DROP TABLE players; --");
    EXPECT_TRUE(Read(Login("ann' OR '1'='1"))["data"]["Data"].empty());

    // The ticket is kept in the store with the data, so that it is good on every server of the store.
    Start();
    EXPECT_EQ(Read(ann)["data"]["Data"].size(), 2u);
    EXPECT_EQ(Read(Login("ann"))["data"]["Data"].size(), 2u);
}

TEST_P(PlayerApiTest, AValueEditedByHandCountsAsChanged) {
    const std::string ann = Login("ann");
    Write(ann, R"({"Data": {"Currency": "1", "Props": "2"}})");
    Store()->Run("UPDATE user_data SET value = '777' WHERE key = 'Currency'");

    const Json changed = Read(ann, R"({"IfChangedFromDataVersion": 1})")["data"];
    EXPECT_EQ(changed["DataVersion"], 2);
    EXPECT_EQ(changed["Data"], ParseJson(R"({"Currency": {"Value": "777", "Permission": "Private"}})"));
    EXPECT_EQ(Write(ann, R"({"Data": {"Props": "3"}})")["data"]["DataVersion"], 3);
}

TEST_P(PlayerApiTest, BadRequestsAreRefusedAndChangeNothing) {
    const std::string ticket = Login("ann");
    Json eleven;
    for (int i = 0; i < 11; ++i)
        eleven["Data"][std::to_string(i)] = "x";
    const std::vector<std::string> bodies{"{",
                                          "[]",
                                          R"({"Data": {"a": {}}})",
                                          R"({"Data": {"a": "1", "": "2"}})",
                                          std::string(100'000, '['),
                                          DumpJson(eleven),
                                          R"({"Data": {"a": "1", "b": ")" + std::string(300'001, 'x') + "\"}}"};
    for (const std::string& body : bodies)
        EXPECT_EQ(Write(ticket, body)["code"], 400) << body.substr(0, 40);
    for (const std::string& stranger : {std::string(), ticket + "0"})
        EXPECT_EQ(Write(stranger, R"({"Data": {"a": "1"}})")["code"], 401);
    EXPECT_EQ(Read(ticket)["data"], ParseJson(R"({"Data": {}, "DataVersion": 0})"));

    for (const char* path : {"/content/../players.db", "/content/..%2Fplayers.db", "/mirror/players.db"})
        EXPECT_EQ(httplib::Client(server->Url()).Get(path)->status, 404) << path;
}

TEST_P(PlayerApiTest, MembersOfAnotherTypeAreRefusedAndANullValueRemovesItsKey) {
    const std::string ann = Login("ann");
    const std::pair<const char*, std::string> refused[] = {
        {"/Client/LoginWithCustomID", R"({"CustomId": 12345, "CreateAccount": true})"},
        {"/Client/LoginWithCustomID", R"({"CustomId": "bob", "CreateAccount": "yes"})"},
        {"/Client/GetUserData", R"({"Keys": [1, 2]})"},
        {"/Client/GetUserData", R"({"IfChangedFromDataVersion": "1"})"},
        {"/Client/UpdateUserData", R"({"Data": {"k": 5}})"},
        {"/Client/UpdateUserData", R"({"KeysToRemove": "k"})"},
        {"/Client/ExecuteCloudScript", R"({"FunctionName": 7})"},
    };
    for (const auto& [path, body] : refused) {
        const Json answer = Post(path, body, ann);
        EXPECT_EQ(answer["code"], 400) << body;
        EXPECT_EQ(answer.value("error", ""), "InvalidParams") << body;
    }

    Write(ann, R"({"Data": {"a": "1", "b": "2"}})");
    EXPECT_EQ(Write(ann, R"({"Data": {"a": null, "c": "3"}, "KeysToRemove": null})")["code"], 200);
    const Json data = Read(ann)["data"]["Data"];
    EXPECT_FALSE(data.contains("a"));
    EXPECT_EQ(data.size(), 2u);
}

TEST_P(PlayerApiFileTest, AVersionWrittenAsTextByHandBreaksNoCall) {
    const std::string ann = Login("ann");
    Write(ann, R"({"Data": {"a": "1"}})");
    SqliteDatabase(folder.Path() / "players.db").Run("UPDATE players SET version = 'seven'");
    EXPECT_EQ(Read(ann)["data"]["DataVersion"], 0);
    const Json again = LoginData("ann");
    EXPECT_EQ(again["PlayFabId"].is_string(), true);
    EXPECT_EQ(Write(again["SessionTicket"], R"({"Data": {"a": "2"}})")["data"]["DataVersion"], 1);
}

// A file of an earlier server kept the device's digest as its bytes: the device still may not redeem a code again.
TEST_P(PlayerApiFileTest, ARedemptionOfAnEarlierServerStillHoldsForItsDevice) {
    Files::Write(folder.Path() / "promo_codes.json", R"({"OINK": {"rewards": [{"SkuId": "NoAds"}]}})");
    const std::string ann = Login("ann");
    ASSERT_EQ(Call(ann, "RedeemPromoCode", "OINK")["result"], "Success");
    Call(ann, "DeleteMyAccount");
    server.reset();
    SqliteDatabase(folder.Path() / "players.db").Run("UPDATE redemptions SET device = ?", {Crypto::Sha256("ann")});

    Start();
    const Json again = Call(Login("ann"), "RedeemPromoCode", "OINK");
    EXPECT_EQ(again["result"], "AlreadyUsed");
    EXPECT_FALSE(again.contains("rewards"));
}

TEST_P(PlayerApiFileTest, ADamagedDatabaseStopsTheServerWithItsName) {
    Login("ann");
    server.reset();
    const std::filesystem::path file = folder.Path() / "players.db";
    std::string bytes = Files::Read(file).value();
    ASSERT_GT(bytes.size(), 4096u);
    std::fill(bytes.begin() + 4096, bytes.end(), '\x55'); // every page after the first
    Files::Write(file, bytes);
    EXPECT_THAT([&] { Start(); }, testing::ThrowsMessage<DatabaseDamaged>(testing::HasSubstr(file.string())));

    Files::Write(file, "not a database at all");
    EXPECT_THAT([&] { Start(); }, testing::ThrowsMessage<DatabaseDamaged>(testing::HasSubstr(file.string())));
}

TEST_P(PlayerApiTest, ASaveIsBoundedByWhatTheGameCanWrite) {
    const std::string ann = Login("ann");
    const std::string value(PlayerStore::MaxValueBytes, 'x');
    ASSERT_EQ(Write(ann, DumpJson({{"Data", {{"a", value}, {"b", value}, {"c", value}}}}))["code"], 200);
    const Json refused = Write(ann, DumpJson({{"Data", {{"d", value}}}}));
    EXPECT_EQ(refused["code"], 400);
    EXPECT_EQ(refused["error"], "DataLengthExceeded");
    EXPECT_EQ(Read(ann)["data"]["Data"].size(), 3u) << "nothing of the refused write";
}

TEST_P(PlayerApiTest, LevelBoardsTakeTimesOnlyOnCitiesThatExistAndThatThePlayerReached) {
    // The game's 27 cities.
    Json layouts = Json::object();
    for (int city = 0; city <= 26; ++city)
        layouts[std::to_string(city)] = "city_" + std::to_string(city);
    Files::Write(folder.Path() / "config" / "remote" / "level_leaderboards.json", DumpJson({{"layouts", layouts}}));
    const auto submit = [&](const std::string& ticket, int level) {
        const Json request = {
            {"op", "level_submit"}, {"level", level}, {"time_ms", 40'000}, {"layout", "city_" + std::to_string(level)}};
        return CallWith(ticket, "ZuvurOdezoRida", request)["FunctionResult"];
    };
    // The first city's course is 10 km long: no flight covers it in 5 s.
    Files::Write(folder.Path() / "config" / "levels.json",
                 R"({"_chapters": [{"_levels": [{"_level": "cities/long"}, {"_level": "cities/short"}]}]})");
    Files::Write(folder.Path() / "cities" / "long.json", R"({"city": {"metres": 10000}})");
    Files::Write(folder.Path() / "cities" / "short.json", R"({"city": {"metres": 1000}})");
    const std::string ann = Login("ann");
    for (const int64_t quick : {5'000, 19'999})
        EXPECT_EQ(CallWith(ann, "ZuvurOdezoRida",
                           {{"op", "level_submit"},
                            {"level", 0},
                            {"time_ms", quick},
                            {"layout", "city_0"}})["FunctionResult"]["error"],
                  "implausible");
    EXPECT_EQ(
        CallWith(
            ann, "ZuvurOdezoRida",
            {{"op", "level_submit"}, {"level", 1}, {"time_ms", 5'000}, {"layout", "city_1"}})["FunctionResult"]["ok"],
        true)
        << "a short course, where the floor of every city holds";
    EXPECT_EQ(submit(ann, 0)["ok"], true) << "the first city";
    for (int made_up = 27; made_up < 127; ++made_up)
        EXPECT_EQ(submit(ann, made_up)["error"], "unknown_level");
    const std::unique_ptr<Database> database = Store();
    EXPECT_EQ(database->Run("SELECT COUNT(*) FROM board_layouts WHERE level > 26")[0][0], "0");

    // A fresh player reaches the last city only in its save.
    EXPECT_EQ(submit(ann, 26)["error"], "not_reached");
    EXPECT_EQ(submit(ann, 2)["error"], "not_reached");
    Write(ann, DumpJson({{"Data", {{"RazUvorOziz", DumpJson({{"currentLevel", 3}, {"economyLevelIndex", 3}})}}}}));
    EXPECT_EQ(submit(ann, 2)["ok"], true);
    EXPECT_EQ(submit(ann, 26)["error"], "not_reached");
    // One who went through the whole list, and plays it again from the start.
    Write(ann, DumpJson({{"Data", {{"RazUvorOziz", DumpJson({{"currentLevel", 1}, {"economyLevelIndex", 28}})}}}}));
    EXPECT_EQ(submit(ann, 26)["ok"], true);
    EXPECT_EQ(database->Run("SELECT COUNT(*) FROM board_times WHERE player IS NOT NULL")[0][0], "4");
}

TEST_P(PlayerApiTest, ALeagueAddCountsNoMoreThanTheFlightsThatItStandsForCouldFly) {
    // Three cities, the last far longer than the others.
    Files::Write(
        folder.Path() / "config" / "levels.json",
        R"({"_chapters": [{"_levels": [{"_level": "cities/a"}, {"_level": "cities/b"}, {"_level": "cities/c"}]}]})");
    for (const auto& [name, metres] : {std::pair{"a", 3000}, std::pair{"b", 4000}, std::pair{"c", 10'000}})
        Files::Write(folder.Path() / "cities" / (std::string(name) + ".json"),
                     DumpJson({{"city", {{"metres", metres}}}}));
    const std::string ann = Login("ann");
    const auto leagues = [&](Json request) {
        return CallWith(ann, "LeaguesProd", std::move(request))["FunctionResult"];
    };
    ASSERT_TRUE(leagues({{"join", true}, {"nickname", "Ann"}})["joined"]);
    seconds += static_cast<int>(WeeklyLeagues::RecruitMs / 1000); // recruiting ends now
    const auto add = [&](int64_t meters, int64_t seq) {
        return leagues({{"op", "add"}, {"meters", meters}, {"seq", seq}});
    };
    const auto mine = [](const Json& answer) {
        for (const Json& row : answer["rows"])
            if (row.value("me", false)) return row["meters"].get<int64_t>();
        return int64_t{-1};
    };
    // A fresh player reaches the second city at most: 4 000 m, twice for a flight to the finish.
    const int64_t longest = 2 * 4000 + 1;
    EXPECT_EQ(mine(add(10'000'000, 1)), longest);
    for (int seq = 2; seq <= 12; ++seq)
        add(10'000'000, seq);
    EXPECT_EQ(mine(add(10'000'000, 13)), WeeklyLeagues::MaxFlightsAtOnce * longest) << "a few at once, then none";
    EXPECT_EQ(add(500, INT32_MAX)["error"], "bad_request");
    seconds += 10;
    EXPECT_EQ(mine(add(10'000'000, 16)), 12 * longest) << "two flights in ten seconds, of the three claimed";
    seconds += 60;
    EXPECT_EQ(mine(add(700, 17)), 12 * longest + 700) << "an honest flight counts whole";
    // A game away for an hour and a half brings the thousand flights that it flew there, and then the rest.
    hours += 1, seconds += 30 * 60;
    EXPECT_EQ(mine(add(4'000'000, 17 + WeeklyLeagues::MaxFlightsPerAdd)), 12 * longest + 700 + 4'000'000);
    EXPECT_EQ(mine(add(200'000, 17 + WeeklyLeagues::MaxFlightsPerAdd + 50)), 12 * longest + 700 + 4'200'000);
    EXPECT_EQ(mine(add(10'000'000, 17 + 2 * WeeklyLeagues::MaxFlightsPerAdd)), (12 + 41) * longest + 4'200'700)
        << "of the 950 flights claimed, the 41 that the time left had room for";
}

// The server's records were reset, or put back from a copy, while a game kept its own count: the game's next batch
// stands for far more flights than it carries, and is counted as the most that a batch carries rather than refused
// again and again. So is a batch of more metres than one carries, from a game that sent all that it held.
TEST_P(PlayerApiTest, ALeagueAddFromAGameWhoseCountRanAheadOfTheServersIsCountedNotRefused) {
    const std::string bob = Login("bob");
    const auto leagues = [&](Json request) {
        return CallWith(bob, "LeaguesProd", std::move(request))["FunctionResult"];
    };
    ASSERT_TRUE(leagues({{"join", true}, {"nickname", "Bob"}})["joined"]);
    hours += 3;
    const auto mine = [](const Json& answer) {
        for (const Json& row : answer["rows"])
            if (row.value("me", false)) return row["meters"].get<int64_t>();
        return int64_t{-1};
    };
    const Json caughtUp = leagues({{"op", "add"}, {"meters", 2500}, {"seq", 5000 + 2}});
    EXPECT_TRUE(caughtUp["ok"]) << caughtUp.dump();
    EXPECT_EQ(caughtUp["seq"], 5002);
    EXPECT_EQ(mine(caughtUp), 2500);
    const Json whole = leagues({{"op", "add"}, {"meters", 2 * WeeklyLeagues::MaxAddMeters}, {"seq", 5002 + 1500}});
    EXPECT_TRUE(whole["ok"]) << whole.dump();
    EXPECT_EQ(whole["seq"], 6502);
    EXPECT_GT(mine(whole), 2500);
    EXPECT_LE(mine(whole), 2500 + WeeklyLeagues::MaxAddMeters);
    EXPECT_EQ(leagues({{"op", "add"}, {"meters", 500}, {"seq", Vostrelin::LeagueBatch::MaxSeq + 1}})["error"],
              "bad_request")
        << "beyond what games read";
}

TEST_P(PlayerApiTest, ARacePlacePaysWhatThePrizeTableSays) {
    const Json login = LoginData("ann");
    const std::string ann = login["SessionTicket"];
    const auto race = [&](Json request) { return CallWith(ann, "Race", std::move(request))["FunctionResult"]; };
    const auto claim = [&](int place, int racers) {
        // Each race a round of its own on the relay: a made-up key pays nothing.
        const std::string key = RunRelayRound(*server, login["PlayFabId"], ann) + ":1";
        EXPECT_EQ(race({{"op", "start"}, {"raceKey", key}})["spent"], true);
        return race({{"op", "claim"},
                     {"raceKey", key},
                     {"place", place},
                     {"racers", racers},
                     {"trophies", 10},
                     {"dollars", 10}})["grant"];
    };
    // The games' table, which the server also holds: 4 racers pay 3, 2, 1 and 0; larger races pay by that row.
    EXPECT_EQ(claim(8, 8), Json({{"trophies", 0}, {"dollars", 0}}));
    EXPECT_EQ(claim(1, 8), Json({{"trophies", 3}, {"dollars", 3}}));
    EXPECT_EQ(claim(2, 3), Json({{"trophies", 1}, {"dollars", 1}}));
    EXPECT_EQ(race({{"op", "profile"}})["profile"]["trophies"], 4);
    // An operator's table rules over the games'.
    race({{"op", "buyTicket"}, {"source", "rv"}, {"purchaseId", "purchase1"}, {"amount", 2}});
    Files::Write(folder.Path() / "config" / "remote" / "multiplayer.json",
                 R"({"race_prizes": [{"racers": 2, "places": [{"trophies": 5, "dollars": 0}]}]})");
    EXPECT_EQ(claim(1, 2), Json({{"trophies", 5}, {"dollars", 0}}));
    EXPECT_EQ(claim(2, 2), Json({{"trophies", 0}, {"dollars", 0}}));

    race({{"op", "buyTicket"}, {"source", "rv"}, {"purchaseId", "purchase2"}, {"amount", 2}});
    // A key that names no round of the relay's, or one that ran without the player, pays nothing.
    const Json bob = LoginData("bob");
    const std::string bobs = RunRelayRound(*server, bob["PlayFabId"], bob["SessionTicket"]) + ":1";
    for (const std::string& key : {std::string("madeup12:1"), bobs}) {
        EXPECT_EQ(race({{"op", "start"}, {"raceKey", key}})["spent"], true);
        const Json refused =
            race({{"op", "claim"}, {"raceKey", key}, {"place", 1}, {"racers", 2}, {"trophies", 1}, {"dollars", 1}});
        EXPECT_EQ(refused["error"], "unknown_race") << key;
        EXPECT_EQ(refused["profile"]["trophies"], 9) << key;
    }
}

TEST_P(PlayerApiFileTest, DamageFoundWhileServingIsAnsweredBeforeTheServerStops) {
    std::promise<std::string> stopped;
    server.reset();
    server.emplace(BackendOptions{.contentDir = folder.Path(),
                                  .dataDir = folder.Path(),
                                  .stopped = [&](const std::string& why) { stopped.set_value(why); }});
    const std::string ann = Login("ann");
    Write(ann, R"({"Data": {"a": "1"}})");
    const std::filesystem::path file = folder.Path() / "players.db";
    {
        // Everything into the file, and a change beside it, so that the server reads the file again.
        SqliteDatabase other(file);
        other.Run("PRAGMA wal_checkpoint(TRUNCATE)");
        other.Run("CREATE TABLE IF NOT EXISTS elsewhere (a)");
    }
    std::string bytes = Files::Read(file).value();
    std::fill(bytes.begin() + 4096, bytes.end(), '\x55');
    std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out).write(bytes.data(), std::ssize(bytes));

    const auto answer = httplib::Client(server->Url())
                            .Post("/Client/GetUserData", {{"X-Authorization", ann}}, "{}", "application/json");
    ASSERT_TRUE(answer) << "no answer at all: " << answer.error();
    EXPECT_EQ(answer->status, 503);
    auto why = stopped.get_future();
    ASSERT_EQ(why.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_THAT(why.get(), testing::HasSubstr(file.string()));
    EXPECT_FALSE(httplib::Client(server->Url()).Get("/generate_204")) << "stopped";
}

TEST_P(PlayerApiFileTest, AFullDiskAnswers507) {
    // A code that exists, so that redeeming it writes.
    Files::Write(folder.Path() / "promo_codes.json", R"({"X": {}})");
    const std::string ann = Login("ann");
    Write(ann, R"({"Data": {"a": "1"}})");
    const std::string big = std::string(R"({"Data": {"b": ")") + std::string(200'000, 'x') + "\"}}";
    const std::filesystem::path wal = folder.Path() / "players.db-wal";
    {
        const Vostrelin::FullDisk full(std::max(std::filesystem::file_size(folder.Path() / "players.db"),
                                                std::filesystem::exists(wal) ? std::filesystem::file_size(wal) : 0) +
                                       1024);
        const std::string function = R"({"FunctionName": "RedeemPromoCode", "FunctionParameter": {"code": "X"}})";
        for (const auto& [path, body] :
             {std::pair{"/Client/UpdateUserData", big}, std::pair{"/Client/ExecuteCloudScript", function}}) {
            const auto answer =
                httplib::Client(server->Url()).Post(path, {{"X-Authorization", ann}}, body, "application/json");
            ASSERT_TRUE(answer) << path;
            EXPECT_EQ(answer->status, 507) << path << ": " << answer->body;
        }
    }
    EXPECT_EQ(Read(ann)["data"]["Data"].size(), 1u) << "nothing of the refused write";
    EXPECT_EQ(Write(ann, big)["code"], 200);
}

// The file may grow by no page, which the database tells as it tells a full disk.
TEST(DatabaseTest, AWriteThatAFullDiskRefusesSaysSoByNameAndChangesNothing) {
    const Files::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "players.db";
    SqliteDatabase database(file);
    database.Run("CREATE TABLE notes (text TEXT)");
    database.Run("INSERT INTO notes VALUES ('kept')");
    database.Run("PRAGMA max_page_count = 1"); // as many as it has
    try {
        database.Transact([&] { database.Run("INSERT INTO notes VALUES (hex(randomblob(200000)))"); });
        ADD_FAILURE() << "the file grew";
    } catch (const DatabaseFull& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("The disk is full: the database " + file.string()));
    }
    EXPECT_EQ(database.Run("SELECT text FROM notes"), (std::vector<Database::Row>{{"kept"}}));
    database.Run("INSERT INTO notes VALUES ('later')"); // a page still had room
    EXPECT_EQ(SqliteDatabase(file).Run("SELECT count(*) FROM notes").at(0).at(0), "2");
}

/// Counts the syncs to the disk of the files that connections opened after it open, by the file's name. Each file is
/// the system's own, with its name after it and its sync counted.
class SyncCounter {
public:
    SyncCounter() : _inner(sqlite3_vfs_find(nullptr)), _vfs(*_inner) {
        _vfs.zName = "counting syncs";
        _vfs.szOsFile = _inner->szOsFile + static_cast<int>(sizeof(Counted));
        _vfs.pAppData = this;
        _vfs.xOpen = Open;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~SyncCounter() {
        sqlite3_vfs_register(_inner, 1);
        sqlite3_vfs_unregister(&_vfs);
    }
    SyncCounter(const SyncCounter&) = delete;
    SyncCounter& operator=(const SyncCounter&) = delete;

    /// The syncs of the files whose names end with `suffix` wait, from the next one, until `Release`.
    void Hold(std::string suffix) {
        const std::scoped_lock lock(_mutex);
        _held = std::move(suffix);
    }
    void Release() {
        {
            const std::scoped_lock lock(_mutex);
            _held.reset();
        }
        _released.notify_all();
    }
    /// The syncs of the files whose names end with `suffix` fail, from the next one, while `failing`.
    void Fail(std::string suffix, bool failing) {
        const std::scoped_lock lock(_mutex);
        if (failing)
            _failing = std::move(suffix);
        else
            _failing.reset();
    }

    /// Of the files whose names end with `suffix`: the syncs that have ended.
    int Syncs(std::string_view suffix) {
        const std::scoped_lock lock(_mutex);
        int syncs = 0;
        for (const auto& [name, count] : _syncs)
            if (name.ends_with(suffix)) syncs += count;
        return syncs;
    }

private:
    /// After the system's own file.
    struct Counted {
        SyncCounter* counter;
        const sqlite3_io_methods* own;
        std::string* name;
    };

    static Counted& Of(sqlite3_file* file) {
        // Each counter's files are as large, and the one registered last opened them.
        const auto* counter = static_cast<const SyncCounter*>(sqlite3_vfs_find("counting syncs")->pAppData);
        return *reinterpret_cast<Counted*>(reinterpret_cast<char*>(file) + counter->_inner->szOsFile);
    }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto& self = *static_cast<SyncCounter*>(vfs->pAppData);
        const int opened = self._inner->xOpen(self._inner, name, file, flags, outFlags);
        if (opened != SQLITE_OK || file->pMethods == nullptr) return opened;
        const std::scoped_lock lock(self._mutex);
        // The database, its log and its journal each have methods of their own kind.
        auto& methods = self._methods[file->pMethods];
        if (!methods) {
            methods = std::make_unique<sqlite3_io_methods>(*file->pMethods);
            methods->xClose = [](sqlite3_file* file) {
                const Counted counted = Of(file);
                delete counted.name;
                file->pMethods = counted.own;
                return counted.own->xClose(file);
            };
            methods->xSync = [](sqlite3_file* file, int flags) {
                const Counted& counted = Of(file);
                SyncCounter& counter = *counted.counter;
                {
                    std::unique_lock lock(counter._mutex);
                    counter._released.wait(lock,
                                           [&] { return !counter._held || !counted.name->ends_with(*counter._held); });
                }
                {
                    const std::scoped_lock lock(counter._mutex);
                    if (counter._failing && counted.name->ends_with(*counter._failing)) return SQLITE_IOERR_FSYNC;
                }
                const int synced = counted.own->xSync(file, flags);
                const std::scoped_lock lock(counter._mutex);
                ++counter._syncs[*counted.name];
                return synced;
            };
        }
        Of(file) = {.counter = &self, .own = file->pMethods, .name = new std::string(name ? name : "")};
        file->pMethods = methods.get();
        return SQLITE_OK;
    }

    sqlite3_vfs* _inner;
    sqlite3_vfs _vfs;
    std::mutex _mutex;
    std::map<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>> _methods;
    std::map<std::string, int> _syncs;
    std::optional<std::string> _held;
    std::optional<std::string> _failing;
    std::condition_variable _released;
};

// A commit that returned is on the disk, not only in the system's cache: the answers that a commit lets go out
// outlive a power cut.
TEST(DatabaseTest, ACommitIsOnTheDiskBeforeItReturns) {
    const Files::TemporaryFolder folder;
    SyncCounter counter;
    {
        SqliteDatabase database(folder.Path() / "players.db");
        database.Run("CREATE TABLE notes (text TEXT)");
        for (int write = 0; write < 3; ++write) {
            const int before = counter.Syncs("-wal");
            database.Transact([&] {
                database.Run("INSERT INTO notes VALUES ('in a transaction')");
                database.Run("INSERT INTO notes VALUES ('and another')");
            });
            EXPECT_GT(counter.Syncs("-wal"), before) << "a transaction, " << write;
            const int alone = counter.Syncs("-wal");
            database.Run("INSERT INTO notes VALUES ('alone')");
            EXPECT_GT(counter.Syncs("-wal"), alone) << "a statement of its own, " << write;
        }
        const int read = counter.Syncs("");
        EXPECT_EQ(database.Run("SELECT count(*) FROM notes").at(0).at(0), "9");
        EXPECT_EQ(counter.Syncs(""), read) << "a read syncs nothing";
    }
}

// Batches of writes commit without waiting for the disk, and their log is synced beside the next batch: a writer is
// answered only once the sync after its commit has ended, and a read that saw the commit only then too, while a read
// of a player whom no batch still unsynced wrote answers at once.
TEST(DatabaseTest, ABatchCommittedBesideItsSyncIsAnsweredAndReadOnlyOnceSynced) {
    const Files::TemporaryFolder folder;
    SyncCounter counter;
    SqliteDatabase database(folder.Path() / "players.db");
    database.Run("CREATE TABLE notes (player TEXT, text TEXT)");
    const auto written = [&, reader = database.Another()](std::string_view text) {
        return reader->Run("SELECT count(*) FROM notes WHERE text = ?", {text}).at(0).at(0) == "1";
    };
    GroupCommit writes(database);
    for (const char* text : {"first", "second"}) {
        const int before = counter.Syncs("-wal");
        writes.Write([&] { database.Run("INSERT INTO notes VALUES ('ann', ?)", {text}); }, "ann");
        EXPECT_TRUE(written(text));
        EXPECT_GT(counter.Syncs("-wal"), before) << text;
    }

    counter.Hold("-wal");
    const int before = counter.Syncs("-wal");
    std::atomic<bool> answered = false;
    std::jthread writer([&] {
        writes.Write([&] { database.Run("INSERT INTO notes VALUES ('ann', 'held')"); }, "ann");
        answered = true;
    });
    for (int wait = 0; wait < 1000 && !written("held"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(written("held")) << "the batch was not committed while its sync waited";
    std::atomic<bool> read = false;
    std::jthread reader([&] {
        writes.AwaitSynced(writes.LastBatchOf("ann"));
        read = true;
    });
    std::atomic<bool> wholeRead = false;
    std::jthread wholeReader([&] {
        writes.AwaitSynced(writes.LastBatch());
        wholeRead = true;
    });
    // Another player's read waits for nothing.
    writes.AwaitSynced(writes.LastBatchOf("bob"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(answered) << "a writer answered before the sync of its commit";
    EXPECT_FALSE(read) << "a read of what the commit wrote answered before its sync";
    EXPECT_FALSE(wholeRead) << "a read of the whole store answered before the sync of what it saw";
    EXPECT_EQ(counter.Syncs("-wal"), before);
    counter.Release();
    writer.join();
    reader.join();
    wholeReader.join();
    EXPECT_TRUE(answered && read && wholeRead);
    EXPECT_GT(counter.Syncs("-wal"), before);
}

// Through the server: a save is answered only once the log's sync after its commit is done, and a read of the player
// that saw it only then too, while a read of another player answers meanwhile.
TEST_P(PlayerApiFileTest, ASaveAndAReadThatSawItAnswerOnlyOnceTheLogIsSynced) {
    SyncCounter counter;
    const ScopeExit stopServer([&] { server.reset(); });
    Start(); // its connections are the counter's
    const std::string ann = Login("ann");
    const std::string bob = Login("bob");
    Write(ann, R"({"Data": {"a": "1"}})");
    Read(ann);
    Read(bob);

    counter.Hold("-wal");
    std::atomic<bool> saved = false;
    std::atomic<bool> read = false;
    std::jthread saver([&] {
        EXPECT_EQ(Write(ann, R"({"Data": {"a": "2"}})")["code"], 200);
        saved = true;
    });
    const auto store = Store();
    const auto committed = [&] { return store->Run("SELECT value FROM user_data WHERE key = 'a'").at(0).at(0) == "2"; };
    for (int wait = 0; wait < 1000 && !committed(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::jthread reader([&] {
        EXPECT_EQ(Read(ann)["data"]["Data"]["a"]["Value"], "2");
        read = true;
    });
    const ScopeExit release([&] { counter.Release(); });
    ASSERT_TRUE(committed()) << "the save was not committed while its sync waited";
    EXPECT_EQ(Read(bob)["code"], 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(saved) << "a save answered before the sync of its commit";
    EXPECT_FALSE(read) << "a read of what a commit not yet synced wrote answered";
    counter.Release();
    saver.join();
    reader.join();
    EXPECT_TRUE(saved && read);
}

// A save that waits for its sync holds its answer, not a thread, and so does a read of what it wrote: with one thread
// to answer, another player is read meanwhile. The saver's connection, answered once the sync is done, serves its next
// request as before; a sync that fails answers the save as failed, in place of what it would have said.
TEST_P(PlayerApiFileTest, ASaveWaitingForItsSyncHoldsNoThread) {
    SyncCounter counter;
    const ScopeExit stopServer([&] { server.reset(); });
    Start(false, 1);
    const std::string ann = Login("ann");
    const std::string bob = Login("bob");
    Write(ann, R"({"Data": {"a": "1"}})");
    httplib::Client annClient(server->Url());
    annClient.set_keep_alive(true);
    const auto post = [&](const char* path, const char* body) {
        const auto answer = annClient.Post(path, {{"X-Authorization", ann}}, body, "application/json");
        return answer ? std::pair(answer->status, ParseJson(answer->body)) : std::pair(0, Json());
    };
    EXPECT_EQ(post("/Client/GetUserData", "{}").first, 200);

    counter.Hold("-wal");
    const ScopeExit release([&] { counter.Release(); });
    auto saved =
        std::async(std::launch::async, [&] { return post("/Client/UpdateUserData", R"({"Data": {"a": "2"}})"); });
    const auto store = Store();
    const auto committed = [&] { return store->Run("SELECT value FROM user_data WHERE key = 'a'").at(0).at(0) == "2"; };
    for (int wait = 0; wait < 1000 && !committed(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(committed()) << "the save was not committed while its sync waited";
    // A read of what the save wrote waits for the same sync, and holds no thread either.
    auto seen = std::async(std::launch::async, [&] { return Read(ann)["data"]["Data"]["a"]["Value"]; });
    EXPECT_EQ(seen.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "a read of what a commit not yet synced wrote answered";
    auto read = std::async(std::launch::async, [&] { return Read(bob)["code"]; });
    ASSERT_EQ(read.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "another player's read waited for a thread that a save, or a read of it, held";
    EXPECT_EQ(read.get(), 200);
    EXPECT_EQ(saved.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout)
        << "a save answered before the sync of its commit";
    counter.Release();
    const auto [status, answer] = saved.get();
    EXPECT_EQ(status, 200);
    EXPECT_EQ(answer["data"]["DataVersion"], 2);
    EXPECT_EQ(seen.get(), "2");
    const auto [readStatus, readAnswer] = post("/Client/GetUserData", "{}");
    EXPECT_EQ(readStatus, 200);
    EXPECT_EQ(readAnswer["data"]["Data"]["a"]["Value"], "2") << "the kept connection, after its held answer";

    counter.Fail("-wal", true);
    const auto [failedStatus, failed] = post("/Client/UpdateUserData", R"({"Data": {"a": "3"}})");
    EXPECT_EQ(failedStatus, 500) << "a save whose sync failed was answered as saved";
    EXPECT_EQ(failed["error"], "The server failed");
    counter.Fail("-wal", false);
    const auto [laterStatus, later] = post("/Client/UpdateUserData", R"({"Data": {"a": "4"}})");
    EXPECT_EQ(laterStatus, 200);
    EXPECT_EQ(later["data"]["DataVersion"], 4);
}

TEST_P(PlayerApiTest, AStrangerIsRefusedBeforeItsBodyIsRead) {
    const std::string unread = "{" + std::string(50'000, '[');
    EXPECT_EQ(Write("nobody", unread)["code"], 401);
}

TEST_P(PlayerApiTest, CredentialsExpireAreNotInterchangeableAndAreThrottled) {
    Json login = LoginData("ann");
    const std::string ticket = login["SessionTicket"];
    const std::string token = login["EntityToken"]["EntityToken"];
    const std::string call = R"({"FunctionName": "Nothing"})";
    EXPECT_EQ(Post("/CloudScript/ExecuteFunction", call, token, "X-EntityToken")["data"]["Error"]["Error"],
              "CloudScriptNotFound");
    EXPECT_EQ(Post("/CloudScript/ExecuteFunction", call, ticket, "X-EntityToken")["code"], 401);

    int calls = 0;
    while (calls < 200 && Read(ticket)["code"] == 200)
        ++calls;
    EXPECT_EQ(Read(ticket)["code"], 429);
    EXPECT_EQ(Read(Login("bob"))["code"], 200);
    hours = 23;
    EXPECT_EQ(Read(ticket)["code"], 200);
    hours = 24;
    EXPECT_EQ(Read(ticket)["code"], 401);
}

TEST_P(PlayerApiTest, PromoCodesFollowTheOperatorsFile) {
    const std::string ann = Login("ann");
    EXPECT_EQ(Call(ann, "RedeemPromoCode", "OINK")["result"], "NotFound");
    Files::Write(folder.Path() / "promo_codes.json", R"({"OINK": {"rewards": [{"SkuId": "NoAds"}]},
        "abc-defg-hij": {"kind": "coupon"}, "OFF": {"enabled": false}, "SOON": {"starts": "2027-01-01"},
        "OLD": {"ends": "2025-01-01"}})");
    for (const auto& [code, result] : {std::pair{"OFF", "Disabled"},
                                       {"SOON", "NotStarted"},
                                       {"OLD", "Expired"},
                                       {"OINK-OINK-OINK-OINK-OINK-OINK-OINK", "BadRequest"}})
        EXPECT_EQ(Call(ann, "RedeemPromoCode", code)["result"], result);

    Json first = Call(ann, "RedeemPromoCode", "oink");
    Json replay = Call(ann, "RedeemPromoCode", "OINK");
    EXPECT_EQ(first["result"], "Success");
    EXPECT_EQ(replay["replay"], true);
    EXPECT_EQ(replay["redemption_id"], first["redemption_id"]);
    EXPECT_EQ(Call(Login("bob"), "RedeemPromoCode", "OINK")["result"], "Success");

    EXPECT_EQ(Call(ann, "RedeemPromoCode", "ABCDEFGHIJ")["result"], "Success");
    Call(ann, "DeleteMyAccount");
    EXPECT_EQ(Read(ann)["code"], 401);
    const std::string again = Login("ann");
    Json spent = Call(again, "RedeemPromoCode", "ABCDEFGHIJ");
    EXPECT_EQ(spent["result"], "AlreadyUsed");
    EXPECT_FALSE(spent.contains("rewards"));
    // A new account on the same device does not get a public code's rewards again; another device does.
    for (int cycle = 0; cycle < 2; ++cycle) {
        const std::string fresh = cycle == 0 ? again : Login("ann");
        Json used = Call(fresh, "RedeemPromoCode", "OINK");
        EXPECT_EQ(used["result"], "AlreadyUsed");
        EXPECT_FALSE(used.contains("rewards"));
        Call(fresh, "DeleteMyAccount");
    }
    EXPECT_EQ(Call(Login("cid"), "RedeemPromoCode", "OINK")["result"], "Success");
}

// The operator's files are read by their keys: a list or a text in their place is a fault of the operator's, told as a
// failure, and serves no position or empty key as if it were one.
TEST_P(PlayerApiTest, AnOperatorsFileThatHoldsNoObjectServesNothing) {
    const std::string ann = Login("ann");
    Files::Write(folder.Path() / "promo_codes.json", R"([{"rewards": [{"SkuId": "NoAds"}]}])");
    EXPECT_NE(Call(ann, "RedeemPromoCode", "0")["result"], "Success");
    for (const char* titles : {R"(["true"])", R"("true")"}) {
        Files::Write(folder.Path() / "title_data.json", titles);
        const auto answer = httplib::Client(server->Url())
                                .Post("/Client/GetTitleData", {{"X-Authorization", ann}}, "{}", "application/json");
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 500) << titles;
        EXPECT_EQ(answer->body.find("Data"), std::string::npos) << titles << " served as " << answer->body;
    }
    Files::Write(folder.Path() / "title_data.json", R"({"mp_leaderboard_maintenance": "true"})");
    EXPECT_EQ(Post("/Client/GetTitleData", "{}", ann)["data"]["Data"], Json({{"mp_leaderboard_maintenance", "true"}}));
}

TEST_P(PlayerApiTest, FiftyClaimsOfOneRewardAtOncePayOnceWhileOtherPlayersWriteAndReadBeside) {
    Files::Write(folder.Path() / "promo_codes.json", R"({"OINK": {"rewards": [{"SkuId": "NoAds"}]}})");
    const std::string ann = Login("ann");
    std::vector<std::string> others;
    for (int i = 0; i < 8; ++i)
        others.push_back(Login(fmt::format("other{}", i)));

    std::atomic<int> paid = 0, replays = 0, staleReads = 0;
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < 50; ++i)
            threads.emplace_back([&] {
                const Json claim = Call(ann, "RedeemPromoCode", "OINK");
                if (claim["result"] == "Success" && !claim.value("replay", false)) ++paid;
                if (claim["result"] == "AlreadyUsed" && claim.value("replay", false)) ++replays;
            });
        for (const std::string& other : others)
            threads.emplace_back([&, other] {
                for (int version = 1; version <= 10; ++version) {
                    Write(other, DumpJson({{"Data", {{"n", std::to_string(version)}}}}));
                    const Json read = Read(other)["data"];
                    if (read["DataVersion"] != version || read["Data"]["n"]["Value"] != std::to_string(version))
                        ++staleReads;
                }
            });
    }
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(replays, 49);
    EXPECT_EQ(staleReads, 0) << "a read after a write sees it, on whichever connection it runs";
}

TEST_P(PlayerApiTest, ACallLetInJustBeforeItsAccountWentIsRefusedAsItsSessionIsAndMakesNothing) {
    // The account goes between the check of the call's ticket and its work, as when the player's own deletion of it
    // commits in between: here it goes behind the server's back, so that the ticket still passes.
    const std::string ticket = Login("ann");
    const std::string bob = Login("bob");
    ASSERT_EQ(Write(ticket, R"({"Data":{"a":"1"}})")["code"], 200);
    Store()->Run("DELETE FROM players WHERE custom_id = 'ann'");

    const struct {
        const char* path;
        Json body;
    } calls[] = {
        {"/Client/UpdateUserData", {{"Data", {{"a", "2"}}}}},
        {"/Client/GetUserData", Json::object()},
        {"/Client/GetPhotonAuthenticationToken", Json::object()},
        {"/Client/ExecuteCloudScript", {{"FunctionName", "Race"}, {"FunctionParameter", {{"op", "profile"}}}}},
        {"/Client/ExecuteCloudScript", {{"FunctionName", "LeaguesProd"}, {"FunctionParameter", {{"join", true}}}}},
    };
    for (const auto& [path, body] : calls) {
        const Json answer = Post(path, DumpJson(body), ticket);
        EXPECT_EQ(answer["code"], 401) << path << " " << body << ": " << answer;
        EXPECT_EQ(answer["error"], "NotAuthenticated") << path << " " << body;
    }
    // Its ticket and entity token stay until they expire, and nothing more is kept for it.
    EXPECT_EQ(Store()->Run("SELECT (SELECT COUNT(*) FROM sessions WHERE player NOT IN (SELECT id FROM players)), "
                           "(SELECT COUNT(*) FROM user_data WHERE player NOT IN (SELECT id FROM players)), "
                           "(SELECT COUNT(*) FROM race_profiles WHERE player NOT IN (SELECT id FROM players)), "
                           "(SELECT COUNT(*) FROM league_players WHERE player NOT IN (SELECT id FROM players))"),
              std::vector<Database::Row>({{"2", "0", "0", "0"}}));
    EXPECT_EQ(Read(bob)["code"], 200);
}

TEST_P(PlayerApiTest, ALoginEndsThePlayersEarlierSession) {
    const Json first = LoginData("ann");
    const Json second = LoginData("ann");
    EXPECT_EQ(Read(first["SessionTicket"])["code"], 401);
    EXPECT_EQ(Read(second["SessionTicket"])["code"], 200);
    const auto entity = [&](const Json& login) {
        const Json body = {{"FunctionName", "Race"}, {"FunctionParameter", Json::object()}};
        return Post("/CloudScript/ExecuteFunction", DumpJson(body), login["EntityToken"]["EntityToken"],
                    "X-EntityToken")["code"];
    };
    EXPECT_EQ(entity(first), 401);
    EXPECT_EQ(entity(second), 200);
    EXPECT_EQ(Read(Login("bob"))["code"], 200);
    EXPECT_EQ(Read(second["SessionTicket"])["code"], 200) << "another player's login ends nothing of ann's";
}

TEST_P(PlayerApiTest, ASessionInUseIsRefusedFromTheMomentALoginReplacesIt) {
    // Reads with the old ticket run on while the new login is written, so that some read the store before its
    // commit; every read that begins once the login has been answered is refused.
    for (int round = 0; round < 3; ++round) {
        seconds += 600; // each round has the player's whole burst of calls
        const std::string old = Login("ann");
        ASSERT_EQ(Read(old)["code"], 200);
        std::atomic<bool> replaced = false;
        std::atomic<int> readsAfter = 0, acceptedAfter = 0;
        {
            std::vector<std::jthread> readers;
            for (int reader = 0; reader < 4; ++reader)
                readers.emplace_back([&] {
                    for (int read = 0; read < 20 && !replaced; ++read)
                        Read(old);
                    for (int read = 0; read < 3; ++read) {
                        ++readsAfter;
                        if (Read(old)["code"] == 200) ++acceptedAfter;
                    }
                });
            const std::string second = Login("ann");
            replaced = true;
            EXPECT_EQ(Read(second)["code"], 200);
        }
        EXPECT_EQ(readsAfter, 12);
        EXPECT_EQ(acceptedAfter, 0) << "round " << round;
    }
}

// On one SQLite file the clock goes back with developer mode; on a database that several servers share, it is all of
// theirs, and a server without developer mode keeps to it.
TEST_P(PlayerApiTest, ALeagueClockMovedInDeveloperModeGoesBackWithoutItUnlessTheDatabaseIsShared) {
    Start(true);
    const auto week = [&](const std::string& ticket, Json request) {
        return CallWith(ticket, "LeaguesProd", std::move(request))["FunctionResult"];
    };
    std::string ann = Login("ann");
    const Json joined = week(ann, {{"join", true}, {"nickname", "Ann"}});
    ASSERT_TRUE(joined["joined"]) << joined;
    const int number = joined["week"]["number"];
    EXPECT_EQ(week(ann, {{"op", "dev_shift"}, {"hours", 24 * 7 * 3}})["ok"], true);
    EXPECT_EQ(week(ann, {{"join", true}})["week"]["number"], number + 3);

    Start(true);
    EXPECT_EQ(week(Login("ann"), {{"join", true}})["week"]["number"], number + 3) << "kept in developer mode";
    Start();
    ann = Login("ann");
    const Json back = week(ann, {{"join", true}});
    if (GetParam() == Store::Sqlite) {
        EXPECT_EQ(back["week"]["number"], number);
        EXPECT_TRUE(back["results"].empty()) << "no result of a week still to come";
    } else {
        EXPECT_EQ(back["week"]["number"], number + 3) << "the shared clock, where developers moved it";
    }
    EXPECT_EQ(week(ann, {{"op", "dev_shift"}, {"hours", 1}})["error"], "dev_tools_off");
}

TEST_P(PlayerApiTest, DeveloperFunctionsRunOnlyOnAServerInDeveloperMode) {
    std::string ann = Login("ann");
    Write(ann, R"({"Data": {"Currency": "1", "RazUvorOziz": "2"}})");
    const Json edit = {{"key", "Currency"}, {"value", "5000"}};
    EXPECT_EQ(CallWith(ann, "DevEditUserData", edit)["Error"]["Error"], "dev_tools_off");
    EXPECT_EQ(CallWith(ann, "DevWipeUserData", Json::object())["Error"]["Error"], "dev_tools_off");
    EXPECT_EQ(Read(ann)["data"]["Data"]["Currency"]["Value"], "1");

    Start(true);
    ann = Login("ann");
    EXPECT_EQ(CallWith(ann, "DevEditUserData", edit)["FunctionResult"]["ok"], true);
    EXPECT_EQ(Read(ann)["data"]["Data"]["Currency"]["Value"], "5000");
    EXPECT_EQ(CallWith(ann, "DevWipeUserData", Json::object())["FunctionResult"]["removed"], 2);
    EXPECT_TRUE(Read(ann)["data"]["Data"].empty());
}

TEST_P(PlayerApiTest, EveryFunctionRefusesHostileParametersAndPaysNothing) {
    Start(true);
    const std::string ann = Login("ann");
    Write(ann, R"({"Data": {"Currency": "100", "RazUvorOziz": "2"}})");
    const std::vector<Json> hostile{Json(),
                                    Json::array(),
                                    Json::object(),
                                    true,
                                    -1,
                                    std::numeric_limits<int64_t>::max(),
                                    std::numeric_limits<int64_t>::min(),
                                    std::numeric_limits<uint64_t>::max(),
                                    1e308,
                                    -1e308,
                                    0.5,
                                    "x",
                                    std::string(100'000, 'x'),
                                    std::string("a\0b", 3),
                                    Json::array({1, "a", nullptr, Json::object()})};
    const char* keys[] = {"meters",  "seq",     "week",         "league",         "hours",       "nickname", "icon",
                          "join",    "start",   "count",        "version",        "level",       "levels",   "time_ms",
                          "raceKey", "tickets", "trophies",     "nextTicketInMs", "importLimit", "source",   "code",
                          "key",     "value",   "amount",       "build",          "cap",         "dollars",  "layout",
                          "place",   "racers",  "regenSeconds", "ticketsDelta"};
    const std::pair<const char*, std::vector<const char*>> functions[] = {
        {"LeaguesProd", {"add", "claim", "dev_league", "dev_meters", "dev_reset", "dev_restart_group", "dev_shift"}},
        {"LeaderboardProd", {"page", "claim", "dev_end_season"}},
        {"ZuvurOdezoRida", {"level_board", "level_page", "level_ranks", "level_submit"}},
        {"Race", {"start", "claim", "refund", "buyTicket", "profile", "import", "devSet", "devWin"}},
        {"RedeemPromoCode", {}},
        {"DevEditUserData", {}}};
    for (const auto& [function, ops] : functions) {
        std::vector<Json> parameters = hostile;
        for (const Json& value : hostile) {
            Json each = Json::object();
            for (const char* key : keys)
                each[key] = value;
            parameters.push_back(each);
            for (const char* op : ops) {
                each["op"] = op;
                parameters.push_back(each);
            }
        }
        for (const Json& parameter : parameters) {
            const Json body = {{"FunctionName", function}, {"FunctionParameter", parameter}};
            ++seconds; // beyond the calls' throttle
            const Json answer = Post("/Client/ExecuteCloudScript", DumpJson(body), ann);
            // A text with a NUL character is no text that a store keeps: the whole request is refused.
            if (DumpJson(parameter).find("\\u0000") != std::string::npos) {
                EXPECT_EQ(answer.value("error", ""), "InvalidParams") << function << " " << DumpJson(parameter);
                continue;
            }
            ASSERT_EQ(answer["code"], 200) << function << " " << DumpJson(parameter).substr(0, 200);
            EXPECT_FALSE(answer["data"].contains("Error"))
                << function << " " << DumpJson(parameter).substr(0, 200) << " " << DumpJson(answer).substr(0, 300);
        }
    }
    EXPECT_EQ(Read(ann)["data"]["Data"]["Currency"]["Value"], "100");

    // Every route, with bodies of the wrong shape, sizes and texts that are no UTF-8.
    const std::string routes[] = {"/Client/LoginWithCustomID",
                                  "/Client/GetUserData",
                                  "/Client/UpdateUserData",
                                  "/Client/GetTitleData",
                                  "/Client/GetPhotonAuthenticationToken",
                                  "/Client/ExecuteCloudScript",
                                  "/CloudScript/ExecuteFunction",
                                  "/get-upload-url",
                                  "/remote-config"};
    Json manyKeys;
    for (int i = 0; i < 9'000; ++i)
        manyKeys["Keys"].push_back(std::to_string(i));
    const std::string bodies[] = {"",
                                  "null",
                                  "\"\xC3\"",
                                  R"({"CustomId": "\u0000", "CreateAccount": true})",
                                  R"({"Data": {"Currency": "1\u0000"}, "Keys": ["\u0000"]})",
                                  R"({"Data": {"\u0000": "1"}})",
                                  "{\"CustomId\": \"\xFF\xFE\", \"CreateAccount\": true}",
                                  R"({"IfChangedFromDataVersion": -9223372036854775808})",
                                  R"({"IfChangedFromDataVersion": 18446744073709551615})",
                                  R"({"FunctionName": ")" + std::string(100'000, 'F') + "\"}",
                                  R"({"fileName": [], "userId": {}})",
                                  DumpJson(manyKeys)};
    for (const std::string& route : routes)
        for (const std::string& body : bodies) {
            ++seconds;
            const auto answer =
                httplib::Client(server->Url()).Post(route, {{"X-Authorization", ann}}, body, "application/json");
            ASSERT_TRUE(answer) << route;
            EXPECT_LT(answer->status, 500) << route << " " << body.substr(0, 40);
        }
    EXPECT_EQ(Read(ann)["data"]["Data"]["Currency"]["Value"], "100");
}

TEST(Sessions, AnAddressMakesNewAccountsInABurstAndThenSlowly) {
    Sessions sessions;
    const DateTime now(2026, 1, 1);
    for (int account = 0; account < Sessions::NewAccountBurst; ++account)
        sessions.CountNewAccount("10.0.0.1", now);
    EXPECT_THROW(sessions.CountNewAccount("10.0.0.1", now), ApiError);
    EXPECT_NO_THROW(sessions.CountNewAccount("10.0.0.2", now));
    EXPECT_NO_THROW(sessions.CountCall("player", now));
    EXPECT_NO_THROW(sessions.CountNewAccount("10.0.0.1", now + Sessions::NewAccountInterval));
    EXPECT_THROW(sessions.CountNewAccount("10.0.0.1", now + Sessions::NewAccountInterval), ApiError);
}

class SessionsTest : public StoreTest {};

TEST_P(SessionsTest, ARelayTokenIsProvedOnlyByItsPlayerWithinItsLifetimeAndKeptOnlyAsADigest) {
    Sessions sessions;
    const DateTime now(2026, 1, 1);
    const std::string token = sessions.Issue(database, "ann", Sessions::Kind::RelayToken, now);
    const std::string ticket = sessions.Issue(database, "bob", Sessions::Kind::Ticket, now);
    const auto holding = [](const std::string& secret) {
        return [digest = Crypto::Sha256(secret)](std::string_view held) { return held == digest; };
    };
    // The store holds the digests, and nothing of the secrets in clear.
    EXPECT_THAT(database.Run("SELECT digest FROM sessions"),
                testing::UnorderedElementsAre(Database::Row{Crypto::ToHex(Crypto::Sha256(token))},
                                              Database::Row{Crypto::ToHex(Crypto::Sha256(ticket))}));
    // Another server of the store knows them too; a server of its own forgets none of them.
    EXPECT_TRUE(Sessions().Holds(*database.Another(), "ann", Sessions::Kind::RelayToken, now, holding(token)));
    EXPECT_EQ(Sessions().Authenticate(*database.Another(), ticket, Sessions::Kind::Ticket, now), "bob");
    EXPECT_TRUE(sessions.Holds(database, "ann", Sessions::Kind::RelayToken, now, holding(token)));
    EXPECT_FALSE(sessions.Holds(database, "bob", Sessions::Kind::RelayToken, now, holding(token))) << "another player";
    EXPECT_FALSE(sessions.Holds(database, "bob", Sessions::Kind::RelayToken, now, holding(ticket))) << "a ticket";
    EXPECT_FALSE(sessions.Holds(database, "ann", Sessions::Kind::RelayToken, now + Sessions::Lifetime, holding(token)));
    sessions.Revoke(database, "ann");
    EXPECT_FALSE(sessions.Holds(database, "ann", Sessions::Kind::RelayToken, now, holding(token))) << "revoked";
}

// The sweep of expired sessions, which a login brings once an hour, deletes other players' rows. On a store that
// several servers share, a player whose writer holds its row (here, another server's login of the player, which
// replaces the expired session) keeps its rows until that writer is done: the sweep neither waits for it, which would
// hold up the login that brought the sweep and every write in its batch, nor takes its rows from under it.
TEST_P(SessionsTest, TheSweepOfExpiredSessionsTakesNoRowsOfAPlayerThatAWriterHolds) {
    const DateTime then(2026, 1, 1);
    const DateTime later = then + Sessions::Lifetime + TimeSpan::FromHours(1);
    PlayerStore players(database);
    const std::string ann = players.FindPlayer("ann", true);
    const std::string bob = players.FindPlayer("bob", true);
    const std::string cat = players.FindPlayer("cat", true);
    Sessions before;
    for (const std::string& player : {ann, bob})
        before.Issue(database, player, Sessions::Kind::Ticket, then);
    const auto kept = [&] {
        std::set<std::string> held;
        for (const Database::Row& row :
             database.Run("SELECT player FROM sessions WHERE expires_ms <= ?", {later.ToUnixMilliseconds()}))
            held.insert(row[0]);
        return held;
    };
    const auto sweep = [&](Database& connection) {
        // A server's first login sweeps.
        Sessions fresh;
        connection.Transact([&] { fresh.Issue(connection, cat, Sessions::Kind::Ticket, later); });
    };
    if (GetParam() == Store::Sqlite) {
        // One writer: nobody holds a row beside the sweep.
        sweep(database);
        EXPECT_TRUE(kept().empty());
        return;
    }
    const auto bobsWriter = database.Another(Database::Writes::OwnRows);
    const auto sweeper = database.Another(Database::Writes::OwnRows);
    std::future<void> swept;
    bobsWriter->Transact([&] {
        // Within the hour of the last sweep, so that this login brings none of its own.
        before.Issue(*bobsWriter, bob, Sessions::Kind::Ticket, then.AddMinutes(30));
        swept = std::async(std::launch::async, [&] { sweep(*sweeper); });
        EXPECT_EQ(swept.wait_for(std::chrono::seconds(10)), std::future_status::ready)
            << "the sweep waits for bob's writer";
    });
    swept.get();
    EXPECT_EQ(kept(), std::set<std::string>{bob}) << "ann's expired ticket is swept, and bob's kept for later";
    sweep(*sweeper);
    EXPECT_TRUE(kept().empty()) << "and swept once bob's writer is done";
}

/// Polls `done` every millisecond for at most `within`; true once it holds. The news travels through the store and a
/// thread of the listener's own, which a loaded machine may hold up for a while.
bool Soon(const std::function<bool()>& done, std::chrono::milliseconds within = std::chrono::milliseconds(10'000)) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Two servers of one PostgreSQL: each remembers the secrets that it verified while it hears every change of a session
// at the other, and forgets them all when it may have missed one.
TEST_P(SessionsTest, ServersOfOneStoreRememberVerifiedSecretsWhileTheyHearEveryChangeOfASession) {
    if (GetParam() != Store::Postgres) GTEST_SKIP() << "an SQLite file has one server, which remembers from the start";
    const DateTime now(2026, 1, 1);
    Sessions here;
    Sessions there;
    const auto other = database.Another(Database::Writes::OwnRows);
    // Zed's first ticket is issued before this server listens. The news of it would otherwise come when it may, after
    // this server has remembered the ticket too, and take it away again before the last news below.
    const std::string zeds = Sessions().Issue(*other, "zed", Sessions::Kind::Ticket, now);
    here.Hear(database);
    there.Hear(*other);
    ASSERT_TRUE(Soon([&] { return here.Remembering() && there.Remembering(); }));

    int lookUps = 0;
    const auto onStore = [&](const std::function<void(Database&)>& use) {
        ++lookUps;
        use(database);
    };
    const auto refused = [&](const std::string& secret, Sessions::Kind kind) {
        try {
            here.Authenticate(onStore, secret, kind, now);
            return false;
        } catch (const ApiError&) {
            return true;
        }
    };
    // The news of these sessions reaches this server some time after they are issued, and forgets what it verified of
    // their players meanwhile. A last one, of a player whose replaced secret it remembers, tells when all have come.
    EXPECT_EQ(here.Authenticate(onStore, zeds, Sessions::Kind::Ticket, now), "zed");
    const std::string ticket = there.Issue(*other, "ann", Sessions::Kind::Ticket, now);
    const std::string token = there.Issue(*other, "ann", Sessions::Kind::EntityToken, now);
    const std::string bobs = there.Issue(*other, "bob", Sessions::Kind::Ticket, now);
    there.Issue(*other, "zed", Sessions::Kind::Ticket, now);
    ASSERT_TRUE(Soon([&] { return refused(zeds, Sessions::Kind::Ticket); }));
    lookUps = 0;
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(here.Authenticate(onStore, ticket, Sessions::Kind::Ticket, now), "ann");
        EXPECT_EQ(here.Authenticate(onStore, bobs, Sessions::Kind::Ticket, now), "bob");
    }
    EXPECT_EQ(lookUps, 2) << "each secret asked of the store once";
    EXPECT_TRUE(refused(ticket, Sessions::Kind::EntityToken)) << "a remembered secret keeps its kind";
    EXPECT_FALSE(refused(ticket, Sessions::Kind::Ticket));

    // A login at the other server replaces the ticket that this one remembers.
    there.Issue(*other, "ann", Sessions::Kind::Ticket, now);
    EXPECT_TRUE(Soon([&] { return refused(ticket, Sessions::Kind::Ticket); }));
    lookUps = 0;
    EXPECT_EQ(here.Authenticate(onStore, bobs, Sessions::Kind::Ticket, now), "bob");
    EXPECT_EQ(lookUps, 0) << "another player's secret is still remembered";

    // A revocation there, in a transaction, is heard once it commits.
    EXPECT_EQ(here.Authenticate(onStore, token, Sessions::Kind::EntityToken, now), "ann");
    other->Transact([&] { there.Revoke(*other, "ann"); });
    EXPECT_TRUE(Soon([&] { return refused(token, Sessions::Kind::EntityToken); }));

    // Its connection to the news lost, this server forgets every secret, and remembers again once it hears again.
    database.Run("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND "
                 "application_name = 'snoutly: news of sessions'");
    EXPECT_TRUE(Soon([&] {
        lookUps = 0;
        here.Authenticate(onStore, bobs, Sessions::Kind::Ticket, now);
        return lookUps == 1;
    })) << "forgotten";
    ASSERT_TRUE(Soon([&] { return here.Remembering(); }));
    here.Authenticate(onStore, bobs, Sessions::Kind::Ticket, now);
    lookUps = 0;
    EXPECT_EQ(here.Authenticate(onStore, bobs, Sessions::Kind::Ticket, now), "bob");
    EXPECT_EQ(lookUps, 0) << "remembered again";
    there.Issue(*other, "bob", Sessions::Kind::Ticket, now);
    EXPECT_TRUE(Soon([&] { return refused(bobs, Sessions::Kind::Ticket); })) << "and hears again";
}

TEST_P(PlayerApiTest, TheRelayBesideTheBackendTakesOnlyTheTokenThatItIssuedToThatPlayer) {
    const Json ann = LoginData("ann");
    const std::string token = Post("/Client/GetPhotonAuthenticationToken", "{}",
                                   ann["SessionTicket"])["data"]["PhotonCustomAuthenticationToken"];
    const std::string bobsId = LoginData("bob")["PlayFabId"];
    const auto answer = httplib::Client(server->Url()).Get("/relays");
    EXPECT_EQ(ParseJson(answer->body)["regions"]["eu"][0]["port"], server->RelayPort());

    struct Outcome : RealtimeListener {
        std::string result;
        void OnConnectedToMaster(const std::string&) override { result = "in"; }
        void OnSignInFailed(const std::string&) override { result = "refused"; }
    };
    for (const auto& [userId, expected] :
         {std::pair<std::string, std::string>{ann["PlayFabId"], "in"}, {bobsId, "refused"}}) {
        Outcome outcome;
        RealtimeClient client(outcome);
        ASSERT_TRUE(client.Connect("127.0.0.1", server->RelayPort(),
                                   {.appId = Vostrelin::MultiplayerSettings::ProdPhotonAppId,
                                    .appVersion = Vostrelin::MultiplayerSettings::PhotonAppVersion,
                                    .region = "eu",
                                    .userId = userId,
                                    .token = token}));
        for (int i = 0; i < 5000 && outcome.result.empty(); ++i) {
            client.Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(outcome.result, expected) << userId;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, PlayerApiTest, AllStores, StoreName);
INSTANTIATE_TEST_SUITE_P(Stores, SessionsTest, AllStores, StoreName);
INSTANTIATE_TEST_SUITE_P(File, PlayerApiFileTest, testing::Values(Store::Sqlite), StoreName);

} // namespace
} // namespace Server
