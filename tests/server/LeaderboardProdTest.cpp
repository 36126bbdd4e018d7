/*
 * Exercises the season leaderboard from the outside: requests go through the cloud functions as a
 * player's would, and the JSON answers are checked. A race is recorded, started and claimed
 * through the "Race" function, and its prize then shows up in what "LeaderboardProd" answers. The
 * fixture holds the shared state that both functions read: the database, the time, the developer
 * flag, the prize table and a temporary folder. Time moves only when a test or a race moves it, so
 * season ends and remaining seconds can be checked exactly. The tests run once for each store in
 * the suite's list.
 */
#include "engine/net/realtime/RealtimeWire.h"
#include "engine/platform/Files.h"
#include "server/players/CloudFunction.h"
#include "server/players/Database.h"
#include "server/players/races/RaceRounds.h"
#include "server/players/seasons/SeasonBoard.h"
#include "tests/support/TestStores.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

namespace Server {
namespace {

using namespace Engine;

/// The season board of a few players, fed by their races through the "Race" function, on a clock that the test moves.
class LeaderboardProdTest : public StoreTest {
protected:
    // Runs a function by name inside one database transaction and hands its answer out through the
    // captured variable. The call is built from the fixture's current state, so a change to `now`,
    // `developer` or `overrides` takes effect from the next call on.
    Json Call(const std::string& function, const std::string& who, Json request) {
        const FunctionCall call{who,   request,  now,       folder.Path(), database,
                                store, sessions, developer, folder.Path(), overrides};
        Json answer;
        database.Transact([&] { answer = FindCloudFunction(function).function(call); });
        return answer;
    }
    // Sends no "op", which is how a plain look at the board is asked for. The nickname goes along
    // with the request, so looks for Bob pass his own name rather than the default.
    Json Board(const std::string& who, const std::string& nickname = "Ann") {
        return Call("LeaderboardProd", who, {{"nickname", nickname}, {"icon", 3}});
    }
    /// A prize table whose winner of a race of n takes n - 1 trophies.
    static Json PrizeTable() {
        Json rows = Json::array();
        // Covers fields of 2 to 8 racers, with an entry for first place alone. A race of 4, for
        // example, pays its winner 3 trophies and 1 dollar.
        for (int racers = 2; racers <= 8; ++racers)
            rows.push_back({{"racers", racers}, {"places", {{{"trophies", racers - 1}, {"dollars", 1}}}}});
        return {{"multiplayer", {{"race_prizes", rows}}}};
    }
    /// One race of `who`, from its ticket to its prize, won among as many as pay `trophies`.
    Json Race(const std::string& who, int trophies) {
        // The counter goes up before both uses, so the key and the recorded round carry the same
        // number: the first race is "room1234:1" and round 1. A fresh number for each race keeps
        // its claim from being taken for a repeat of an earlier one.
        const std::string key = "room1234:" + std::to_string(++races);
        RaceRounds(database).Record("room1234", races, {RealtimeSignedInId(who)}, now.ToUnixMilliseconds());
        Call("Race", who, {{"op", "start"}, {"raceKey", key}, {"cap", 3}, {"regenSeconds", 900}});
        // The claim has to agree with the prize table, where winning among n pays n - 1. For 3
        // trophies it names 4 racers. The table ends at 8 racers, so `trophies` must stay within 1
        // to 7.
        const Json claim = {{"op", "claim"},        {"raceKey", key}, {"place", 1}, {"racers", trophies + 1},
                            {"trophies", trophies}, {"dollars", 1},   {"cap", 3},   {"regenSeconds", 900}};
        const Json answer = Call("Race", who, claim);
        // Sends the identical claim a second time and expects it to be recognised. The trophy and
        // match totals checked by the tests therefore also show that the repeat adds nothing.
        EXPECT_EQ(Call("Race", who, claim)["repeated"], true);
        // 1000 seconds is more than the 900 that the requests give for regeneration. Tests that
        // compare times must count this step, and it also gives two successive races different
        // times.
        now = now.AddSeconds(1000); // a ticket comes back
        return answer;
    }
    // The developer flag is raised for this one call and lowered again, because the tests also
    // expect the same request to be refused when it is off.
    Json EndSeason() {
        developer = true;
        const Json answer = Call("LeaderboardProd", ann, {{"op", "dev_end_season"}});
        developer = false;
        return answer;
    }

