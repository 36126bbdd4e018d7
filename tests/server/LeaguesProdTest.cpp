/*
 * Runs the weekly leagues' request handler through joining, flying, week ends, claims and
 * developer operations, once for each store of the suite. A test sends a JSON request as a player
 * through `Call`, which builds a new handler over the fixture's database, so what one call leaves
 * for the next is in the store and not in the handler. Time moves when a test adds to `now`, or by
 * `dev_shift`. The order of calls matters: a player joins first, and metres count once the group's
 * recruiting has ended.
 */
#include "engine/platform/Files.h"
#include "server/players/PlayerStore.h"
#include "server/players/leagues/WeeklyLeagues.h"
#include "tests/support/TestStores.h"

#include <gtest/gtest.h>

namespace Server {
namespace {

using namespace Engine;

// Milliseconds, as is the clock: a minute is 60,000 and an hour 3,600,000.
constexpr int64_t Minute = 60 * 1000;
constexpr int64_t Hour = 60 * Minute;

/// A week's server, on a clock that the test moves: it starts on the Wednesday of week 10, at noon.
class LeaguesProdTest : public StoreTest {
protected:
    // The handler is built for one request, so a test may change `ladder`, `developer` or `now`
    // between two calls and the next call follows it.
    Json Call(const std::string& player, Json request) {
        return WeeklyLeagues(database, ladder, developer).Serve(player, request, now);
    }
    std::string NewPlayer(const std::string& name) { return store.FindPlayer(name, true); }
    Json JoinAs(const std::string& player, const std::string& nickname) {
        return Call(player, {{"join", true}, {"nickname", nickname}, {"icon", 3}});
    }
    // `seq` is the game's own number of the batch. The server counts a batch whose number is above
    // the last one it stored, so a test repeats a number to play a batch sent twice.
    Json Add(const std::string& player, int64_t meters, int seq) {
        return Call(player, {{"op", "add"}, {"meters", meters}, {"seq", seq}});
    }
    // Returns a reference into `answer`, which must outlive it. `Me(Add(...))["meters"]` inside
    // one expectation is fine, since the temporary answer lives to the end of the full expression.
    // Without a row marked `me` it throws, which fails the test at that point.
    static const Json& Me(const Json& answer) {
        for (const Json& row : answer["rows"])
            if (row.value("me", false)) return row;
        throw std::runtime_error("no row of the player");
    }

