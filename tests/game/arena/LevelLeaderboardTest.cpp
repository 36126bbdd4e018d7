/*
 * Exercises the level leaderboard from the wire to the screen. Parsing and the recheck rule run on
 * plain values, then a client and a service run over a scripted backend, and later tests boot the
 * game to drive the map and the popup. The scripted tests share one fixture: a test fills the
 * answers first, each call takes the next one and logs its arguments, and the assertions count
 * what was sent. The last tests leave the backend out and step a small recycled list and a single
 * row view frame by frame.
 */
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LinearLayoutGroup.h"
#include "game/arena/LevelLeaderboardPopupController.h"
#include "game/arena/LevelLeaderboardService.h"
#include "game/arena/ui/LevelLeaderboardPopupView.h"
#include "game/levels/map/ChapterMapPopupController.h"
#include "game/levels/map/ChapterMapRules.h"
#include "game/race/MultiplayerService.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/widgets/RowRecycler.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"
#include "tools/driver/Saves.h"

namespace Vostrelin {
namespace {

// Bad details are softened while the answer as a whole stays good. A null rank means no rank, a
// negative player count becomes 0, and the bare 3 among the rows is skipped, so three entries give
// two rows. When a row carries both spellings of its time, timeMs wins over time_ms: 7000, not
// 8000. Angle brackets are stripped from nicknames.
TEST(LevelBoard, AnswersAreReadLenientlyAndAnythingElseIsABadAnswer) {
    const Json answer = Json::parse(R"({"ok": true, "level": 7, "rank": null, "best_ms": 9000, "players": -5,
        "rows": [{"rank": 1, "nickname": "<b>Ann", "time_ms": 8000, "timeMs": 7000, "me": true}, 3,
                 {"rank": 2, "time_ms": 8500}]})");
    const LevelBoard board = LevelBoard::Parse(&answer);
    ASSERT_TRUE(board.Ok);
    EXPECT_EQ(board.Level, 7);
    EXPECT_FALSE(board.Rank);
    EXPECT_EQ(board.BestMs, 9000);
    EXPECT_EQ(board.Players, 0);
    ASSERT_EQ(board.Rows.size(), 2);
    EXPECT_EQ(board.Rows[0].Nickname, "bAnn");
    EXPECT_EQ(board.Rows[0].TimeMs, 7000);
    EXPECT_EQ(board.Rows[1].TimeMs, 8500);
    EXPECT_EQ(board.Rows[1].Nickname, "");

    // A nickname is shown as players are allowed to write one: a line of printable text of a nickname's length.
    const Json garbled = {
        {"ok", true},
        {"rows",
         {{{"rank", 1}, {"nickname", "\x1b[2J A\nn\tn\x7f "}}, {{"rank", 2}, {"nickname", std::string(5000, 'z')}}}}};
    // Control characters are dropped rather than turned into spaces, so the newline and tab inside
    // the name close up to Ann, and the outer space is trimmed. The rest of the escape sequence is
    // printable and stays. The 5000-letter name is cut to the length limit.
    const LevelBoard cleaned = LevelBoard::Parse(&garbled);
    ASSERT_EQ(cleaned.Rows.size(), 2);
    EXPECT_EQ(cleaned.Rows[0].Nickname, "[2J Ann");
    EXPECT_EQ(cleaned.Rows[1].Nickname, std::string(MultiplayerSettings::NicknameMaxLength, 'z'));

