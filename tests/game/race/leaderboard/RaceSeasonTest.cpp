/*
 * Checks the season leaderboard of races, from parsing and text helpers up to a running game that
 * wins, ends a season and collects the reward. Tests on the fixture boot a driver over a temporary
 * folder, reach services through Get and run the game with Await until a request is done. A board
 * travels from the server through the client's cache to the popup, the analytics and the
 * preferences, and the tests watch each of those ends. Seasons are numbered from zero in boards
 * and records, but from one in analytics and on screen. Restarts in the middle of a test show what
 * survives on disk.
 */
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/race/MultiplayerService.h"
#include "game/race/leaderboard/LeaderboardAnalytics.h"
#include "game/race/leaderboard/RaceLeaderboardClient.h"
#include "game/race/leaderboard/RaceLeaderboardMaintenance.h"
#include "game/race/leaderboard/RaceRankView.h"
#include "game/race/leaderboard/SeasonRewardKeeper.h"
#include "game/race/leaderboard/SeasonRewardRow.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/rules/MultiplayerSettings.h"
#include "tests/support/Journal.h"
#include "tools/driver/Driver.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Vostrelin {
namespace {

using Engine::Json;

// Reads one typed parameter out of an event. A missing key gives T{}, so an expected 0 cannot tell
// an absent value from a real zero, while asking for a type other than the one held throws.
template <class T>
T ValueOf(const AnalyticsParams& parameters, const std::string& key) {
    const AnalyticsValue* value = parameters.Find(key);
    return value ? std::get<T>(value->value) : T{};
}

TEST(RaceLeaderboard, LooksUpRewardsByPlaceAndDescribesThem) {
    const std::vector<SeasonRewardRow> rows = {
        {.PlaceMin = 1, .PlaceMax = 3, .Rewards = {MakeReward(Currency::Coins, 500)}},
        {.PlaceMin = 4, .PlaceMax = 10, .Rewards = {MakeReward(Currency::Rubies, 2.5)}}};
    // Place 4 opens the second range and already belongs to it, 11 is one past its end, and 0 lies
    // before the first.
    EXPECT_EQ(SeasonRewardRow::For(rows, 4).front()->GetAmount(), 2.5);
    EXPECT_TRUE(SeasonRewardRow::For(rows, 11).empty());
    EXPECT_TRUE(SeasonRewardRow::For(rows, 0).empty());

    auto skin = std::make_shared<SkinReward>();
    skin->SkinId = "pirate";
    const AnalyticsParams reward =
        LeaderboardAnalytics::SeasonRewardParams(2, 5, 9, 120, {MakeReward(Currency::Coins, 500), skin}, "popup");
    EXPECT_EQ(ValueOf<std::string>(reward, "rewards"), "Coins:500,Skin:pirate");
    // The season passed in is 2, counted from zero, and the event carries 2 + 1 = 3.
    EXPECT_EQ(ValueOf<int64_t>(reward, "season"), 3);
    EXPECT_EQ(LeaderboardAnalytics::Describe(*MakeReward(Currency::Rubies, 2.5)), "Rubies:2.5");
    // The change is the old place minus the new one, 40 - 35 = 5, so a positive number means a
    // climb.
    EXPECT_EQ(ValueOf<int64_t>(LeaderboardAnalytics::PositionParams(0, 40, 35, 1, 1, 9), "change"), 5);
    // An old place of 0 means there was none, so the change is 0 and not 0 - 40 = -40.
    EXPECT_EQ(ValueOf<int64_t>(LeaderboardAnalytics::PositionParams(0, 0, 40, 1, 1, 9), "change"), 0);
}

/// A whole game against the embedded server, started for developers, whose seasons pay coins to every place.
class RaceSeasonTest : public testing::Test {
protected:
    static constexpr double SeasonCoins = 700;

