/*
 * Checks the boards of best times per level: ranking, paging, refusals and what happens when a
 * level's layout changes. Requests go through `Submit`, `Page` or plain `Call`, which builds a new
 * `LevelBoards` over the fixture's database and current `rules`, so a test can change the rules
 * between calls as an operator would, while times stay in the store. Seeded racers share the
 * boards with the players, so expected counts include them.
 */
#include "server/players/boards/LevelBoards.h"

#include "engine/platform/Files.h"
#include "server/players/FunctionHelpers.h"
#include "server/players/PlayerStore.h"
#include "tests/support/TestStores.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Server {
namespace {

using namespace Engine;

/// Two cities with a layout each, one of them reworked; a small board with a few seeded racers.
class LevelBoardsTest : public StoreTest {
protected:
    // Level 0 has no minimum of its own and falls under the general floor of 5,000 ms; level 1
    // needs 20,000. Five seeded racers under a limit of eight leave room for exactly three
    // players.
    LevelBoardsTest() {
        rules.layouts = {{0, "farm"}, {1, "prison_2"}};
        rules.staleLayouts = {{1, {"prison"}}};
        rules.minTimeMsByLevel = {{1, 20'000}};
        rules.sizeLimit = 8;
        rules.seeded = 5;
    }
    Json Call(const std::string& player, Json request) {
        return LevelBoards(database, rules).Serve(player, request, now);
    }
    // An accepted time must name the level's current layout. The slot and build fields are filler
    // that keeps the request complete, and the nickname may stay empty where a test does not look
    // at it.
    Json Submit(const std::string& player, int level, int64_t timeMs, const std::string& layout,
                const std::string& nickname = "") {
        return Call(player, {{"op", "level_submit"},
                             {"level", level},
                             {"time_ms", timeMs},
                             {"layout", layout},
                             {"nickname", nickname},
                             {"icon", 2},
                             {"slot_name", "FARM"},
                             {"slot_place", level},
                             {"build", "1.0"}});
    }
    // `start` is a rank and counts from 1, not an offset from 0.
    Json Page(const std::string& player, int level, int start, int count) {
        return Call(player, {{"op", "level_page"}, {"level", level}, {"start", start}, {"count", count}});
    }
    // Keeps the order of the answer, so comparing the result with a list checks the order of the
    // rows as well as their ranks.
    static std::vector<int> Ranks(const Json& answer) {
        std::vector<int> ranks;
        for (const Json& row : answer["rows"])
            ranks.push_back(row["rank"]);
        return ranks;
    }
    std::string NewPlayer(const std::string& name) { return store.FindPlayer(name, true); }

    Files::TemporaryFolder folder;
    PlayerStore store{database};
    BoardRules rules;
    // In milliseconds. Tests move it between submissions so that equal times have a first and a
    // second.
    int64_t now = 1'800'000'000'000LL;
};

TEST_P(LevelBoardsTest, RanksAreUniqueAndContiguousAndEqualTimesRankByWhoFlewThemFirst) {
    const std::string ann = NewPlayer("ann"), bob = NewPlayer("bob"), cid = NewPlayer("cid");
    const Json first = Submit(ann, 0, 30'000, "farm", "<Ann>");
    ASSERT_TRUE(first["ok"]) << first;
    EXPECT_TRUE(first["improved"]);
    EXPECT_EQ(first["players"], 6); // five seeded racers and Ann
    EXPECT_EQ(first["size_limit"], 8);
    EXPECT_EQ(first["best_ms"], 30'000);

    now += 1000;
    const Json second = Submit(bob, 0, 30'000, "farm", "Bob");
    // Bob flew the same 30,000 ms one second later, so he stands directly behind Ann rather than
    // sharing her rank.
    EXPECT_EQ(second["rank"].get<int>(), first["rank"].get<int>() + 1);
    now += 1000;
    // One millisecond faster than both: Ann and Bob each move down a place, and the board now
    // holds its full eight.
    Submit(cid, 0, 29'999, "farm", "Cid");

    // Asking for the board with a nickname and an icon also updates the player's own row, which
    // the loop below checks.
    const Json board = Call(ann, {{"op", "level_board"}, {"level", 0}, {"nickname", "Ann"}, {"icon", 4}});
    EXPECT_EQ(Ranks(board), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    int64_t previous = 0;
    int mine = 0;
    for (const Json& row : board["rows"]) {
        EXPECT_GE(row["timeMs"].get<int64_t>(), previous);
        previous = row["timeMs"];
        if (row["me"]) {
            ++mine;
            EXPECT_EQ(row["rank"], board["rank"]);
            EXPECT_EQ(row["nickname"], "Ann"); // renamed by the board request
            EXPECT_EQ(row["icon"], 4);
        }
    }
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(Call(bob, {{"op", "level_board"}, {"level", 0}})["rank"].get<int>(), board["rank"].get<int>() + 1);

    // A slower time keeps the best; a faster one improves it.
    EXPECT_FALSE(Submit(ann, 0, 31'000, "farm")["improved"]);
    // Still above the general floor of 5,000 ms, and fast enough to pass every seeded racer.
    const Json faster = Submit(ann, 0, 6'000, "farm");
    EXPECT_TRUE(faster["improved"]);
    EXPECT_EQ(faster["rank"], 1);
    EXPECT_EQ(faster["best_ms"], 6'000);
}

TEST_P(LevelBoardsTest, PagesCoverTheKeptPlacesAndAPlayerPastThemIsBeyond) {
    rules.seeded = 20;
    const std::string ann = NewPlayer("ann");
    // Four places from rank 3 are 3 to 6. The next request asks for 50 from rank 7 and gets the
    // two that are left, and a start past the end gives an empty page, not an error.
    const Json page = Page(ann, 0, 3, 4);
    ASSERT_TRUE(page["ok"]);
    EXPECT_EQ(page["start"], 3);
    EXPECT_EQ(page["players"], 8); // the board keeps eight of its twenty
    EXPECT_EQ(Ranks(page), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(Ranks(Page(ann, 0, 7, 50)), (std::vector<int>{7, 8}));
    const Json pastTheKept = Page(ann, 0, 9, 5);
    EXPECT_TRUE(pastTheKept["rows"].empty());
    EXPECT_EQ(pastTheKept["players"], 8) << "the board holds as many as ever";

    // Slow but within the longest time accepted, 1,800,000 ms. The best is stored although it gets
    // no place, so the answer has a null rank and `beyond` set.
    const Json slow = Submit(ann, 0, 1'700'000, "farm");
    ASSERT_TRUE(slow["ok"]);
    EXPECT_TRUE(slow["rank"].is_null());
    EXPECT_TRUE(slow["beyond"]);
    EXPECT_EQ(slow["best_ms"], 1'700'000);
    // Null for two different reasons: on level 0 the player is past the kept places, on level 1
    // there is no time at all.
    const Json ranks = Call(ann, {{"op", "level_ranks"}, {"levels", {0, 1}}});
    EXPECT_EQ(ranks, Json({{"ok", true}, {"ranks", {{"0", nullptr}, {"1", nullptr}}}}));
    // Exactly the floor, which still counts: the limits themselves are allowed.
    EXPECT_EQ(Submit(ann, 0, 5'000, "farm")["rank"], 1);
    EXPECT_EQ(Call(ann, {{"op", "level_ranks"}, {"levels", {0}}})["ranks"]["0"], 1);
}

TEST_P(LevelBoardsTest, NoSeededNameSitsTwiceOnABoard) {
    // As many seeded racers as there are names: a draw with repeats seats two of one name on nearly every board.
    rules.seeded = static_cast<int>(SeededNames.size());
    // The limit rises with the number of racers, so that none is cut off and one page shows them
    // all.
    rules.sizeLimit = rules.seeded;
    const std::string ann = NewPlayer("ann");
    for (const int level : {0, 1}) {
        const Json page = Page(ann, level, 1, rules.seeded);
        ASSERT_TRUE(page["ok"]) << level;
        // Inserting a name already in the set returns false, which names the repeated racer. The
        // size afterwards shows that no name was left out either.
        std::set<std::string> names;
        for (const Json& row : page["rows"])
            EXPECT_TRUE(names.insert(row["nickname"].get<std::string>()).second) << row["nickname"] << " on " << level;
        EXPECT_EQ(names.size(), SeededNames.size()) << level;
    }
}

TEST_P(LevelBoardsTest, RefusesImpossibleTimesUnknownOrOldLayoutsAndBadRequests) {
    const std::string ann = NewPlayer("ann");
    // The times lie one millisecond outside a limit: 4,999 and 1,800,001 on level 0, 19,999 on
    // level 1. The layouts split into old (`prison`), not yet known (`farm_next`) and a level that
    // the rules do not list (5), each with an error of its own, while a negative level or an empty
    // layout is a malformed request.
    const struct {
        int level;
        int64_t timeMs;
        const char* layout;
        const char* error;
    } cases[] = {
        {0, 4'999, "farm", "implausible"},          {0, 1'800'001, "farm", "implausible"},
        {1, 19'999, "prison_2", "implausible"},     {1, 25'000, "prison", "stale_layout"},
        {0, 25'000, "farm_next", "pending_layout"}, {5, 25'000, "beach", "unknown_level"},
        {-1, 25'000, "farm", "bad_request"},        {0, 25'000, "", "bad_request"},
    };
    for (const auto& c : cases) {
        const Json answer = Submit(ann, c.level, c.timeMs, c.layout);
        EXPECT_FALSE(answer["ok"]) << c.timeMs << " " << c.layout;
        EXPECT_EQ(answer["error"], c.error) << c.timeMs << " " << c.layout;
    }
    // The refused submissions left no time behind, so Ann has no rank.
    EXPECT_EQ(Call(ann, {{"op", "level_board"}, {"level", 0}})["rank"], nullptr);
    // Level 1's own minimum exactly, on its current layout, is accepted.
    EXPECT_TRUE(Submit(ann, 1, 20'000, "prison_2")["ok"]);
    // An unknown layout of a known level is noted as pending even though its time is refused.
    EXPECT_EQ(database.Run("SELECT state FROM board_layouts WHERE level = 0 AND layout = 'farm_next'"),
              (std::vector<Database::Row>{{"pending"}}));
    // Made-up tags are refused alike, but only a few are kept.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(Submit(ann, 0, 25'000, "made_up_" + std::to_string(i))["error"], "pending_layout");
    EXPECT_EQ(database.Run("SELECT COUNT(*) FROM board_layouts WHERE state = 'pending'")[0][0],
              std::to_string(LevelBoards::MaxPendingLayouts)); // and nothing of the beach, which no city is
    // A layout name of 65 characters is refused as malformed, before it could count as pending.
    EXPECT_EQ(Submit(ann, 0, 25'000, std::string(65, 'x'))["error"], "bad_request");

    // Ranks start at 1, so a page from 0 is malformed, and so is a page of no rows.
    EXPECT_EQ(Page(ann, 0, 0, 5)["error"], "bad_request");
    EXPECT_EQ(Page(ann, 0, 1, 0)["error"], "bad_request");
    // Eleven levels in one request are more than it may ask for.
    EXPECT_EQ(Call(ann, {{"op", "level_ranks"}, {"levels", Json::array({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})}})["error"],
              "bad_request");
    EXPECT_EQ(Call(ann, {{"op", "level_boards"}})["error"], "unknown_op");
    EXPECT_EQ(Call(ann, Json::array())["error"], "bad_request");
}

TEST_P(LevelBoardsTest, AReworkedCityStartsAFreshBoardAndItsOldTimesAreStale) {
    const std::string ann = NewPlayer("ann");
    ASSERT_EQ(Submit(ann, 0, 9'000, "farm")["rank"], 1);
    // The course changes as an operator would change it: the new layout becomes current and the
    // old one is listed as stale. Without that second line `farm` would no longer be known as an
    // old layout of the level.
    rules.layouts[0] = "farm_2";
    rules.staleLayouts[0] = {"farm"};
    EXPECT_EQ(Submit(ann, 0, 9'000, "farm")["error"], "stale_layout");
    // The board belongs to the layout as well as the level. Ann's first place stayed with `farm`,
    // and the five counted here are all seeded.
    const Json board = Call(ann, {{"op", "level_board"}, {"level", 0}});
    EXPECT_TRUE(board["rank"].is_null());
    EXPECT_EQ(board["players"], 5); // seeded afresh on the new course
    // Slower than her 9,000 ms on the old course, yet an improvement: the best is kept per layout,
    // and she had none on `farm_2`.
    EXPECT_TRUE(Submit(ann, 0, 12'000, "farm_2")["improved"]);
}

INSTANTIATE_TEST_SUITE_P(Stores, LevelBoardsTest, AllStores, StoreName);

} // namespace
} // namespace Server