    // Also the folder where a test puts the title data that the functions read. The order of the
    // fields matters: `store` is built on the database, and `ann` and `bob` are looked up through
    // `store`.
    Files::TemporaryFolder folder;
    PlayerStore store{database};
    Sessions sessions;
    Json overrides = PrizeTable();
    std::string ann = store.FindPlayer("ann", true);
    std::string bob = store.FindPlayer("bob", true);
    DateTime now = DateTime(2026, 12, 29, 12);
    bool developer = false;
    int races = 0;
};

TEST_P(LeaderboardProdTest, CountsEachRacesPrizeOnceAndRanksThePlayerAmongTheSeededRacers) {
    const Json before = Board(ann)["leaderboard"];
    EXPECT_EQ(before["version"], 0);
    EXPECT_EQ(before["players"], SeasonBoard::Seeded);
    // `SeasonMs` is in milliseconds and `endsIn` in seconds. The first look finds the full season
    // still ahead.
    EXPECT_EQ(before["endsIn"], SeasonBoard::SeasonMs / 1000);
    EXPECT_FALSE(before.contains("me"));
    EXPECT_EQ(before["outside"], Json({{"matches", 0}, {"trophies", 0}, {"beyond", SeasonBoard::Seeded}}));
    EXPECT_EQ(before["rows"].size(), 50u);

    Race(ann, 3);
    Race(ann, 2);
    const Json board = Board(ann, "<b>Ann</b>")["leaderboard"];
    ASSERT_TRUE(board.contains("me")) << board;
    const Json& me = board["me"];
    EXPECT_EQ(me["trophies"], 5);
    EXPECT_EQ(me["matches"], 2);
    // The angle brackets are dropped from the nickname and the rest is kept, slash included.
    EXPECT_EQ(me["nickname"], "bAnn/b");
    EXPECT_EQ(board["players"], SeasonBoard::Seeded + 1);
    // The top and the block that holds the player.
    const int position = me["rank"];
    ASSERT_GT(position, 50);
    ASSERT_EQ(board["rows"].size(), 100u);
    // Blocks are 50 long and start at 1, 51, 101 and so on. Position 120 gives 119 / 50 * 50 + 1 =
    // 101 as the first rank of the block, and 119 % 50 + 50 = 69 as the player's row, since the
    // top 50 come first. This holds only for a position above 50, hence the assertion.
    EXPECT_EQ(board["rows"][50]["rank"], (position - 1) / 50 * 50 + 1);
    EXPECT_EQ(board["rows"][(position - 1) % 50 + 50], me);
    // The next place up holds the fewest trophies above the player's.
    EXPECT_GT(board["next"]["trophies"].get<int>(), 5);
    EXPECT_LT(board["next"]["place"].get<int>(), me["place"].get<int>());
}

TEST_P(LeaderboardProdTest, PositionsAreUniqueWhilePlacesAreSharedByEqualTrophies) {
    Race(ann, 1);
    Race(bob, 1);
    const Json page = Call("LeaderboardProd", ann, {{"op", "page"}, {"start", 1}, {"count", 100}, {"version", 0}});
    ASSERT_TRUE(page["ok"]) << page;
    const Json& rows = page["leaderboard"]["rows"];
    ASSERT_EQ(rows.size(), 100u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["rank"], i + 1);
        if (i == 0) continue;
        EXPECT_LE(rows[i]["trophies"], rows[i - 1]["trophies"]);
        // Checks both directions: equal trophies share a place, and different trophies never do.
        EXPECT_EQ(rows[i]["place"] == rows[i - 1]["place"], rows[i]["trophies"] == rows[i - 1]["trophies"]);
    }
    // Ann reached one trophy before Bob, and both stand on the place of the seeded racers with one.
    const Json annMe = Board(ann)["leaderboard"]["me"];
    const Json bobMe = Board(bob, "Bob")["leaderboard"]["me"];
    EXPECT_EQ(annMe["place"], bobMe["place"]);
    // The tie is ordered by time. Ann raced first and the race moved the clock on, so Bob comes
    // directly after her; swapping the two races would break this.
    EXPECT_EQ(bobMe["rank"], annMe["rank"].get<int>() + 1);