    // Boots fully before a test body runs. The single reward range, places 1 to 100000, spares the
    // tests from knowing which place the player ends up in.
    RaceSeasonTest() {
        game = std::make_unique<Tools::Driver>(Tools::DriverOptions{
            .dataDir = folder.Path(),
            .remoteConfig = {{"multiplayer",
                              {{"profile_backend", "playfab"},
                               {"season_rewards",
                                {{{"place_min", 1},
                                  {"place_max", 100000},
                                  {"rewards",
                                   {{{"SkuId", "Currency"}, {"Currency", "Coins"}, {"Amount", SeasonCoins}}}}}}}}}},
            .tutorials = false,
            .servicesOnly = true,
            .development = true});
        game->WaitForBoot();
    }
    // Makes this game's runtime current before each lookup. Tests that restart the game call this
    // again afterwards and keep no reference from before.
    template <class T>
    T& Get() {
        game->GetRuntime().MakeCurrent();
        return game->Get<T>();
    }
    // Runs the game until the task is done, since requests need the game to go on to be answered.
    // The result comes back by value, so it outlives a task passed as a temporary.
    template <class T>
    T Await(const Task<T>& task) {
        game->WaitUntil([&] { return task.IsDone(); }, "a season request");
        return task.Result();
    }
    void Await(const Task<>& task) {
        game->WaitUntil([&] { return task.IsDone(); }, "a season request");
    }
    double Coins() { return Get<CurrencyService>().GetBalance(Currency::Coins); }
    // Puts the value where the embedded server reads it, then makes the maintenance check ask
    // again. The file has to be written first, and the last read forgotten, or the refresh could
    // go by the earlier answer.
    void SetTitleData(const std::string& value) {
        std::filesystem::create_directories(folder.Path() / "server");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the refresh below.
        std::ofstream(folder.Path() / "server" / "title_data.json")
            << Json{{RaceLeaderboardMaintenance::TitleDataKey, value}}.dump();
        Get<RaceLeaderboardMaintenance>().ForgetLastRead();
        Await(Get<RaceLeaderboardMaintenance>().RefreshAsync());
    }