    // A number that no int holds is of the wrong type too: it would wrap round to another, or overflow.
    for (const char* text : {R"({"level": 3})", R"({"ok": false, "level": 3})", R"({"ok": true, "rank": "x"})", "[]",
                             R"({"ok": true, "rank": 4294967297})", R"({"ok": true, "players": 1e300})",
                             R"({"ok": true, "best_ms": -1e300})", R"({"ok": true, "level": 18446744073709551615})",
                             R"({"ok": true, "rows": [{"rank": 1, "timeMs": 1e300}]})"}) {
        // One value of the wrong type fails the whole answer, even when it sits inside a row.
        // 4294967297 is 2^32 + 1 and would wrap to rank 1 in 32 bits, a plausible but false first
        // place. A refusal that gives no error name also counts as a bad answer.
        const Json data = Json::parse(text);
        const LevelBoard failed = LevelBoard::Parse(&data);
        EXPECT_FALSE(failed.Ok) << text;
        EXPECT_EQ(failed.Error, "bad_answer") << text;
    }
    // A named refusal keeps its own error name, and its level is still read although ok is false.
    const Json stale = Json::parse(R"({"ok": false, "error": "stale_layout", "level": 3})");
    EXPECT_TRUE(LevelBoard::Parse(&stale).Stale());
    EXPECT_EQ(LevelBoard::Parse(&stale).Level, 3);
}

// The co_return after the throw is never reached, but it makes this function a coroutine. The
// exception is therefore held by the returned task and surfaces where that task is awaited;
// without it the throw would leave the backend callback directly. The text is taken by value so
// that the coroutine owns its copy.
Task<BackendCallResult> Throwing(std::string what) {
    throw std::runtime_error(what);
    co_return {};
}

// The interval's end is inclusive. With a check at 10'000 and 1800 seconds between checks, 11'799
// is 1799 seconds later and not yet due, while 11'800 is due. A time before the check is due as
// well, or a clock set back would freeze the rank until it caught up. A negative interval makes a
// rank due at once.
TEST(LevelLeaderboardServiceRules, ARankIsCheckedAgainWhenItIsOldStaleMissingOrFromAClockThatWentBack) {
    const LevelTimeRecord checked{.rankCheckedAt = 10'000};
    const LevelTimeRecord stale{.rankCheckedAt = 10'000, .stale = true};
    const struct {
        const LevelTimeRecord* record;
        int64_t now;
        int seconds;
        bool due;
    } cases[] = {
        {nullptr, 10'000, 1800, true},  {&stale, 10'000, 1800, true},  {&checked, 11'799, 1800, false},
        {&checked, 11'800, 1800, true}, {&checked, 9'999, 1800, true}, {&checked, 10'000, -5, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelLeaderboardService::RankCheckDue(c.record, c.now, c.seconds), c.due)
            << c.now << " " << c.seconds;

    LevelLeaderboardsRemoteConfig config;
    config.Enabled = true;
    // The config is changed in place, so Enabled starts out true here to show that the call itself
    // turns it off.
    LevelLeaderboardService::WithFeatureUnlock(config, std::nullopt, nullptr);
    EXPECT_FALSE(config.Enabled) << "a gate without its configuration is closed";
}

/// A client whose backend answers from a script, on the game's clock.
class LevelLeaderboardClientTest : public GameTest {
protected:
    // The callbacks capture the fixture, not its values, so a test can change the nickname, clock
    // or answers after the client is made and the next call sees the change. The arguments are
    // logged before anything else, which means calls that throw or wait are counted in sent too.
    LevelLeaderboardClient MakeClient() {
        return LevelLeaderboardClient({.call =
                                           [this](std::string, Json args, CancellationToken) {
                                               sent.push_back(args);
                                               // An exception takes precedence over the scripted
                                               // answers and uses none of them up, and it repeats
                                               // on each call until the test clears the text.
                                               if (!thrown.empty()) return Throwing(thrown);
                                               // The exchange empties held as it takes the source,
                                               // so exactly one call waits and later calls go back
                                               // to the script. A test must copy the source
                                               // beforehand in order to complete it.
                                               if (held) return std::exchange(held, std::nullopt)->GetTask();
                                               // The answer is copied out before it is erased from
                                               // the list. A call past the end of the script gets a
                                               // default result, so an unexpected extra call shows
                                               // up in the count or the outcome instead of reading
                                               // an empty vector.
                                               BackendCallResult result =
                                                   answers.empty() ? BackendCallResult{} : answers.front();
                                               if (!answers.empty()) answers.erase(answers.begin());
                                               return TaskFromResult(result);
                                           },
                                       .clock = [this] { return clock; },
                                       .nickname = [this] { return nickname; }});
    }
    static BackendCallResult Data(const char* text) { return {.Data = Json::parse(text)}; }

    std::vector<Json> sent;
    std::vector<BackendCallResult> answers;
    // Seconds, as read by the client to judge the age of what it has cached. It stands still
    // unless a test moves it.
    double clock = 0;
    std::string nickname = "Ann";
    std::string thrown;
    /// The next call waits for this answer.
    std::optional<CompletionSource<BackendCallResult>> held;
};

// A network failure, throttling or an answer without ok may pass, so each is tried three times. A
// clear refusal is final after one call, even one without an error name: that is reported as
// bad_answer too, but the call count tells it apart from the malformed answer that is retried.
TEST_F(LevelLeaderboardClientTest, RetriesOnlyWhatMayPassAndCachesBoardsForOneIdentity) {
    Boot();
    LevelLeaderboardClient client = MakeClient();
    const struct {
        std::vector<BackendCallResult> answers;
        const char* error;
        size_t calls;
    } cases[] = {
        {{{.Status = BackendCallStatus::NetworkError}}, "network", 3},
        {{Data(R"({"ok": false, "error": "throttled"})")}, "throttled", 3},
        {{Data(R"({"level": 1})")}, "bad_answer", 3},
        {{Data(R"({"ok": false, "error": "implausible"})")}, "implausible", 1},
        {{Data(R"({"ok": false})")}, "bad_answer", 1},
    };
    for (const auto& c : cases) {
        sent.clear();
        // The answer is queued three times so that each possible attempt meets the same one.
        // Attempts that are not made leave copies behind, and the next assignment replaces them.
        answers = {c.answers[0], c.answers[0], c.answers[0]};
        const LevelBoard board = Await(client.SubmitAsync(2, 9000, "farm", {}));
        EXPECT_EQ(board.Error, c.error);
        // A failed board carries the level that was asked for: the third case answers with level 1
        // and still reports 2.
        EXPECT_EQ(board.Level, 2);
        EXPECT_EQ(sent.size(), c.calls) << c.error;
    }
    // These arguments are left from the loop's last case, since sent is cleared at the start of
    // each round.
    EXPECT_EQ(sent[0]["op"], "level_submit");
    EXPECT_EQ(sent[0]["nickname"], "Ann");
    sent.clear();
    thrown = "the socket closed";
    EXPECT_EQ(Await(client.SubmitAsync(2, 9000, "farm", {})).Error, "network");
    EXPECT_EQ(sent.size(), 3) << "a call that fails is an attempt that failed";
    EXPECT_EQ(
        GameLog().Count("ZuvurOdezoRida level_submit: NetworkError runtime_error: the socket closed, attempt 3/3"), 1);
    thrown.clear();
    // Places count from 1, so a start of 0 is turned down by the client itself. Had the call gone
    // out, the refusals still queued from the loop would have made it bad_answer.
    EXPECT_EQ(Await(client.GetPageAsync(2, 0, 5, {})).Error, "bad_request");

    sent.clear();
    // One answer is queued for two reads, so the second can succeed only from the cache. A new
    // nickname misses the cached board although level and clock are unchanged, and at 301 seconds
    // the board read at 0 has expired. That makes three calls for four reads.
    answers = {Data(R"({"ok": true, "level": 2, "rank": 4, "rows": []})")};
    EXPECT_EQ(Await(client.GetBoardAsync(2, {})).Rank, 4);
    EXPECT_EQ(Await(client.GetBoardAsync(2, {})).Rank, 4);
    EXPECT_EQ(sent.size(), 1) << "the second read is answered from the cache";
    nickname = "Bob";
    answers = {Data(R"({"ok": true, "level": 2, "rank": 5})")};
    EXPECT_EQ(Await(client.GetBoardAsync(2, {})).Rank, 5);
    clock = 301;
    answers = {Data(R"({"ok": true, "level": 2, "rank": 6})")};
    EXPECT_EQ(Await(client.GetBoardAsync(2, {})).Rank, 6);
    EXPECT_EQ(sent.size(), 3);
}

TEST_F(LevelLeaderboardClientTest, ASubmitWithoutAPlaceOrOnAStaleLayoutAndAnAnswerThatCrossedOneAreNotKept) {
    Boot();
    LevelLeaderboardClient client = MakeClient();
    // Fills the cache with both a board and a page of the same level, so that the reads after a
    // submit show which of the two survived it.
    const auto readBoardAndPage = [&] {
        answers = {Data(R"({"ok": true, "level": 2, "rank": 4})"), Data(R"({"ok": true, "level": 2, "start": 1})")};
        Await(client.GetBoardAsync(2, {}));
        Await(client.GetPageAsync(2, 1, 20, {}));
    };
    // readsAfter counts how many of the two reads reach the backend after the submit. A time
    // accepted without a rank, or a stale layout, drops both the board and the page. An
    // implausible time changed nothing on the server, so both still come from the cache. An
    // accepted time with a rank leaves one read to send.
    const struct {
        const char* submitAnswer;
        size_t readsAfter;
    } cases[] = {
        {R"({"ok": true, "level": 2, "improved": true})", 2},
        {R"({"ok": false, "error": "stale_layout"})", 2},
        {R"({"ok": false, "error": "implausible"})", 0},
        {R"({"ok": true, "level": 2, "rank": 3})", 1},
    };
    for (const auto& c : cases) {
        readBoardAndPage();
        answers = {Data(c.submitAnswer)};
        Await(client.SubmitAsync(2, 9000, "farm", {}));
        sent.clear();
        answers = {Data(R"({"ok": true, "level": 2, "rank": 5})"), Data(R"({"ok": true, "level": 2, "start": 1})")};
        Await(client.GetBoardAsync(2, {}));
        Await(client.GetPageAsync(2, 1, 20, {}));
        EXPECT_EQ(sent.size(), c.readsAfter) << c.submitAnswer;
        // Clears the level between cases. The read after the loop depends on this as well: it has
        // to reach the backend to pick up the held answer.
        client.Invalidate(2);
    }

    // A read is put in flight, the level is invalidated, and only then does the answer arrive.
    // That answer may predate the change that caused the invalidation, so the waiting caller gets
    // it but the cache must not.
    held.emplace();
    // Copied before the call, because the call moves held out of the fixture. Completing this copy
    // completes the task the client is waiting on.
    const CompletionSource<BackendCallResult> answer = *held;
    const Task<LevelBoard> crossing = client.GetBoardAsync(2, {});
    client.Invalidate(2);
    answer.TrySetResult(Data(R"({"ok": true, "level": 2, "rank": 7})"));
    EXPECT_EQ(Await(crossing).Rank, 7) << "answered to its caller";
    sent.clear();
    answers = {Data(R"({"ok": true, "level": 2, "rank": 8})")};
    EXPECT_EQ(Await(client.GetBoardAsync(2, {})).Rank, 8) << "but not kept";
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(LevelLeaderboardClientTest, RanksAreAskedTenCitiesAtATimeAndAFailedChunkEndsTheWalk) {
    Boot();
    LevelLeaderboardClient client = MakeClient();
    std::vector<int> levels;
    for (int i = 0; i < 23; ++i)
        levels.push_back(i);
    // Ten entries of which eight survive. Level 3 has text for a rank and level 5 a number too
    // large, so both are left out of the result. Level 4 is null, which is a valid answer meaning
    // no place yet, so it stays with an empty rank.
    Json first = {{"ok", true}, {"ranks", Json::object()}};
    for (int i = 0; i < 10; ++i)
        first["ranks"][std::to_string(i)] = i == 3 ? Json("x") : i == 4 ? Json(nullptr) : Json(i + 1);
    first["ranks"]["5"] = int64_t{1} << 32 | 1; // no int holds it: it is no rank, not rank 1
    answers = {{.Data = first}, Data(R"({"ok": false, "error": "oops"})")};
    const auto ranks = Await(client.GetRanksAsync(levels, {}));
    // Of 23 levels the first call asks for 0 to 9 and the second for 10 to 19. The second is
    // refused, so 20 to 22 are never asked, and the ranks of the first chunk are still returned.
    EXPECT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1]["levels"].size(), 10);
    EXPECT_EQ(ranks.size(), 8);
    EXPECT_FALSE(ranks.contains(3));
    EXPECT_FALSE(ranks.contains(5));
    EXPECT_EQ(ranks.at(4), std::nullopt);
    EXPECT_EQ(ranks.at(9), 10);
}

TEST_F(LevelLeaderboardClientTest, RetriesPauseInRealTimeLongerAfterThrottlingAndACancelDuringAPauseEndsAtOnce) {
    Boot();
    Time::SetScale(0.25f); // the game's slow motion does not stretch the pauses
    // Real start times of the calls. The gaps between neighbours are the pauses under test.
    std::vector<double> calledAt;
    answers.clear();
    // This callback takes the front answer without a check for an empty list, so there must be one
    // queued for each call the client makes.
    LevelLeaderboardClient client({.call =
                                       [&](std::string, Json args, CancellationToken) {
                                           sent.push_back(args);
                                           calledAt.push_back(Time::RealtimeSinceStartup());
                                           BackendCallResult result = answers.front();
                                           answers.erase(answers.begin());
                                           return TaskFromResult(result);
                                       },
                                   .clock = [] { return Time::RealtimeSinceStartup(); }});
    const struct {
        BackendCallResult answer;
        const char* error;
        double pause;
    } cases[] = {
        {{.Status = BackendCallStatus::NetworkError}, "network", 1},
        {Data(R"({"ok": false, "error": "server_error"})"), "server_error", 1},
        {Data(R"({"ok": false, "error": "throttled"})"), "throttled", 3},
    };
    for (const auto& c : cases) {
        calledAt.clear();
        answers = {c.answer, c.answer, c.answer};
        EXPECT_EQ(Await(client.GetBoardAsync(1, {})).Error, c.error);
        ASSERT_EQ(calledAt.size(), 3) << c.error;
        // Three calls leave two gaps, and both must show the same pause: 1 second after a network
        // or server error, 3 after throttling. At quarter speed a pause on game time would last
        // four times as long and break the upper bound.
        for (size_t i = 1; i < 3; ++i) {
            EXPECT_GE(calledAt[i] - calledAt[i - 1], c.pause) << c.error;
            EXPECT_LT(calledAt[i] - calledAt[i - 1], c.pause + 0.5) << c.error;
        }
    }

    CancellationSource caller;
    calledAt.clear();
    answers = {Data(R"({"ok": false, "error": "throttled"})")};
    // Cancelled about half a second into a three-second pause. The result must come within another
    // half second and no second call may start, so the wait itself has to watch the token, not
    // just the step before the next call.
    const Task<LevelBoard> cancelled = client.GetBoardAsync(1, caller.Token());
    const double waitFrom = Time::RealtimeSinceStartup();
    Game().WaitUntil([&] { return Time::RealtimeSinceStartup() - waitFrom > 0.5; }, "half a second");
    ASSERT_FALSE(cancelled.IsDone()) << "waiting out the pause";
    caller.Cancel();
    EXPECT_EQ(Await(cancelled, 0.5).Error, "cancelled");
    EXPECT_EQ(calledAt.size(), 1);
    // The scale is static state and outlives the client, so it is put back to normal here.
    Time::SetScale(1);
}

TEST_F(LevelLeaderboardClientTest, ASubmitCarriesTheCityAndThePlayerInTheOrderOfTheWire) {
    Boot();
    sent.clear();
    // Levels and boards get different numbers so that a mix-up shows: level 5 is board 105 on the
    // wire, while slot_name and slot_place keep describing the local level 5.
    LevelLeaderboardClient client({.call =
                                       [&](std::string name, Json args, CancellationToken) {
                                           EXPECT_EQ(name, "ZuvurOdezoRida");
                                           sent.push_back(args);
                                           return TaskFromResult(Data(R"({"ok": true, "level": 105})"));
                                       },
                                   .clock = [] { return 0.0; },
                                   .nickname = [] { return std::string("Ann"); },
                                   .icon = [] { return 4; },
                                   .boardOf = [](int level) { return level + 100; },
                                   .slotName = [](int level) { return "City " + std::to_string(level); },
                                   .build = [] { return std::string("1.2.3"); }});
    Await(client.SubmitAsync(5, 21'500, "farm-2", {}));
    Await(client.GetBoardAsync(5, {}));
    Await(client.GetPageAsync(5, 51, 50, {}));
    // Five levels shrink to two. 5 is still fresh from the board read because the clock stands at
    // 0, the second 7 is a duplicate, and -1 is no level. The remaining 7 and 8 go out as 107 and
    // 108.
    Await(client.GetRanksAsync({5, 7, 8, 7, -1}, {})); // the city just read is fresh
    ASSERT_EQ(sent.size(), 4);
    // Whole strings are compared, so the order of the fields is checked as well as their values.
    // Adding or moving a field in a request means changing these lines.
    EXPECT_EQ(sent[0].dump(), R"({"op":"level_submit","level":105,"time_ms":21500,"layout":"farm-2","nickname":"Ann",)"
                              R"("icon":4,"slot_name":"City 5","slot_place":5,"build":"1.2.3"})");
    EXPECT_EQ(sent[1].dump(), R"({"op":"level_board","level":105,"nickname":"Ann","icon":4})");
    EXPECT_EQ(sent[2].dump(), R"({"op":"level_page","level":105,"start":51,"count":50})");
    EXPECT_EQ(sent[3].dump(), R"({"op":"level_ranks","levels":[107,108]})");
}

// The service over a scripted backend: what a flush sends, and what each refusal leaves in the record.
TEST_F(LevelLeaderboardClientTest, AFlushStopsAtTheNetworkGoesOnPastARefusalAndAClosedGateDropsUnsentTimes) {
    Boot();
    LevelLeaderboardClient client = MakeClient();
    RazUvorOziz data;
    bool open = true;
    std::vector<std::string> events;
    // The gate and the record are captured by reference: the test closes the gate later by setting
    // open to false, and reads what the service wrote straight from data.
    LevelLeaderboardService boards({.client = &client,
                                    .data = [&] { return &data; },
                                    .save = [] {},
                                    .config =
                                        [] {
                                            LevelLeaderboardsRemoteConfig config;
                                            config.Enabled = true;
                                            config.Hidden = false;
                                            return std::optional(config);
                                        },
                                    .sendEvent = [&](std::string name, AnalyticsParams) { events.push_back(name); },
                                    .levelName = [](int) { return std::string("City"); },
                                    .chapterLevels = [](int) { return std::vector<int>(); },
                                    .unlockedAt = [&](int) { return open; }});
    for (const int level : {1, 2, 3})
        boards.RecordFinish(level, 20'000 + level, "course", false);
    // The level can be compared directly with the recorded one because this client has no boardOf
    // mapping.
    const auto levelsSent = [&] {
        std::vector<int> levels;
        for (const Json& args : sent)
            levels.push_back(args["level"]);
        return levels;
    };

    const BackendCallResult down{.Status = BackendCallStatus::NetworkError};
    // Three failures are one submit's full set of attempts. Level 1 uses them up and the flush
    // ends there, since the next city would meet the same dead network.
    answers = {down, down, down};
    Await(boards.FlushPendingAsync({}));
    EXPECT_EQ(levelsSent(), std::vector<int>({1, 1, 1})) << "the other cities wait for the next flush";

    sent.clear();
    // A refusal concerns one time alone, so the flush goes on to levels 2 and 3. The refused time
    // is marked as submitted, otherwise each later flush would send it again and be refused again.
    answers = {Data(R"({"ok": false, "error": "implausible"})"),
               Data(R"({"ok": true, "level": 2, "rank": 5, "improved": true, "best_ms": 20002})"),
               Data(R"({"ok": true, "level": 3, "rank": 6, "improved": true, "best_ms": 20003})")};
    Await(boards.FlushPendingAsync({}));
    EXPECT_EQ(levelsSent(), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(events, std::vector<std::string>({"level_time_refused", "level_time_record", "level_time_record"}));
    EXPECT_EQ(data.FindLevelTime(1)->submittedMs, 20'001) << "held as sent, so that it is not sent again";
    EXPECT_EQ(data.FindLevelTime(2)->lastRank, 5);

    boards.RecordFinish(4, 20'000, "old", false);
    // Two answers are needed: the submit is refused, then the board is read so that the player
    // still sees one. The result is therefore Ok, with OutdatedBuild set and the record marked
    // stale.
    answers = {Data(R"({"ok": false, "error": "stale_layout"})"), Data(R"({"ok": true, "level": 4, "rank": 9})")};
    const LevelBoard outdated = Await(boards.SubmitAsync(4, {}));
    EXPECT_TRUE(outdated.Ok && outdated.OutdatedBuild);
    EXPECT_TRUE(data.FindLevelTime(4)->stale);
    boards.RecordFinish(5, 20'000, "next", false);
    // The opposite mismatch: the server does not have this course yet. The board is shown without
    // calling the build outdated, and submittedMs stays 0 so that the time remains queued.
    answers = {Data(R"({"ok": false, "error": "pending_layout"})"), Data(R"({"ok": true, "level": 5})")};
    const LevelBoard pending = Await(boards.SubmitAsync(5, {}));
    EXPECT_TRUE(pending.Ok && !pending.OutdatedBuild);
    EXPECT_EQ(data.FindLevelTime(5)->submittedMs, 0);

    // A better time is recorded but not sent before the gate closes. The flush then sends nothing
    // and rolls each record back to what the server has: level 2 from 19'000 to 20'002, and level
    // 5, which was never accepted, to 0.
    boards.RecordFinish(2, 19'000, "course", false);
    open = false;
    sent.clear();
    Await(boards.FlushPendingAsync({}));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(data.FindLevelTime(2)->bestMs, 20'002) << "back to the time last sent";
    EXPECT_EQ(data.FindLevelTime(5)->bestMs, 0) << "never sent";
}

/// Boards on the embedded server, open from the first city.
class LevelLeaderboardServiceTest : public GameTest {
protected:
    // The unlock levels are set in the constructor because the options have to be in place before
    // a test boots the game.
    LevelLeaderboardServiceTest() {
        options.remoteConfig["feature_unlock"] = Json::parse(
            R"({"features": [{"feature": "CityRevisit", "unlock_level": 0}, {"feature": "LevelLeaderboards", "unlock_level": 0}]})");
    }
    LevelLeaderboardService& Boards() { return Get<LevelLeaderboardService>(); }
};

TEST_F(LevelLeaderboardServiceTest, AFinishIsRecordedSentAndRankedAndASlowerOneKeepsTheBest) {
    Boot();
    ASSERT_TRUE(Boards().Visible());
    // 4999 ms is not taken as a best although no earlier time exists: it is too short to count.
    // The next finish can therefore still be the first best.
    EXPECT_FALSE(Boards().RecordFinish(0, 4999, "farm", false).IsNewBest);
    const LevelFinishResult first = Boards().RecordFinish(0, 21'000, "farm", false);
    EXPECT_TRUE(first.IsNewBest);
    Boards().PrefetchFinishBoard(0);
    const LevelBoard board = Await(Boards().FinishBoardAsync(0, {}));
    ASSERT_TRUE(board.Ok) << board.Error;
    ASSERT_TRUE(board.Rank);
    EXPECT_EQ(board.BestMs, 21'000);
    EXPECT_GT(board.Players, 100);
    // Waiting for the finish board is enough to have the time submitted: the record then holds
    // both the time as sent and the rank that came back.
    const LevelTimeRecord* record = Get<SaveController>().GameData().FindLevelTime(0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->submittedMs, 21'000);
    EXPECT_EQ(record->lastRank, *board.Rank);

    const LevelFinishResult slower = Boards().RecordFinish(0, 30'000, "farm", false);
    EXPECT_FALSE(slower.IsNewBest);
    EXPECT_EQ(slower.BestMs, 21'000);
    // The page asks for 50 places from 51, so the row count is exact only because the board was
    // shown above to have more than 100 players.
    const LevelBoard page = Await(Boards().GetPageAsync(0, 51, 50, {}));
    ASSERT_TRUE(page.Ok);
    ASSERT_EQ(page.Rows.size(), 50);
    EXPECT_EQ(page.Rows.front().Rank, 51);

    // A course the server does not know keeps the time here and shows the board.
    Boards().RecordFinish(1, 20'000, "bones_island_next", false);
    const LevelBoard pending = Await(Boards().SubmitAsync(1, {}));
    EXPECT_TRUE(pending.Ok);
    EXPECT_FALSE(pending.Rank);
    EXPECT_EQ(Boards().CachedRanksForChapter(0, 5, false).at(0), *board.Rank);
}

// The map shows the saved rank at once and the server's once the chapter has stayed on screen, with no badge left
// reading "LOADING...".
TEST_F(LevelLeaderboardServiceTest, TheMapShowsTheSavedRankAtOnceAndThenTheServers) {
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), 1, 3);
    Boards().RecordFinish(0, 21'000, "farm", false);
    const LevelBoard sent = Await(Boards().SubmitAsync(0, {}));
    ASSERT_TRUE(sent.Rank);
    LevelTimeRecord& record = *Get<SaveController>().GameData().FindLevelTime(0);
    // The saved rank is moved 40 places off so that the two badges can be told apart, and a check
    // time of 0 makes the rank due for asking again. Without the second change the map could go on
    // showing the saved rank.
    record.lastRank = *sent.Rank + 40;
    record.rankCheckedAt = 0;

    Get<PopupService>().ShowModal<ChapterMapPopupController>();
    // The quotes make this a search for text on the screen; a name without quotes, such as
    // Content/Top, is looked up as a node.
    const auto badge = [](int rank) { return "\"" + ChapterMapRules::RankBadgeText(rank) + "\""; };
    Game().WaitUntil([&] { return Game().IsVisible(badge(*sent.Rank + 40)); }, "the saved rank", 2);
    Game().WaitUntil([&] { return Game().IsVisible(badge(*sent.Rank)); }, "the server's rank", 20);
    EXPECT_FALSE(Game().IsVisible(std::string("\"") + ChapterMapRules::LoadingRankBadge + "\""));
    // The reference taken before the popup opened is read again here, so the server's rank must
    // have been written into the same record.
    EXPECT_EQ(record.lastRank, *sent.Rank);
    EXPECT_FALSE(GameLog().Has("[ChapterMap]"));
}

// A quit stops the map's sending of unsent times: the time stays queued for the next run, and nothing is logged.
TEST_F(LevelLeaderboardServiceTest, AQuitStopsTheMapSendingUnsentTimes) {
    Launch().WaitForBoot();
    Tools::JumpToCity(Game(), 1, 3);
    Boards().RecordFinish(0, 21'000, "farm", false);
    Get<PopupService>().ShowModal<ChapterMapPopupController>();
    // Raised right after the map opens, before its sending has had time to finish. The wait that
    // follows gives a send that was not stopped the chance to show itself in submittedMs.
    Application::Current().OnQuitting.Raise();
    Game().Wait(3);
    const LevelTimeRecord* record = Get<SaveController>().GameData().FindLevelTime(0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->submittedMs, 0) << "still queued";
    EXPECT_FALSE(GameLog().Has("[ChapterMap]"));
}

TEST_F(LevelLeaderboardServiceTest, TheBoardOpensOnThePlayersRowPagesAsItScrollsAndJumpsBack) {
    BootToLobby();
    // A slow time, so that the player's row lies past the first page.
    Boards().RecordFinish(0, 80'000, "farm", false);
    const LevelBoard sent = Await(Boards().SubmitAsync(0, {}));
    ASSERT_TRUE(sent.Rank);
    ASSERT_GT(*sent.Rank, 60);
    // This task lasts as long as the popup is open. It is kept and awaited at the end, after the
    // tap on the close button, which also shows that closing completes it.
    const Task<> browsing = LevelLeaderboardPopupController::BrowseAsync(Get<PopupService>(), 0, {});
    Game().WaitUntil(
        [&] { return Game().IsVisible("\"" + std::to_string(*sent.Rank) + "\"") && Game().IsVisible("\"80.000s\""); },
        "the player's rank and time", 20);
    Game().Wait(1.5);
    EXPECT_TRUE(Game().IsVisible("\"FARM\""));
    EXPECT_FALSE(Game().IsVisible("Content/ContinueButton"));

    const std::string me = "\"" + Get<MultiplayerService>().Nickname() + "\"";
    EXPECT_TRUE(Game().IsVisible(me));

    // Up into the places that only pages bring, which arrive as they scroll in, and back to the player's row in one
    // tap.
    for (int i = 0; i < 4; ++i)
        Game().Drag({0.5f, 0.45f}, {0.5f, 0.85f}, 0.2);
    // Gives the pages that scrolled into view time to arrive. Three dots are what a row shows
    // while its place is still loading, so none may be left on screen afterwards.
    Game().Wait(2);
    EXPECT_FALSE(Game().IsVisible(me));
    EXPECT_FALSE(Game().IsVisible("\"...\"")) << "every row shown has arrived";
    Game().Tap("Content/Top");
    Game().Wait(2);
    EXPECT_TRUE(Game().IsVisible(me));
    Game().Tap("Content/CloseButton");
    Await(browsing);
}

// Runs a RowRecycler on its own, without the popup or a backend. Time moves only when a test runs
// frames, so a slide can be stopped halfway and measured.
class LevelBoardRowTest : public EngineTest {
protected:
    /// A 400 x 400 list of 40 rows 100 high, none beyond the viewport, whose bodies slide; `bound` tells which row
    /// shows which index.
    void ShowList() {
        const Ref<Node> canvas = Spawn(R"({"Canvas":{}})");
        const Ref<Node> list = Spawn(R"({"UiRect": {"size": [400, 400]}, "ScrollView": {"content": "Content"},
            "children": [{"name": "Content", "UiRect": {"size": [400, 0]}}]})",
                                     canvas);
        contentNode = list->Find("Content");
        // With rows 100 high, no spacing and no buffer, row i starts at 100 * i and four rows fill
        // the viewport. The scroll offsets in the tests rely on these numbers.
        rows.RowHeight = 100;
        rows.Spacing = 0;
        rows.BufferRows = 0;
        rows.Setup(
            Ref(list->Require<ScrollView>()), Ref(UiRect::Of(*contentNode)),
            [this] {
                // The recycler places the outer node and slides the Body inside it, so the
                // sideways motion does not disturb a row's place in the list.
                return Spawn(R"({"UiRect": {}, "children": [{"name": "Body", "UiRect": {"size": [400, 100]}}]})",
                             contentNode);
            },
            [](Node& row) -> UiRect& { return UiRect::Of(*row.Find("Body")); });
        // Entries are added or replaced but never removed. After a scroll an old index can still
        // point to a pooled node that now shows another one, so read only indexes bound since
        // then.
        rows.Show(40, 0, [this](Node& row, int index) { bound[index] = &row; });
    }
    // How far a row's body is from rest: 0 is in place, 400 is parked one list width to the right.
    // It throws for an index that was never bound.
    float X(int index) const { return UiRect::Of(*bound.at(index)->Find("Body")).AnchoredPosition().x; }

    RowRecycler rows;
    Ref<Node> contentNode;
    std::map<int, Node*> bound;
};

TEST_F(LevelBoardRowTest, TheListTakesItsEasesFromTheTemplateAndPlacesItsRowsInPlaceOfALayoutGroup) {
    // Shadows the fixture's recycler, so that the template values are loaded into a fresh one.
    // ExitEase is left out of the JSON on purpose and must keep its default.
    RowRecycler rows;
    Populate(rows,
             ParseJson(R"({"_rowHeight": 112, "_spacing": 12, "_bufferRows": 2, "_enterSeconds": 0.35,
        "_enterStepSeconds": 0.06, "_exitSeconds": 0.25, "_exitStepSeconds": 0.04, "_scrollToMeSeconds": 1,
        "_enterEase": "Linear", "_scrollToMeEase": "OutQuad"})",
                       "rows"),
             JsonForm::General, "rows");
    EXPECT_EQ(rows.EnterEase, Ease::Linear);
    EXPECT_EQ(rows.ExitEase, Ease::InCubic) << "the default";
    EXPECT_EQ(rows.ScrollToEase, Ease::OutQuad);

    const Ref<Node> canvas = Spawn(R"({"Canvas":{}})");
    const Ref<Node> content = Spawn(R"({"UiRect": {"size": [800, 900]}, "VerticalLayoutGroup": {}})", canvas);
    // Setup accepts an empty scroll view and a factory that makes no rows. It has to switch the
    // layout group off, since the group would otherwise move the rows the recycler has placed.
    rows.Setup(
        {}, Ref(UiRect::Of(*content)), [] { return Ref<Node>(); },
        [](Node& row) -> UiRect& { return UiRect::Of(row); });
    EXPECT_FALSE(content->Require<VerticalLayoutGroup>().IsEnabled());
}

// A scroll during the rows' slide-in hands sliding rows to new places: those come to rest there at once.
TEST_F(LevelBoardRowTest, ARowBoundAgainWhileItSlidesInRestsInItsNewPlace) {
    ShowList();
    rows.PlayEnter();
    runtime.RunFor(0.1);
    ASSERT_GT(X(0), 1) << "the rows slide in";

    // 2000 is 20 rows of 100, so the list now starts at row 20. The rows shown there are the ones
    // that were sliding a moment ago, and they must sit at 0 in the very next frame.
    UiRect::Of(*contentNode).SetAnchoredPosition({0, 2000});
    runtime.RunFrame();
    ASSERT_TRUE(bound.contains(20)) << "the scroll binds the rows near its place";
    for (const int index : {20, 21, 22})
        EXPECT_EQ(X(index), 0) << index;
    // Checked again later because a slide still running would push the reused row away from 0
    // after it was reset.
    runtime.RunFor(0.2);
    EXPECT_EQ(X(20), 0) << "no slide goes on";
}

// Rows told to leave while they still slide in leave from where they are: none jumps back into sight first.
TEST_F(LevelBoardRowTest, RowsLeavingDuringTheirSlideInLeaveFromWhereTheyAre) {
    ShowList();
    rows.HideRowsRight();
    ASSERT_EQ(X(3), 400) << "parked on the right";
    rows.PlayEnter();
    // The rows set off one after another, so after 0.1 seconds row 3 is still well to the right.
    // That makes it the row to watch when the exit begins.
    runtime.RunFor(0.1);
    const float sliding = X(3);
    ASSERT_GT(sliding, 1) << "the lower rows are still on their way in";

    Task<> exit = rows.PlayExitAsync({});
    runtime.RunFrame();
    // The exit starts from the current offset. If it began from the resting place, row 3 would
    // drop to 0 for a frame and flash into view before leaving.
    EXPECT_GE(X(3), sliding) << "no row snaps back to its place before it leaves";
    Await(exit);
    for (const int index : {0, 1, 2, 3})
        EXPECT_EQ(X(index), 400) << index;
}

TEST_F(LevelBoardRowTest, ThePlayersRowShowsItsOwnPictureWhileLoadingAndAfterAndAPooledRowGetsItsOwnBack) {
    const Ref<Node> canvas = Spawn(R"({"Canvas":{}})");
    const Ref<Node> node = Spawn(R"({"use": "ui/arena/leaderboard_row"})", canvas);
    runtime.RunFor(0.05);
    auto& row = node->Require<LevelLeaderboardRowView>();
    const Image& background = node->Find("Body")->Require<Image>();
    const Text& rank = node->Find("Body/Rank")->Require<Text>();
    const Text& nickname = node->Find("Body/Nickname")->Require<Text>();
    const Text& time = node->Find("Body/Time")->Require<Text>();
    const Node& medal = *node->Find("Body/Medal");
    // The template's own picture, read before the first bind, because binding the player's row
    // replaces it.
    const Sprite own = background.GetSprite();
    const Color rankColor = *Color::Parse("#3b4a6b"), meRankColor = *Color::Parse("#b25a00");

    struct Case {
        std::optional<LevelBoardRow> entry; // none: still loading
        bool me;
        std::string rank, nickname;
        bool medal;
    };
    // One row view goes through these cases in order, as a pooled row would, so each must undo the
    // one before. A medal stands in for rank 2, rank 0 reads N/A, a blank nickname on the player's
    // row reads Player, and the last case checks that the highlight is gone again.
    for (const Case& c : {Case{LevelBoardRow{.Rank = 2, .Nickname = "Ann", .TimeMs = 8000}, false, "2", "Ann", true},
                          Case{std::nullopt, true, "7", "...", false},
                          Case{LevelBoardRow{.Rank = 7, .Nickname = " ", .TimeMs = 8000}, true, "7", "Player", false},
                          Case{LevelBoardRow{.Rank = 0, .Nickname = "<b>", .TimeMs = 8000}, false, "N/A", "<b>", false},
                          Case{std::nullopt, false, "9", "...", false}}) {
        SCOPED_TRACE(c.nickname + (c.me ? ", the player's" : ""));
        if (c.entry)
            row.Bind(*c.entry, {}, c.me);
        else
            row.BindLoading(std::stoi(c.rank), c.me);
        EXPECT_EQ(background.GetSprite(), c.me ? Sprite("style:selected") : own);
        // The highlight swaps the sprite and leaves the style alone, so no tint stays behind on a
        // pooled row.
        EXPECT_EQ(background.Style(), "white");
        EXPECT_EQ(rank.GetColor(), c.me ? meRankColor : rankColor);
        EXPECT_EQ(rank.GetText(), c.rank);
        // The rank text is still set under a medal, but its node is hidden so that the two do not
        // overlap.
        EXPECT_EQ(rank.GetNode().IsActiveSelf(), !c.medal);
        EXPECT_EQ(medal.IsActiveSelf(), c.medal);
        // A bound nickname is wrapped so that brackets in it are drawn as typed instead of being
        // read as formatting. The loading dots are the view's own text and go in bare.
        EXPECT_EQ(nickname.GetText(), c.entry ? "<noparse>" + c.nickname + "</noparse>" : c.nickname);
        EXPECT_EQ(time.GetText(), c.entry ? "8.000s" : "");
    }
}

} // namespace
} // namespace Vostrelin