    const Json tail =
        Call("LeaderboardProd", ann, {{"op", "page"}, {"start", 201}, {"count", 500}, {"version", 0}})["leaderboard"];
    // From position 201 to 242 there are 42 rows left, though 500 were asked for.
    EXPECT_EQ(tail["rows"].size(), 42u); // 242 racers
    // Positions count from 1, so 0 is refused. So is version 1 below, while season 0 is still
    // running.
    EXPECT_EQ(Call("LeaderboardProd", ann, {{"op", "page"}, {"start", 0}, {"count", 5}, {"version", 0}})["error"],
              "bad_request");
    EXPECT_EQ(Call("LeaderboardProd", ann, {{"op", "page"}, {"start", 1}, {"count", 5}, {"version", 1}})["error"],
              "bad_request");
}

TEST_P(LeaderboardProdTest, AFinishedSeasonIsOwedUntilClaimedAndAnswersARepeatedClaim) {
    Race(ann, 3);
    EXPECT_EQ(Call("LeaderboardProd", ann, {{"op", "dev_end_season"}})["error"], "dev_tools_off");
    EXPECT_EQ(Call("LeaderboardProd", ann, {{"op", "claim"}, {"version", 0}})["error"], "season_running");

    EXPECT_EQ(EndSeason(), Json({{"ok", true}, {"ended", 0}}));
    const Json board = Board(ann)["leaderboard"];
    EXPECT_EQ(board["version"], 1);
    EXPECT_FALSE(board.contains("me"));
    ASSERT_TRUE(board.contains("lastSeason")) << board;
    const Json last = board["lastSeason"];
    EXPECT_EQ(last["version"], 0);
    // `position` is the unique spot in the list, used below to find her row, while `rank` may be a
    // smaller number. On the running board the unique spot is called `rank` instead.
    EXPECT_GE(last["position"].get<int>(), last["rank"].get<int>());
    EXPECT_FALSE(Board(bob, "Bob")["leaderboard"].contains("lastSeason")); // Bob did not race

    // The finished season's pages are still served, with its own standings.
    const int position = last["position"];
    const Json page = Call("LeaderboardProd", ann,
                           {{"op", "page"}, {"start", (position - 1) / 50 * 50 + 1}, {"count", 50}, {"version", 0}});
    EXPECT_EQ(page["leaderboard"]["rows"][(position - 1) % 50]["nickname"], "Ann");

    const Json claim = Call("LeaderboardProd", ann, {{"op", "claim"}, {"version", 0}});
    EXPECT_EQ(claim["repeated"], false);
    EXPECT_EQ(claim["claim"]["rank"], last["rank"]);
    EXPECT_EQ(claim["claim"]["trophies"], 3);
    EXPECT_EQ(claim["claim"]["matches"], 1);
    EXPECT_FALSE(Board(ann)["leaderboard"].contains("lastSeason"));
    // A repeated claim gets the stored result again, marked as repeated, even though the board no
    // longer offers that season.
    const Json again = Call("LeaderboardProd", ann, {{"op", "claim"}, {"version", 0}});
    EXPECT_EQ(again["repeated"], true);
    EXPECT_EQ(again["claim"], claim["claim"]);
    EXPECT_EQ(Call("LeaderboardProd", bob, {{"op", "claim"}, {"version", 0}})["error"], "no_claim");
}

TEST_P(LeaderboardProdTest, ASeasonEndedBeyondTheBoardHidesNoLaterOne) {
    // Season 0 ends with as many entrants ahead of Ann as the board holds, so it owes her nothing.
    Race(ann, 1);
    // The recursion counts from 1 to the size limit and writes one entrant per number straight
    // into season 0. With 1000 trophies against Ann's 1, they fill the board ahead of her.
    database.Run("INSERT INTO season_scores (version, entrant, trophies, matches, at_ms) WITH RECURSIVE n(i) AS "
                 "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT 0, 'crowd:' || i, 1000, 1, 0 FROM n",
                 {int64_t{SeasonBoard::SizeLimit}});
    EndSeason();
    EXPECT_EQ(Call("LeaderboardProd", ann, {{"op", "claim"}, {"version", 0}})["error"], "no_claim");
    EXPECT_FALSE(Board(ann)["leaderboard"].contains("lastSeason"));

    // The crowd was written for season 0 only, so three trophies are enough to be owed something
    // in season 1.
    Race(ann, 3);
    EndSeason();
    const Json board = Board(ann)["leaderboard"];
    ASSERT_TRUE(board.contains("lastSeason")) << board;
    EXPECT_EQ(board["lastSeason"]["version"], 1);
    const Json claim = Call("LeaderboardProd", ann, {{"op", "claim"}, {"version", 1}});
    EXPECT_EQ(claim["repeated"], false);
    EXPECT_EQ(claim["claim"]["trophies"], 3);
    EXPECT_FALSE(Board(ann)["leaderboard"].contains("lastSeason"));
}

TEST_P(LeaderboardProdTest, SeasonsEndByThemselvesAndTheirRacesCountInTheNewOne) {
    Board(ann);
    // Ten seconds short of a full season after the look above. The next step lands exactly on the
    // end, and a race at that moment already belongs to the new season.
    now = now.AddSeconds(SeasonBoard::SeasonMs / 1000 - 10);
    EXPECT_EQ(Board(ann)["leaderboard"]["endsIn"], 10);
    now = now.AddSeconds(10);
    Race(ann, 4);
    const Json board = Board(ann)["leaderboard"];
    EXPECT_EQ(board["version"], 1);
    EXPECT_EQ(board["me"]["trophies"], 4);
    EXPECT_FALSE(board.contains("lastSeason")); // nothing was raced in the first
    // Three idle seasons later the clock keeps its rhythm.
    now = now.AddSeconds(3 * SeasonBoard::SeasonMs / 1000 + 5);
    const Json later = Board(ann)["leaderboard"];
    EXPECT_EQ(later["version"], 4);
    // The race moved the clock 1000 seconds into season 1. Three whole seasons and 5 seconds more
    // lead to season 4, with 1005 seconds of it gone. Seasons 2 and 3 had no races, so season 1 is
    // still the one owed.
    EXPECT_EQ(later["endsIn"], SeasonBoard::SeasonMs / 1000 - 1000 - 5);
    EXPECT_EQ(later["lastSeason"]["version"], 1);
}

TEST_P(LeaderboardProdTest, HostileRequestsAreRefusedAndChangeNothing) {
    Race(ann, 3);
    EndSeason();
    const Json before = Board(ann);
    const uint64_t huge = std::numeric_limits<uint64_t>::max();
    const int64_t big = std::numeric_limits<int64_t>::max();
    // The first entry is a JSON string holding broken JSON text, not a parsed object. The others
    // try wrong types, negative and fractional numbers, and values at the limits of signed and
    // unsigned 64-bit integers. The last is well formed but comes without the developer flag.
    for (const Json& request : std::vector<Json>{"{\"op\": \"claim\"",
                                                 Json::array({1, 2}),
                                                 7,
                                                 nullptr,
                                                 {{"op", 5}},
                                                 {{"op", "page"}, {"start", -1}, {"count", 5}, {"version", 0}},
                                                 {{"op", "page"}, {"start", huge}, {"count", 5}, {"version", 0}},
                                                 {{"op", "page"}, {"start", 1}, {"count", -50}, {"version", 0}},
                                                 {{"op", "page"}, {"start", 1}, {"count", 5}, {"version", big}},
                                                 {{"op", "page"}, {"start", 1.5}, {"count", 5}, {"version", 0}},
                                                 {{"op", "claim"}, {"version", "0"}},
                                                 {{"op", "claim"}, {"version", -1}},
                                                 {{"op", "claim"}, {"version", big}},
                                                 {{"op", "claim"}, {"version", huge}},
                                                 {{"op", "dev_end_season"}}}) {
        const Json answer = Call("LeaderboardProd", bob, request);
        EXPECT_EQ(answer["ok"], false) << request;
        EXPECT_TRUE(answer["error"].is_string() && !answer["error"].get<std::string>().empty()) << request;
    }
    EXPECT_EQ(Call("LeaderboardProd", ann, {{"op", "claim"}, {"version", 2}})["error"], "bad_request")
        << "a season still to come is no season to claim, nor a running one";
    // Far pages and whole pages beyond the list answer empty, never more than a page.
    for (const Json& page : {Json{{"start", big}, {"count", big}}, Json{{"start", 9999}, {"count", big}}}) {
        Json request = page;
        request.update({{"op", "page"}, {"version", 0}});
        const Json answer = Call("LeaderboardProd", bob, request);
        ASSERT_EQ(answer["ok"], true) << request;
        EXPECT_LE(answer["leaderboard"]["rows"].size(), size_t{SeasonBoard::MaxPage});
    }
    // Naming another player claims nothing for or from them: the caller is the claimant.
    EXPECT_EQ(Call("LeaderboardProd", bob, {{"op", "claim"}, {"version", 0}, {"player", ann}})["error"], "no_claim");
    // Compares the whole answer, including the season still owed to Ann. It can match down to
    // `endsIn` because nothing has moved the clock since the first look.
    EXPECT_EQ(Board(ann), before);
    EXPECT_EQ(Board(ann)["leaderboard"]["version"], 1);
}

TEST_P(LeaderboardProdTest, TheOperatorsTitleDataClosesTheBoards) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next call reads it. Surrounding spaces and capitals do not keep the value from counting as
    // true.
    std::ofstream(folder.Path() / "title_data.json") << R"({"mp_leaderboard_maintenance": " TRUE "})";
    EXPECT_EQ(Board(ann), Json({{"ok", false}, {"error", "maintenance"}}));
    std::ofstream(folder.Path() / "title_data.json") << R"({"mp_leaderboard_maintenance": "false"})";
    // The rewritten file takes effect on the very next call, so the setting must not be remembered
    // from the earlier one.
    EXPECT_TRUE(Board(ann)["ok"]);
    EXPECT_EQ(Call("LeaderboardProd", ann, {{"op", "nonsense"}})["error"], "unknown_op");
}

INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardProdTest, AllStores, StoreName);

} // namespace
} // namespace Server