    // Declared before the game, so it exists when the driver takes its path and is removed after
    // the driver is destroyed.
    Engine::Files::TemporaryFolder folder;
    std::unique_ptr<Tools::Driver> game;
};

TEST_F(RaceSeasonTest, ReadsTheBoardAsTheFunctionAnswersIt) {
    game->GetRuntime().MakeCurrent(); // a board notes when it came
    // One reply mixes good rows with a bare number, a nickname full of control characters, one of
    // 5000 letters, and a last season that lacks its version.
    const auto board =
        RaceLeaderboard::Parse(Json{{"version", 3},
                                    {"players", 241},
                                    {"endsIn", 90},
                                    {"rows",
                                     {{{"rank", 1}, {"nickname", "<b>Ann</b>"}, {"trophies", 40}},
                                      7,
                                      {{"rank", 2}, {"place", 1}, {"nickname", "\x1b[2J B\no\tb\x7f "}},
                                      {{"rank", 3}, {"nickname", std::string(5000, 'z')}}}},
                                    {"me", {{"rank", 12}, {"place", 10}, {"trophies", 20}, {"matches", 9}}},
                                    {"next", {{"rank", 9}, {"trophies", 20}}},
                                    {"lastSeason", {{"rank", 4}}}});
    ASSERT_TRUE(board);
    EXPECT_EQ(board->Version, 3);
    ASSERT_EQ(board->Rows.size(), 3u) << "elements that are not objects are skipped";
    // Just the angle brackets are taken out; the letters and the slash between them stay. In the
    // next row the escape, newline, tab and delete characters vanish and the space at the end is
    // trimmed.
    EXPECT_EQ(board->Rows[0].Nickname, "bAnn/b");
    // Shown as players may write one: printable, of a nickname's length.
    EXPECT_EQ(board->Rows[1].Nickname, "[2J Bob");
    EXPECT_EQ(board->Rows[2].Nickname, std::string(MultiplayerSettings::NicknameMaxLength, 'z'));
    EXPECT_EQ(board->Rows[0].Place, 1) << "the rank stands for a missing place";
    // Rank 2 was sent with place 1, and the place that was sent wins over the rank. The player's
    // own row below likewise has rank 12 but place 10.
    EXPECT_EQ(board->Rows[1].Place, 1);
    EXPECT_EQ(board->Me->Place, 10);
    EXPECT_EQ(board->EndsInSeconds, 90);
    EXPECT_EQ(board->NextRank, 9);
    EXPECT_EQ(board->TrophiesToNext(), 1) << "as many trophies as the next place still need one more";
    EXPECT_EQ(board->RewardSeason, -1) << "a last season without a version waits for nothing";
    EXPECT_FALSE(RaceLeaderboard::Parse(Json::array()));
    // Numbers past 32 bits are held to its bounds, the largest too: none wraps round to a negative place.
    const auto huge = RaceLeaderboard::Parse(Json{{"players", UINT64_MAX}, {"me", {{"rank", UINT64_MAX}}}});
    EXPECT_EQ(std::pair(huge->Players, huge->Me->Rank), std::pair(INT32_MAX, INT32_MAX));
    // The numbers sit inside "claim" while "repeated" stands beside it. The trophies stay at -5,
    // as the bounds are those of a 32-bit integer and do not start at zero.
    const SeasonClaim claim = SeasonClaim::Parse(
        Json{{"repeated", true}, {"claim", {{"rank", UINT64_MAX}, {"trophies", -5}, {"matches", 3}}}});
    EXPECT_EQ(std::tuple(claim.Rank, claim.Trophies, claim.Matches, claim.Repeated), std::tuple(INT32_MAX, -5, 3, true))
        << "the claim's numbers are held alike";
    EXPECT_EQ(SeasonClaim::Parse(Json{{"claim", 4}}).Rank, 0) << "a claim that is not one has no place";

    // With both a rank and a version, last season counts as owed: season 2 at position 7. This
    // reply has neither an own row nor a next place, so no trophies are missing to one.
    const auto owed = RaceLeaderboard::Parse(Json{{"lastSeason", {{"rank", 7}, {"version", 2}}}});
    EXPECT_EQ(owed->RewardSeason, 2);
    EXPECT_EQ(owed->RewardPosition, 7);
    EXPECT_EQ(owed->TrophiesToNext(), 0);
    // Rank 0 is no place, so nothing is owed even though the version is there.
    EXPECT_EQ(RaceLeaderboard::Parse(Json{{"lastSeason", {{"rank", 0}, {"version", 2}}}})->RewardSeason, -1);

    // Whole millions are shortened to M. 1500000 is not a whole number of them and is written out,
    // as is 999999.
    for (const auto& [beyond, text] : std::vector<std::pair<int, std::string>>{
             {37, "37+"}, {999999, "999999+"}, {1000000, "1M+"}, {1500000, "1500000+"}, {2000000, "2M+"}})
        EXPECT_EQ(RaceLeaderboard::BeyondText(beyond), text);
}

// Follows the recovery path: a delivery is noted, the game dies before claiming, the next launch
// pays, and the launch after that pays nothing more.
TEST_F(RaceSeasonTest, ARewardWhoseClaimWasCutShortIsPaidOnceByTheNextLaunches) {
    ASSERT_TRUE(Await(Get<RaceProfileService>().DevWinAsync(10, {})).Ok);
    Get<RaceLeaderboardClient>().Invalidate();
    // Left unawaited on purpose, so that the next call arrives while this load is still running.
    const Task<RaceLeaderboardClient::BoardPtr> first = Get<RaceLeaderboardClient>().GetAsync();
    const auto board = Await(Get<RaceLeaderboardClient>().GetAsync());
    EXPECT_EQ(Await(first), board) << "two readers share one load";
    ASSERT_TRUE(board && board->Me);
    EXPECT_EQ(board->Me->Trophies, 10);
    EXPECT_EQ(board->Me->Matches, 1);
    // The board holds 10 trophies and the balance was 10 when it was read, so a balance of 12 adds
    // 2 to the season.
    EXPECT_EQ(Get<RaceLeaderboardClient>().SeasonTrophiesNow(12), 12) << "two trophies won since the board was read";

    // The popup saved the delivery, and the game stopped before the claim was answered.
    Get<SeasonRewardKeeper>().Begin(0);
    // Ends season 0 on the server with its delivery still pending on the client. Nothing claims it
    // here, which leaves the claim to the next launch.
    ASSERT_TRUE(Await(Get<RaceLeaderboardClient>().DevEndSeasonAsync({})));
    game->KillAndRestart();
    game->WaitForBoot();
    const double before = Coins(); // the recovery waits a moment after the launch
    // The two extra seconds leave time for the claim to be answered and paid once the delay has
    // passed.
    game->Wait(SeasonRewardKeeper::RecoverDelaySeconds + 2);
    EXPECT_EQ(Coins(), before + SeasonCoins);
    EXPECT_TRUE(Get<SeasonRewardKeeper>().Data().Pending.empty());
    const auto next = Await(Get<RaceLeaderboardClient>().GetAsync());
    ASSERT_TRUE(next);
    // Ending season 0 moved the board on to version 1.
    EXPECT_EQ(next->Version, 1);
    EXPECT_EQ(next->RewardSeason, -1) << "the server knows the season as claimed";

    // A second launch goes through the same delay again, so a delivery that had stayed on disk
    // would be paid here.
    game->KillAndRestart();
    game->WaitForBoot();
    const double paid = Coins();
    game->Wait(SeasonRewardKeeper::RecoverDelaySeconds + 2);
    EXPECT_EQ(Coins(), paid) << "paid once";
}

TEST_F(RaceSeasonTest, TheBoardShowsAFinishedSeasonsPlaceAndPaysItOnceOnTheClaim) {
    ASSERT_TRUE(Await(Get<RaceProfileService>().DevWinAsync(10, {})).Ok);
    // No delivery was begun beforehand, so this time the reward is found through the board's last
    // season and not through a pending record.
    ASSERT_TRUE(Await(Get<RaceLeaderboardClient>().DevEndSeasonAsync({})));
    Get<RaceLeaderboardClient>().Invalidate();
    const auto board = Await(Get<RaceLeaderboardClient>().GetAsync());
    ASSERT_TRUE(board && board->RewardSeason == 0);
    const int place = board->RewardRank; // the claim clears the cached board's reward
    const double before = Coins();
    Get<MultiplayerPopups>().ShowLeaderboard();
    // The rewards popup, over the finished season's standings, names the season and the place.
    game->WaitFor("ClaimButton", 20);
    // Season 0 is shown to the player as number 1.
    game->WaitFor("\"Season 1\"");
    game->WaitFor("\"Place " + std::to_string(place) + "\"");
    EXPECT_EQ(Coins(), before) << "nothing is paid before the claim";
    game->Tap("ClaimButton");
    game->Wait(4);
    EXPECT_EQ(Coins(), before + SeasonCoins);
    EXPECT_TRUE(Get<SeasonRewardKeeper>().Data().Pending.empty());
    // After the claim the recovery gets its chance as well, and it must find nothing left to pay.
    game->KillAndRestart();
    game->WaitForBoot();
    const double paid = Coins();
    game->Wait(SeasonRewardKeeper::RecoverDelaySeconds + 2);
    EXPECT_EQ(Coins(), paid) << "paid once";
}

TEST_F(RaceSeasonTest, ReadersShareOneLoadAndTheCacheServesUntilTheBoardGoesStale) {
    RaceLeaderboardClient& client = Get<RaceLeaderboardClient>();
    int changes = 0;
    client.Changed.Subscribe(this, [&] { ++changes; });
    const Task<RaceLeaderboardClient::BoardPtr> first = client.GetAsync();
    const Task<RaceLeaderboardClient::BoardPtr> second = client.GetAsync();
    const auto board = Await(first);
    ASSERT_TRUE(board);
    EXPECT_EQ(Await(second), board) << "two readers at once share one load";
    EXPECT_EQ(changes, 1);
    // The game is not run between this call and the check, so a finished task can come from the
    // cache alone.
    const Task<RaceLeaderboardClient::BoardPtr> cached = client.GetAsync();
    EXPECT_TRUE(cached.IsDone()) << "the cache answers at once";
    EXPECT_EQ(cached.Result(), board);

    // Made stale while a load runs: that load's board is shown, but the next reader loads again.
    client.Invalidate();
    // This load starts after the first invalidation and is still under way at the second, which
    // marks its result as stale before it arrives.
    const Task<RaceLeaderboardClient::BoardPtr> during = client.GetAsync();
    client.Invalidate();
    const auto loaded = Await(during);
    ASSERT_TRUE(loaded);
    // Boards are compared by pointer: a fresh load is a different object even when its contents
    // are the same.
    EXPECT_NE(loaded, board);
    EXPECT_EQ(client.Last(), loaded);
    // One notice for each of the two loads finished so far; the answer from the cache raised none.
    EXPECT_EQ(changes, 2);
    const Task<RaceLeaderboardClient::BoardPtr> after = client.GetAsync();
    EXPECT_FALSE(after.IsDone());
    EXPECT_NE(Await(after), loaded);

    // Trophies won since the board was asked for count in the season at once.
    const int before = *client.SeasonTrophies();
    const int balance = Get<MultiplayerService>().Trophies();
    // Trophies gained since the load are added to the season, but a balance that has dropped by 5
    // takes nothing off it.
    EXPECT_EQ(client.SeasonTrophiesNow(balance + 30), before + 30);
    EXPECT_EQ(client.SeasonTrophiesNow(balance - 5), before);

    // A reset forgets the board and drops what a load in flight brings.
    client.Invalidate();
    const Task<RaceLeaderboardClient::BoardPtr> orphaned = client.GetAsync();
    client.Reset();
    EXPECT_FALSE(client.Last());
    // The reader that was waiting gets an empty board. The client is asked once more after the
    // load has ended, because a late answer could otherwise fill the cache again.
    EXPECT_FALSE(Await(orphaned));
    EXPECT_FALSE(client.Last());
    // The handler counts into a local variable, so it has to go before the test returns.
    client.Changed.Unsubscribe(this);
}

TEST_F(RaceSeasonTest, EveryNewPlaceInTheSeasonIsReportedOnceWithTheWayFromTheLastOne) {
    ASSERT_TRUE(Await(Get<RaceProfileService>().DevWinAsync(10, {})).Ok);
    // The record under this key is "version:place", and the next report measures its change from
    // it.
    const std::string key = "RaceLeaderboard.Position.Prod";
    // Forces a load from the server, as a cached board would not bring the place in anew.
    const auto read = [&] {
        Get<RaceLeaderboardClient>().Invalidate();
        return Await(Get<RaceLeaderboardClient>().GetAsync());
    };
    // Gives back all the position events journalled so far, not just new ones, so the expected
    // sizes grow through the test: 1, 1, 2 and at last 4.
    const auto moves = [&] {
        game->Wait(0.5); // the analytics queue drains on its own
        return JournalEvents(LeaderboardAnalytics::PositionChanged);
    };
    const auto board = read();
    ASSERT_TRUE(board && board->Me);
    const int place = board->Me->Place;
    std::vector<Json> sent = moves();
    ASSERT_EQ(sent.size(), 1u);
    const Json expected = {
        {"season", board->Version + 1}, {"from", 0}, {"to", place}, {"change", 0}, {"trophies", 10}, {"matches", 1},
        {"players", board->Players}};
    Json own = Json::object(); // beside the defaults that every event carries
    for (const auto& [name, value] : sent[0]["params"].items())
        if (expected.contains(name)) own[name] = value;
    EXPECT_EQ(own, expected) << "the first place of a season comes from nowhere";
    // The record keeps the version counted from zero, while the event above carries it plus one.
    EXPECT_EQ(Preferences::GetString(key), fmt::format("{}:{}", board->Version, place));

    read();
    EXPECT_EQ(moves().size(), 1u) << "the same place again is no news";

    // Plants a worse place in the same season, so the unchanged real place reads as a climb of
    // three.
    Preferences::SetString(key, fmt::format("{}:{}", board->Version, place + 3));
    read();
    sent = moves();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["params"]["from"], place + 3);
    EXPECT_EQ(sent[1]["params"]["change"], 3) << "three places better";