    Files::TemporaryFolder folder;
    PlayerStore store{database};
    // A null config gives the default ladder; a test that needs other leagues assigns its own
    // before its calls.
    LeagueLadder ladder = LeagueLadder::FromConfig(Json());
    bool developer = false;
    // Nine whole weeks after the first start is the start of week 10, and two and a half days more
    // leave four and a half until the week ends. A test may therefore add a day and stay in the
    // week, or add `WeekMs` and land at the same hour of the next.
    int64_t now = WeeklyLeagues::FirstWeekStartMs + 9 * WeeklyLeagues::WeekMs + 2 * 24 * Hour + 12 * Hour;
};

// The joins come at 0, 2 and 4 minutes, on both sides of the recruiting window: Bob at 2 still
// meets Ann, and Cid at 4 gets another group.
TEST_P(LeaguesProdTest, PlayersWhoJoinWhileAGroupRecruitsMeetInItAndBotsTakeTheRestAfterwards) {
    const std::string ann = NewPlayer("ann"), bob = NewPlayer("bob"), cid = NewPlayer("cid");
    // Asking with `join` false reports the player's state and takes no seat.
    EXPECT_EQ(Call(ann, {{"join", false}}),
              Json({{"ok", true}, {"seq", 0}, {"joined", false}, {"results", Json::array()}}));

    // The name comes back as "Ann": the outer spaces, the angle brackets and the control character
    // are all removed.
    const Json first = JoinAs(ann, "  <Ann>\x01 ");
    EXPECT_TRUE(first["joined"]);
    EXPECT_EQ(first["week"]["number"], 10);
    EXPECT_EQ(first["week"]["now"], now);
    EXPECT_EQ(first["week"]["recruitEndsAt"], now + WeeklyLeagues::RecruitMs);
    // The group starts as it opens, midweek, and ends with the week: its search is all still to come.
    EXPECT_EQ(first["week"]["startsAt"], now);
    EXPECT_EQ(first["week"]["endsAt"], WeeklyLeagues::FirstWeekStartMs + 10 * WeeklyLeagues::WeekMs);
    EXPECT_EQ(Me(first)["nickname"], "Ann");

    now += 2 * Minute;
    const Json second = JoinAs(bob, "Bob");
    EXPECT_EQ(second["week"]["group"], first["week"]["group"]);
    EXPECT_EQ(second["week"]["startsAt"], first["week"]["startsAt"]) << "one start for everyone in the group";
    EXPECT_EQ(second["rows"].size(), 2); // recruiting: only people so far
    // Flights during recruiting do not count; the game keeps the batch and sends it again.
    EXPECT_EQ(Add(bob, 500, 1)["error"], "recruiting");

    now += 2 * Minute;
    const Json late = JoinAs(cid, "Cid");
    EXPECT_NE(late["week"]["group"], first["week"]["group"]);

    // The batch refused above is sent again with the same seq and counts now, so the refusal must
    // not have stored its number. Had it done so, 1 would no longer be above the stored seq and
    // the 500 metres would be lost.
    const Json filled = Add(bob, 500, 1);
    ASSERT_EQ(filled["rows"].size(), 30);
    EXPECT_EQ(Me(filled)["meters"], 500);
    // Seats are numbered in the order of joining: Ann has 1 and Bob 2.
    EXPECT_EQ(Me(filled)["n"], 2);
    // Seeded players carry no `bot` mark, so they are found by elimination: not a bot, not Bob's
    // own row and not Ann's.
    int bots = 0, seeded = 0;
    for (const Json& row : filled["rows"]) {
        if (row.value("bot", false)) {
            ++bots;
            EXPECT_TRUE(row.contains("pick") && row.contains("avatar"));
        } else if (!row.contains("me") && row["nickname"] != "Ann") {
            ++seeded;
            EXPECT_FALSE(row["nickname"].get<std::string>().empty());
        }
    }
    // A full group of 30 less Ann and Bob. Cid sits in another group and is not among them.
    EXPECT_EQ(bots + seeded, 28);
    EXPECT_GT(seeded, 0);

    // Seats stay where they are, and bots fly on through the week without ever losing metres.
    now += 24 * Hour;
    const Json later = Call(ann, {{"join", true}});
    // Keyed by seat, because the order of the rows may change as metres grow. The sizes are
    // compared first: a seat missing from `after` would be read as 0 metres by `operator[]`.
    std::map<int, int64_t> before, after;
    for (const Json& row : filled["rows"])
        before[row["n"]] = row["meters"];
    for (const Json& row : later["rows"])
        after[row["n"]] = row["meters"];
    ASSERT_EQ(before.size(), after.size());
    int64_t grown = 0;
    for (const auto& [seat, meters] : before) {
        EXPECT_GE(after[seat], meters) << seat;
        grown += after[seat] - meters;
    }
    EXPECT_GT(grown, 0);
}

TEST_P(LeaguesProdTest, AnAddCountsOnlyAboveTheStoredSeqWhichOutlivesTheWeek) {
    const std::string ann = NewPlayer("ann");
    JoinAs(ann, "Ann");
    // Adds are refused while the group recruits, so the clock passes that window first.
    now += WeeklyLeagues::RecruitMs;
    EXPECT_EQ(Me(Add(ann, 300, 2))["meters"], 300);
    const Json again = Add(ann, 300, 2); // its answer was lost, and the game sent it again
    EXPECT_EQ(Me(again)["meters"], 300);
    EXPECT_EQ(again["seq"], 2);
    // A number below the stored 2 is answered as usual, but its 50 metres are left out.
    EXPECT_EQ(Me(Add(ann, 50, 1))["meters"], 300);
    // Numbers may skip: 5 after 2 counts, and 300 + 200 makes 500.
    EXPECT_EQ(Me(Add(ann, 200, 5))["meters"], 500);
    // Each has seq 9, above the stored 5, so the metres alone are at fault: negative, absent, or a
    // text.
    for (const Json& bad : {Json{{"op", "add"}, {"meters", -5}, {"seq", 9}}, Json{{"op", "add"}, {"seq", 9}},
                            Json{{"op", "add"}, {"meters", "5"}, {"seq", 9}}})
        EXPECT_EQ(Call(ann, bad)["error"], "bad_request");

    now += WeeklyLeagues::WeekMs;
    const Json next = Call(ann, {{"join", true}});
    EXPECT_EQ(next["week"]["number"], 11);
    // Still 5: the refused batches with 9 stored nothing. The metres start again at 0 in the new
    // week while the seq stays, so an old batch sent late cannot count a second time.
    EXPECT_EQ(next["seq"], 5);
    EXPECT_EQ(Me(next)["meters"], 0);
}

TEST_P(LeaguesProdTest, AFinishedWeekWaitsUntilClaimedAndAClaimRepeatsWithoutPayingTwice) {
    const std::string ann = NewPlayer("ann");
    JoinAs(ann, "Ann");
    // Week 10 is still running and has no result to claim.
    EXPECT_EQ(Call(ann, {{"op", "claim"}, {"week", 10}}), Json({{"ok", false}, {"error", "nothing_to_claim"}}));
    now += WeeklyLeagues::WeekMs * 2; // two weeks pass without a call: both are kept
    Call(ann, {{"join", true}});
    now += WeeklyLeagues::WeekMs;
    // Asked in week 13, after seats in weeks 10 and 12. Ann had no seat in week 11, so it gives no
    // result.
    const Json answer = Call(ann, {{"join", true}});
    ASSERT_EQ(answer["results"].size(), 2);
    EXPECT_EQ(answer["results"][0]["week"], 10);
    EXPECT_EQ(answer["results"][0]["firstEntry"], true);
    EXPECT_EQ(answer["results"][1]["week"], 12);
    // League 0 promotes everyone; league 1 keeps a player who flew nothing, and demotes nobody.
    EXPECT_EQ(answer["results"][0]["newLeague"], 1);
    // The result of week 10 had already moved her up when she joined in week 12, so that week was
    // played in league 1.
    EXPECT_EQ(answer["results"][1]["league"], 1);
    EXPECT_EQ(answer["results"][1]["newLeague"], 1);
    EXPECT_EQ(answer["league"]["index"], 1);

    const Json claim = Call(ann, {{"op", "claim"}, {"week", 10}});
    EXPECT_EQ(claim["repeated"], false);
    EXPECT_EQ(claim["claim"]["place"], answer["results"][0]["place"]);
    // The second claim returns the stored one, marked as repeated, so a game that lost the first
    // answer can ask again.
    const Json repeat = Call(ann, {{"op", "claim"}, {"week", 10}});
    EXPECT_EQ(repeat["repeated"], true);
    EXPECT_EQ(repeat["claim"], claim["claim"]);
    // Week 10 is claimed and gone from the list; week 12 still waits.
    EXPECT_EQ(Call(ann, {{"join", true}})["results"].size(), 1);
}

TEST_P(LeaguesProdTest, PromotionAndDemotionFollowDensePlacesAtTheZoneBorders) {
    const LeagueLadder eight = LeagueLadder::FromConfig(Json());
    // `below` is how many stand under the place. In league 3, place 9 with 4 below goes down to 2,
    // and with 5 below stays, so the demotion zone is counted from the bottom; place 7 goes up and
    // place 8 of league 1 does not.
    struct Case {
        int league, place, below, next;
    };
    for (const Case c : {Case{0, 30, 0, 1}, Case{1, 7, 20, 2}, Case{1, 8, 20, 1}, Case{2, 8, 0, 2}, Case{3, 7, 0, 4},
                         Case{3, 9, 4, 2}, Case{3, 9, 5, 3}, Case{7, 1, 29, 7}, Case{7, 20, 4, 6}})
        EXPECT_EQ(eight.NextLeague(c.league, c.place, c.below), c.next) << c.league << " " << c.place << " " << c.below;
    // Two leagues, so index 1 is the top. Its two promotion places would cover place 1, yet there
    // is nowhere higher to go.
    const LeagueLadder remote =
        LeagueLadder::FromConfig(Json::parse(R"({"leagues":[{"promotionguaranteed":true},{"PromotionPlaces":2}]})"));
    EXPECT_EQ(remote.Count(), 2);
    EXPECT_EQ(remote.NextLeague(1, 1, 3), 1); // the top league promotes nobody

    // Equal metres share a place, so a tie on the border goes up together.
    ladder = LeagueLadder::FromConfig(Json::parse(R"({"Leagues":[{},{"PromotionPlaces":1,"GroupSize":2},{}]})"));
    developer = true;
    const std::string ann = NewPlayer("ann"), bob = NewPlayer("bob");
    Call(ann, {{"op", "dev_league"}, {"league", 1}});
    Call(bob, {{"op", "dev_league"}, {"league", 1}});
    const Json group = JoinAs(bob, "Bob");
    ASSERT_EQ(group["rows"].size(), 1); // dev_league opened each a fresh group
    now += WeeklyLeagues::RecruitMs;
    // `dev_meters` adds to the total: two calls of 10,000,000 make the 20,000,000 that the result
    // gives as `top`.
    Call(ann, {{"op", "dev_meters"}, {"meters", 10'000'000}});
    Call(ann, {{"op", "dev_meters"}, {"meters", 10'000'000}});
    now += WeeklyLeagues::WeekMs;
    const Json result = Call(ann, {{"join", true}})["results"][0];
    EXPECT_EQ(result["place"], 1);
    EXPECT_EQ(result["newLeague"], 2);
    EXPECT_EQ(result["top"], 20'000'000);
}

TEST_P(LeaguesProdTest, DeveloperOperationsNeedADeveloperServer) {
    const std::string ann = NewPlayer("ann");
    JoinAs(ann, "Ann");
    // One body holds the arguments of all five operations, so the refusal comes from the server's
    // mode and not from a missing field.
    for (const char* op : {"dev_meters", "dev_league", "dev_shift", "dev_restart_group", "dev_reset"})
        EXPECT_EQ(Call(ann, {{"op", op}, {"meters", 5}, {"league", 2}, {"hours", 24}})["error"], "dev_tools_off") << op;
    EXPECT_EQ(Call(ann, {{"op", "steal"}})["error"], "unknown_op");

    developer = true;
    const Json before = Call(ann, {{"join", true}});
    // Moves the leagues' clock by a week while the test's `now` stays, which closes week 10 and
    // leaves its result waiting.
    const Json shifted = Call(ann, {{"op", "dev_shift"}, {"hours", 24 * 7}});
    EXPECT_EQ(shifted["week"]["number"], 11);
    EXPECT_EQ(shifted["results"].size(), 1);
    EXPECT_EQ(Call(ann, {{"op", "dev_shift"}, {"hours", 1e12}})["error"], "bad_request");
    const Json restarted = Call(ann, {{"op", "dev_restart_group"}});
    EXPECT_NE(restarted["week"]["group"], shifted["week"]["group"]);
    // A reset also drops that result, although nobody claimed it.
    const Json reset = Call(ann, {{"op", "dev_reset"}});
    EXPECT_EQ(reset["joined"], false);
    EXPECT_EQ(reset["results"].size(), 0);
    EXPECT_NE(before["week"]["group"], restarted["week"]["group"]);
}

INSTANTIATE_TEST_SUITE_P(Stores, LeaguesProdTest, AllStores, StoreName);

} // namespace
} // namespace Server