    // A place kept from another season, or a record that is not one, counts as none.
    for (const std::string& stored : {fmt::format("{}:{}", board->Version + 1, place + 3), std::string("1:2:3")}) {
        // The first record names the season after this one and the second has three parts instead
        // of two. Each is passed over, and the place is reported as if it were the first.
        Preferences::SetString(key, stored);
        read();
        sent = moves();
        EXPECT_EQ(sent.back()["params"]["from"], 0) << stored;
        EXPECT_EQ(sent.back()["params"]["change"], 0) << stored;
    }
    EXPECT_EQ(sent.size(), 4u);
}

TEST_F(RaceSeasonTest, MaintenanceClosesTheBoardUntilTheTitleDataOpensIt) {
    // Spaces around the word and its case do not matter, so this turns maintenance on.
    SetTitleData(" TRUE ");
    EXPECT_TRUE(Get<RaceLeaderboardMaintenance>().IsOn());
    EXPECT_FALSE(Await(Get<RaceLeaderboardClient>().GetAsync()));
    // The claim comes back unanswered, which differs from an answer that grants nothing.
    EXPECT_FALSE(Await(Get<RaceLeaderboardClient>().ClaimSeasonAsync(0, {})).Answered);
    Get<MultiplayerPopups>().ShowLeaderboard();
    EXPECT_FALSE(Get<MultiplayerPopups>().IsLeaderboardOpen());

    // "yes" does not count as on, so the board loads again.
    SetTitleData("yes");
    EXPECT_FALSE(Get<RaceLeaderboardMaintenance>().IsOn());
    EXPECT_TRUE(Await(Get<RaceLeaderboardClient>().GetAsync()));
}

TEST_F(RaceSeasonTest, TheRankArrowFollowsThePlaceWithinASeason) {
    game->GetRuntime().MakeCurrent();
    const std::string key = std::string(RaceRankView::PrefsRank) + "Prod";
    // The record reads "season:place:arrow", here place 15 in season 3 with no arrow yet. Moving
    // to 12 is a climb and gives 1; falling from 12 to 14 later gives -1.
    Preferences::SetString(key, "3:15:0");
    EXPECT_EQ(RaceRankView::TrendOf(3, 12), 1);
    EXPECT_EQ(Preferences::GetString(key), "3:12:1");
    EXPECT_EQ(RaceRankView::TrendOf(3, 12), 1) << "an unchanged place keeps its arrow";
    EXPECT_EQ(RaceRankView::TrendOf(3, 14), -1);
    // The place is still 14 and the stored arrow is -1, so the 0 comes from the change of season
    // alone.
    EXPECT_EQ(RaceRankView::TrendOf(4, 14), 0) << "a new season starts without one";
    EXPECT_EQ(Preferences::GetString(key), "4:14:0");
}

} // namespace
} // namespace Vostrelin
