#include "game/leagues/WeeklyLeaguesService.h"

#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "game/backend/PlayFabSession.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/leagues/WeeklyLeagueToastService.h"
#include "game/leagues/WeeklyLeagueToastView.h"
#include "game/leagues/WeeklyLeaguesFlowService.h"
#include "game/leagues/ui/PlayerProfilePopup.h"
#include "game/leagues/ui/WeeklyLeagueViews.h"
#include "game/leagues/ui/WeeklyLeagueVisuals.h"
#include "game/leagues/ui/WeeklyLeaguesIntroPopupController.h"
#include "game/leagues/ui/WeeklyLeaguesIntroPopupView.h"
#include "game/leagues/ui/WeeklyLeaguesMatchmakingPopupController.h"
#include "game/leagues/ui/WeeklyLeaguesMatchmakingPopupView.h"
#include "game/leagues/ui/WeeklyLeaguesPopupController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/map/ChapterMapPopupController.h"
#include "game/race/MultiplayerService.h"
#include "game/rules/LeagueBatch.h"
#include "game/saving/ProgressRecords.h"
#include "game/ui/ToastTurns.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/popups/PopupService.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FullDisk.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"
#include "tools/driver/Saves.h"

#include <set>

namespace Vostrelin {
namespace {

constexpr double RecruitSeconds = 3 * 60;
constexpr double WeekSeconds = 7 * 24 * 3600;

TEST(WeeklyLeagueSnapshot, OtherPlayersNamesLoseWhatCouldBeMarkup) {
    const Json answer = Json::parse(R"({"ok": true, "joined": true, "seq": 4, "league": {"index": 2},
        "week": {"number": 9, "startsAt": 1000, "endsAt": 2000, "now": 1500},
        "rows": [{"n": 1, "nickname": "<noparse></noparse><color=red>Bob", "meters": 5}, 7, {"n": 2, "bot": true}],
        "results": [{"week": 8, "place": 3}, {"place": 1}]})");
    const std::optional<WeeklyLeagueSnapshot> snapshot = WeeklyLeagueSnapshot::Parse(answer);
    ASSERT_TRUE(snapshot);
    ASSERT_EQ(snapshot->Rows.size(), 2);
    EXPECT_EQ(snapshot->Rows[0].Nickname, "noparse/noparsec");
    EXPECT_EQ(snapshot->HighestLeagueIndex, 2);
    EXPECT_EQ(snapshot->GroupSize, 3);
    EXPECT_EQ(snapshot->RecruitEndUtc, snapshot->WeekStartUtc);
    EXPECT_EQ(snapshot->Results.size(), 1);
    EXPECT_FALSE(WeeklyLeagueSnapshot::Parse(Json::parse(R"({"ok": true, "joined": true, "week": "x"})")));
    EXPECT_FALSE(WeeklyLeagueSnapshot::Parse(Json::parse(R"({"ok": true, "joined": false})"))->Joined);
}

// A number that its field cannot hold reads as absent rather than as whatever a cast would make of it.
TEST(WeeklyLeagueSnapshot, NumbersTooBigForTheirFieldsReadAsAbsent) {
    const Json answer = Json::parse(R"({"ok": true, "joined": true, "seq": 1e300, "league": {"index": 4294967297,
        "highest": 3.5}, "week": {"number": -1e20, "size": 18446744073709551615, "startsAt": 1e300, "endsAt": 2000,
        "recruitEndsAt": -1e300, "now": 9223372036854775807},
        "rows": [{"n": 1e10, "meters": 1e300, "pick": 7}], "results": [{"week": 1e10, "top": -1e300, "place": 2}]})");
    const std::optional<WeeklyLeagueSnapshot> snapshot = WeeklyLeagueSnapshot::Parse(answer);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->Seq, 0);
    EXPECT_EQ(snapshot->LeagueIndex, 0);
    EXPECT_EQ(snapshot->HighestLeagueIndex, 3);
    EXPECT_EQ(snapshot->WeekNumber, 0);
    EXPECT_EQ(snapshot->GroupSize, 1);
    EXPECT_EQ(snapshot->WeekStartUtc, DateTime());
    EXPECT_EQ(snapshot->WeekEndUtc, DateTime::FromUnixMilliseconds(2000));
    EXPECT_EQ(snapshot->RecruitEndUtc, DateTime());
    EXPECT_EQ(snapshot->ServerNowUtc, DateTime::MaxValue());
    ASSERT_EQ(snapshot->Rows.size(), 1);
    EXPECT_EQ(snapshot->Rows[0].Seat, 0);
    EXPECT_EQ(snapshot->Rows[0].Meters, 0);
    EXPECT_EQ(snapshot->Rows[0].Pick, 7);
    ASSERT_EQ(snapshot->Results.size(), 1);
    EXPECT_EQ(snapshot->Results[0].Week, 0);
    EXPECT_EQ(snapshot->Results[0].Top, 0);
    EXPECT_EQ(snapshot->Results[0].Place, 2);
}

// A seq or metres that no game reaches reads as absent: the next batch's seq, or the pending metres, added to it would
// overflow.
TEST(WeeklyLeagueSnapshot, ASeqOrMetresThatNoGameReachesReadAsAbsent) {
    const Json answer = Json::parse(R"({"ok": true, "joined": true, "seq": 2147483647, "league": {"index": 1},
        "week": {"number": 3}, "rows": [{"n": 1, "meters": 9223372036854775807, "me": true}, {"n": 2, "meters": -4},
        {"n": 3, "meters": 1200}]})");
    const std::optional<WeeklyLeagueSnapshot> snapshot = WeeklyLeagueSnapshot::Parse(answer);
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->Seq, 0);
    ASSERT_EQ(snapshot->Rows.size(), 3);
    EXPECT_EQ(snapshot->Rows[0].Meters, 0);
    EXPECT_EQ(snapshot->Rows[1].Meters, 0);
    EXPECT_EQ(snapshot->Rows[2].Meters, 1200);
    EXPECT_EQ(WeeklyLeagueSnapshot::Parse(Json::parse(R"({"joined": true, "seq": 1000000000, "league": {},
        "week": {}, "rows": []})"))
                  ->Seq,
              MaxStoredCount);
}

TEST(WeeklyLeagueRewards, AClaimDescribesEachRewardByItsKind) {
    auto box = std::make_shared<SwagBoxReward>();
    box->Count = 2;
    auto skin = std::make_shared<SkinReward>();
    skin->SkinId = "goat";
    auto prop = std::make_shared<PropReward>();
    prop->PropId = "hat";
    auto item = std::make_shared<SwagItemReward>();
    item->ItemId = "scarf";
    EXPECT_EQ(WeeklyLeaguesService::Describe(
                  {MakeReward(Currency::Coins, 100.5), box, skin, prop, item, std::make_shared<NoAdsReward>()}),
              "Coinsx101," + EnumName(box->BoxType) + "Boxx2,Skin:goat,Prop:hat,Swag:scarf,NoAdsReward");
}

/// The leagues open at once, and every place of the first league earns 100 coins.
class WeeklyLeaguesServiceTest : public GameTest {
protected:
    WeeklyLeaguesServiceTest() {
        options.remoteConfig["feature_unlock"] =
            Json::parse(R"({"features": [{"feature": "WeeklyLeagues", "unlock_level": 0}]})");
        Json leagues = Json::array();
        for (int i = 0; i < 8; ++i)
            leagues.push_back({{"Name", "League " + std::to_string(i)},
                               {"PromotionGuaranteed", i == 0},
                               {"PromotionPlaces", i == 0 || i == 7 ? 0 : 7},
                               {"Rewards", Json::parse(R"([{"FromPlace": 1, "ToPlace": 30, "Rewards":
                                   [{"SkuId": "Currency", "Currency": "Coins", "Amount": 100},
                                    {"SkuId": "Currency", "Currency": "Rubies", "Amount": 5}]}])")}});
        options.remoteConfig["weekly_leagues"] = {{"Leagues", leagues}};
    }
    WeeklyLeaguesService& Leagues() { return Get<WeeklyLeaguesService>(); }
    void Join() { ASSERT_TRUE(Await(Leagues().JoinAsync({}))); }
    void Fly(uint64_t meters) { Get<LevelController>().OnPlainDistanceCommitted.Raise(meters); }
    /// Joins, and waits out the group's recruiting until its standings are in.
    void JoinPastRecruiting() {
        Join();
        Game().SkipTime(RecruitSeconds + 1);
        Game().WaitUntil([&] { return !Leagues().IsRecruiting(); }, "recruiting to end");
        Settled();
    }
    void Settled() {
        Game().WaitUntil([&] { return Leagues().Data().PendingFlights == 0 && Leagues().Data().InFlightSeq == 0; },
                         "the batch to be counted", 120);
    }
    /// A player with a nickname joins from the lobby, and once recruiting ends the league's popup shows the group.
    void OpenTheLeagueAsANamedPlayer() {
        BootToLobby();
        Get<MultiplayerService>().SetNickname("Oink");
        Get<MultiplayerService>().MarkNicknameChosen();
        Join();
        Game().SkipTime(RecruitSeconds + 1);
        Game().WaitUntil([&] { return !Leagues().IsRecruiting(); }, "recruiting to end");
        Game().WaitFor("\"LET'S GO!\"", 20);
        earnLabel = Game().Find("Steps/Earn/Label").at(0)->Require<Text>().GetText();
        Game().Tap("\"LET'S GO!\"");
        Game().WaitFor("\"PLAY\"", 20);
        Game().Wait(1);
    }
    /// What the intro's step of the distance said.
    std::string earnLabel;
    double Coins() { return Get<CurrencyService>().GetBalance(Currency::Coins); }
    double Rubies() { return Get<CurrencyService>().GetBalance(Currency::Rubies); }
    /// A week ends, and the server marks it claimed: the app dies after that, having granted what `granted` lists.
    int ClaimThenKill(std::vector<int> granted) {
        Join();
        Game().SkipTime(WeekSeconds);
        Leagues().RequestRefresh();
        Game().WaitUntil([&] { return Leagues().PendingResult().has_value(); }, "the week's result");
        const int week = Leagues().PendingResult()->WeekNumber;
        Leagues().Data().ClaimingWeek = week;
        Leagues().Data().ClaimGranted = std::move(granted);
        Leagues().Save();
        Await(Get<PlayFabSession>().ExecuteAsync("LeaguesProd", {{"op", "claim"}, {"week", week}},
                                                 BackendTransport::Function, {}));
        Game().KillAndRestart();
        Game().WaitForBoot();
        return week;
    }
};

// A document cut off in the middle is no reason to stop the game: the leagues stand on their built-in ladder.
TEST_F(WeeklyLeaguesServiceTest, ALeaguesDocumentThatDoesNotParseLeavesTheLeaguesOnTheirDefaults) {
    options.remoteConfig["weekly_leagues"] = "{\"IsEnabled\": false,";
    Boot();
    const WeeklyLeaguesConfig& config = Get<WeeklyLeaguesService>().Config();
    EXPECT_TRUE(config.IsEnabled);
    EXPECT_EQ(config.Leagues.size(), 8u);
    EXPECT_EQ(GameLog().Count("[WeeklyLeagues] Remote config 'weekly_leagues': unreadable, defaults used: "), 1);
}

TEST_F(WeeklyLeaguesServiceTest, FlightsCountAfterRecruitingAndSurviveARestart) {
    Boot();
    ASSERT_TRUE(Leagues().IsUnlocked());
    Join();
    EXPECT_TRUE(Leagues().IsRecruiting());
    Fly(500);
    EXPECT_EQ(Leagues().PlayerMeters(), 0);

    Game().SkipTime(RecruitSeconds + 1);
    Game().WaitUntil([&] { return !Leagues().IsRecruiting(); }, "recruiting to end");
    Fly(700);
    Fly(300);
    EXPECT_EQ(Leagues().PlayerMeters(), 1000); // at once, before the server has them
    Settled();
    const auto standings = Leagues().GetStandings();
    ASSERT_EQ(standings.size(), 30);
    const auto me = std::ranges::find_if(standings, &WeeklyLeagueParticipant::IsPlayer);
    EXPECT_EQ(me->Meters, 1000);
    EXPECT_EQ(me->Nickname, Get<MultiplayerService>().Nickname());
    std::set<std::string> names;
    for (const WeeklyLeagueParticipant& participant : standings)
        EXPECT_TRUE(names.insert(participant.Nickname).second) << participant.Nickname << " sits at the table twice";
    EXPECT_EQ(Leagues().Data().ServerSeq, 2);
    EXPECT_EQ(Leagues().GetMetersToPromotion(), 0); // the first league promotes everyone

    Game().Restart();
    Game().WaitForBoot();
    Game().WaitUntil([&] { return Leagues().IsAvailable(); }, "the standings");
    EXPECT_EQ(Leagues().PlayerMeters(), 1000);
}

// The server may name any multiplier for a flight that completes the city: the metres counted stop at what a league
// holds, however many such flights wait to be sent.
TEST_F(WeeklyLeaguesServiceTest, ACompletedCityUnderAnyMultiplierCountsNoMoreThanALeagueHolds) {
    options.remoteConfig["weekly_leagues"]["LevelCompleteMultiplier"] = 1e30;
    BootToLobby();
    JoinPastRecruiting();
    const auto finish = static_cast<uint64_t>(Get<LevelController>().CurrentLevel()->Config().TargetDistance());
    Fly(finish);
    Fly(finish);
    EXPECT_EQ(Leagues().Data().PendingMeters, MaxLeagueMeters);
    EXPECT_EQ(Leagues().Data().PendingFlights, 2);
}

/// Another game ends the group's recruiting on the server: this one, with most of its own countdown still to run,
/// shows the shared group within seconds.
TEST_F(WeeklyLeaguesServiceTest, TheGroupShowsSoonAfterTheServerEndsItsRecruiting) {
    options.development = true;
    Boot();
    Join();
    ASSERT_TRUE(Leagues().IsRecruiting());
    const BackendCallResult shifted = Await(Get<PlayFabSession>().ExecuteAsync(
        "LeaguesProd", {{"op", "dev_shift"}, {"hours", RecruitSeconds / 3600 + 0.001}}, BackendTransport::Function,
        {}));
    ASSERT_TRUE(shifted.IsOk() && shifted.Data.value("ok", false)) << shifted.Data.dump();
    EXPECT_TRUE(Leagues().IsRecruiting()); // nothing here knows of it yet
    Game().Wait(WeeklyLeaguesService::RecruitRetrySeconds + 2);
    EXPECT_FALSE(Leagues().IsRecruiting());
    EXPECT_EQ(Leagues().GetStandings().size(), 30);
}

TEST_F(WeeklyLeaguesServiceTest, ABatchWhoseAnswerWasLostIsSettledByTheServersSeq) {
    Boot();
    Join();
    Game().SkipTime(RecruitSeconds + 1);
    Fly(400);
    Settled();
    // As if the app died after sending the next batch and before its answer came: the server has counted it.
    auto& data = Leagues().Data();
    data.PendingMeters += 250;
    data.PendingFlights += 1;
    data.InFlightMeters = 250;
    data.InFlightFlights = 1;
    data.InFlightSeq = data.ServerSeq + 1;
    Leagues().Save();
    Await(Get<PlayFabSession>().ExecuteAsync("LeaguesProd", {{"op", "add"}, {"meters", 250}, {"seq", data.InFlightSeq}},
                                             BackendTransport::Function, {}));
    Game().KillAndRestart();
    Game().WaitForBoot();
    Settled();
    Game().WaitUntil([&] { return Leagues().IsAvailable(); }, "the standings");
    EXPECT_EQ(Leagues().PlayerMeters(), 650);
    EXPECT_EQ(Leagues().Data().ServerSeq, 2);
}

// A batch carries no more than the server takes: the flights that fit, each with an even share of the metres, and
// the rest stays pending for the next batch.
TEST(LeagueBatch, ABatchTakesWhatTheServerAcceptsAndLeavesTheRest) {
    using LeagueBatch::MaxFlights, LeagueBatch::MaxMeters;
    struct Case {
        int64_t meters;
        int flights;
        int64_t batchMeters;
        int batchFlights;
    } const cases[] = {
        {2468, 2, 2468, 2},
        {MaxMeters, MaxFlights, MaxMeters, MaxFlights},
        {1500 * 3000, 1500, 1000 * 3000, 1000},
        {2 * MaxMeters, 100, MaxMeters, 50},
        {3 * MaxMeters, 1, MaxMeters, 1}, // more than any add carries stays behind, and goes with no flight
        {7, 3 * MaxFlights, 2, MaxFlights},
    };
    for (const Case& c : cases) {
        const LeagueBatch::Batch batch = LeagueBatch::Next(c.meters, c.flights);
        EXPECT_EQ(batch.Meters, c.batchMeters) << c.meters << " m over " << c.flights;
        EXPECT_EQ(batch.Flights, c.batchFlights) << c.meters << " m over " << c.flights;
    }
}

// A game away for more flights than one batch carries sends them in several, and the server counts every metre.
TEST_F(WeeklyLeaguesServiceTest, FlightsBeyondWhatOneBatchCarriesGoOutInSeveralAndAllCount) {
    Boot();
    JoinPastRecruiting();
    Game().SkipTime(3 * 3600); // as long as the flights below took
    auto& data = Leagues().Data();
    const int seq = data.ServerSeq;
    data.PendingFlights = 1500;
    data.PendingMeters = 1500 * 1000;
    Leagues().Save();
    Leagues().RequestRefresh();
    Settled();
    EXPECT_EQ(data.ServerSeq, seq + 1500);
    const auto standings = Leagues().GetStandings();
    const auto me = std::ranges::find_if(standings, &WeeklyLeagueParticipant::IsPlayer);
    ASSERT_NE(me, standings.end());
    EXPECT_EQ(me->Meters, 1'500'000);
}

// Once disposed, the service hears no more flights, ticks or identity changes.
TEST_F(WeeklyLeaguesServiceTest, ADisposedServiceCountsNoMoreFlights) {
    Boot();
    JoinPastRecruiting();
    Leagues().Dispose();
    Fly(500);
    Get<MultiplayerService>().SetNickname("Oink");
    EXPECT_EQ(Leagues().Data().PendingFlights, 0);
    EXPECT_EQ(Leagues().PlayerMeters(), 0);
    EXPECT_EQ(Leagues().DevDescribe().find("sync running"), std::string::npos);
}

// A sync that fails on the way is written to the log as the exception it was, and the next one still runs.
TEST_F(WeeklyLeaguesServiceTest, ASyncThatFailsIsLoggedAsItsExceptionAndTheNextOneStillRuns) {
    Boot();
    JoinPastRecruiting();
    std::vector<Engine::LogEntry> lines;
    Game().GetRuntime().OnLog.Subscribe(&lines, [&lines](const Engine::LogEntry& entry) { lines.push_back(entry); });
    Leagues().Data().PendingMeters += 300;
    Leagues().Data().PendingFlights += 1;
    {
        const FullDisk full(Game().DataDir());
        Leagues().RequestRefresh();
        Game().WaitUntil([&] { return Leagues().DevDescribe().find("sync running") == std::string::npos; },
                         "the failed sync", 10);
    }
    Game().GetRuntime().OnLog.Unsubscribe(&lines);
    GameLog().Count("File too large");
    EXPECT_TRUE(std::ranges::any_of(lines, [](const Engine::LogEntry& entry) {
        return entry.level == Engine::LogLevel::Exception && entry.message.find("File too large") != std::string::npos;
    }));
    Fly(300);
    Settled();
    EXPECT_EQ(Leagues().PlayerMeters(), 300);
}

TEST_F(WeeklyLeaguesServiceTest, AWeekTheServerClaimedBeforeAKillIsPaidFirstAndOnce) {
    Boot();
    const int first = ClaimThenKill({});
    Game().WaitUntil([&] { return Leagues().IsAvailable(); }, "the next week's group");
    // A second week ends meanwhile, so another result waits too.
    Game().SkipTime(WeekSeconds);
    Game().WaitUntil([&] { return Leagues().PendingResult() && Leagues().PendingResult()->WeekNumber == first; },
                     "the claimed week to be offered again", 120);
    EXPECT_EQ(Leagues().Data().ClaimingWeek, first);

    const double before = Coins(), rubies = Rubies();
    const auto claim = Leagues().ClaimResultAsync({});
    Game().WaitFor("ClaimButton");
    Game().Tap("ClaimButton");
    Await(claim, 60);
    EXPECT_EQ(Coins(), before + 100);
    EXPECT_EQ(Rubies(), rubies + 5);
    ASSERT_TRUE(Leagues().PendingResult());
    EXPECT_EQ(Leagues().PendingResult()->WeekNumber, first + 1);
    EXPECT_EQ(Leagues().Data().ClaimingWeek, 0);
}

// The disk refuses the claim's first write: after "Oops" the week's card offers its claim again, and it pays once the
// disk has room.
TEST_F(WeeklyLeaguesServiceTest, AClaimThatAFullDiskRefusesIsOfferedAgainOnTheWeeksCard) {
    Boot();
    Join();
    Game().SkipTime(WeekSeconds);
    Leagues().RequestRefresh();
    Game().WaitUntil([&] { return Leagues().PendingResult().has_value(); }, "the week's result");
    Get<PopupService>().ShowModal<WeeklyLeaguesPopupController>();
    constexpr char Claim[] = "WeekResult/Box/Button";
    const auto claimable = [&] { return Game().Find(Claim).front()->Get<Button>()->Interactable(); };
    Game().WaitUntil([&] { return Game().CanTap(Claim) && claimable(); }, "the week's card", 30);
    const double coins = Coins();
    {
        const FullDisk full(Game().DataDir());
        Game().Tap(Claim);
        Game().WaitFor("\"Ok\"", 10);
    }
    EXPECT_GE(GameLog().Count("Progress was not saved"), 1);
    GameLog().Count("File too large");
    Game().Tap("\"Ok\"");
    Game().WaitUntil([&] { return Game().CanTap(Claim) && claimable(); }, "the claim to be offered again", 10);
    EXPECT_EQ(Leagues().Data().ClaimingWeek, 0);

    Game().Tap(Claim);
    Game().WaitFor("ClaimButton", 30);
    Game().Tap("ClaimButton");
    Game().WaitUntil([&] { return !Leagues().PendingResult(); }, "the claim", 60);
    EXPECT_EQ(Coins(), coins + 100);
}

// Two weeks wait: once the first is claimed, the card comes again for the second and starts from rest, its button
// hidden until it pops in, not still breathing from the first.
TEST_F(WeeklyLeaguesServiceTest, TheWeeksCardShownAgainForTheNextWeekStartsFromRest) {
    Boot();
    Join();
    Game().SkipTime(WeekSeconds);
    Leagues().RequestRefresh();
    Game().WaitUntil([&] { return Leagues().PendingResult().has_value(); }, "the week's result");
    const int first = Leagues().PendingResult()->WeekNumber;
    Game().WaitUntil([&] { return Leagues().IsAvailable(); }, "the next week's group");
    Game().SkipTime(WeekSeconds);
    Leagues().RequestRefresh();
    Game().Wait(2);
    Get<PopupService>().ShowModal<WeeklyLeaguesPopupController>();
    constexpr char Claim[] = "WeekResult/Box/Button";
    Node& button = *Game().Find(Claim).front();
    Game().WaitUntil([&] { return Game().CanTap(Claim) && button.Get<Button>()->Interactable(); }, "the week's card",
                     30);
    Game().Wait(3); // the button breathes by now
    Game().Tap(Claim);
    Game().WaitFor("ClaimButton", 30);
    Game().Tap("ClaimButton");
    CanvasGroup& panel = Game().Find("WeekResult").front()->Require<CanvasGroup>();
    Game().WaitUntil(
        [&] {
            return Leagues().PendingResult() && Leagues().PendingResult()->WeekNumber == first + 1 &&
                   panel.Alpha() < 0.01f;
        },
        "the card for the second week", 60);
    Game().Wait(0.2f);
    EXPECT_EQ(button.LocalScale().x, 0);
}

TEST_F(WeeklyLeaguesServiceTest, APopupWithoutTheWeeksScreenClaimsTheResultOnceShown) {
    Boot();
    Join();
    Game().SkipTime(WeekSeconds);
    Leagues().RequestRefresh();
    Game().WaitUntil([&] { return Leagues().PendingResult().has_value(); }, "the week's result");
    const double coins = Coins();
    auto& popups = Get<PopupService>();
    auto [handle, popup] = popups.PrepareModal<WeeklyLeaguesPopupController>();
    popup->GetNode().Find("WeekResult")->DestroyImmediate();
    popups.OpenPreparedModal(popup).Forget();
    Game().WaitFor("ClaimButton", 30);
    Game().Tap("ClaimButton");
    Game().WaitUntil([&] { return !Leagues().PendingResult(); }, "the claim", 60);
    EXPECT_EQ(Coins(), coins + 100);
}

TEST_F(WeeklyLeaguesServiceTest, AKillWhileGrantingPaysTheRestSilentlyAndNothingTwice) {
    Boot();
    const double coins = Coins(), rubies = Rubies();
    ClaimThenKill({0}); // the coins were paid before the kill
    Game().WaitUntil([&] { return Leagues().Data().ClaimingWeek == 0; }, "the rest of the reward", 120);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Rubies(), rubies + 5);
    EXPECT_FALSE(Leagues().PendingResult());
}

TEST_F(WeeklyLeaguesServiceTest, AKillJustAfterARewardIsPaidStillPaysItOnce) {
    Boot();
    const double coins = Coins(), rubies = Rubies();
    ClaimThenKill({0});
    // The disk takes one write once the rubies are paid, and nothing after it: a kill at that moment.
    int writes = 0;
    Preferences::SetWriteGate([&] { return Rubies() == rubies || writes++ < 1; });
    Game().WaitUntil([&] { return Rubies() > rubies; }, "the rest of the reward", 120);
    Game().KillAndRestart();
    Game().WaitForBoot();
    Game().WaitUntil([&] { return Leagues().Data().ClaimingWeek == 0; }, "the claim to finish", 120);
    Game().Wait(2);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Rubies(), rubies + 5);
}

TEST_F(WeeklyLeaguesServiceTest, AKillJustAfterThePopupPaysARewardNeverPaysItTwice) {
    Boot();
    Join();
    Game().SkipTime(WeekSeconds);
    Leagues().RequestRefresh();
    Game().WaitUntil([&] { return Leagues().PendingResult().has_value(); }, "the week's result");
    const double coins = Coins(), rubies = Rubies();
    int writes = 0;
    Preferences::SetWriteGate([&] { return Coins() == coins || writes++ < 1; });
    const auto claim = Leagues().ClaimResultAsync({});
    Game().WaitFor("ClaimButton");
    Game().Tap("ClaimButton");
    Game().WaitUntil([&] { return Coins() > coins; }, "the coins");
    Game().KillAndRestart();
    Game().WaitForBoot();
    Game().WaitUntil([&] { return Leagues().Data().ClaimingWeek == 0 || Leagues().PendingResult(); },
                     "the claim to be finished or offered again", 120);
    if (Leagues().PendingResult()) {
        const auto again = Leagues().ClaimResultAsync({});
        Game().WaitFor("ClaimButton");
        Game().Tap("ClaimButton");
        Await(again, 60);
    }
    EXPECT_EQ(Coins(), coins + 100);
    EXPECT_EQ(Rubies(), rubies + 5);
}

TEST_F(WeeklyLeaguesServiceTest, TheRacerChosenInTheProfileIsSavedWholeOrNotAtAll) {
    Boot();
    MultiplayerService& profile = Get<MultiplayerService>();
    const std::string generated = profile.Nickname();
    const auto popup = Get<PopupService>().ShowModal<PlayerProfilePopup>();
    Game().WaitFor("Body/DoneButton");
    // The disk takes one write once the name is marked chosen, and nothing after it: a kill at that moment.
    int writes = 0;
    Preferences::SetWriteGate([&] { return !profile.HasChosenNickname() || writes++ < 1; });
    Game().Tap("Body/DoneButton");
    ASSERT_TRUE(profile.HasChosenNickname());
    Game().KillAndRestart();
    Game().WaitForBoot();
    MultiplayerService& found = Get<MultiplayerService>();
    if (found.HasChosenNickname())
        EXPECT_TRUE(found.Nickname().starts_with("Player_")) << found.Nickname();
    else
        EXPECT_EQ(found.Nickname(), generated);
}

TEST_F(WeeklyLeaguesServiceTest, AProfileClosedWithoutDoneSavesNothingAndOffersTheSameNameAgain) {
    Boot();
    MultiplayerService& profile = Get<MultiplayerService>();
    const std::string stored = profile.Nickname();
    const auto shownName = [&] {
        const auto popup = Get<PopupService>().ShowModal<PlayerProfilePopup>();
        Game().WaitFor("Body/DoneButton");
        const std::string shown = Game().Find("Body/NicknameRoot/Input").at(0)->Require<TextInput>().GetText();
        Game().Tap("Frame/CloseButton");
        Await(popup.Closed());
        return shown;
    };
    const std::string first = shownName();
    EXPECT_TRUE(first.starts_with("Player_")) << first;
    EXPECT_FALSE(profile.HasChosenNickname());
    EXPECT_EQ(profile.Nickname(), stored);
    EXPECT_EQ(shownName(), first);
    Game().Restart();
    Game().WaitForBoot();
    EXPECT_EQ(shownName(), first) << "after a restart";
    EXPECT_FALSE(Get<MultiplayerService>().HasChosenNickname());
}

// The backdrop fades in while the parts come in one after another, the button last; a wrong name fades its error line
// in; closing fades the whole popup out quickly.
TEST_F(WeeklyLeaguesServiceTest, TheProfileComesInPartByPartAndFadesItsErrorIn) {
    Boot();
    const auto popup = Get<PopupService>().ShowModal<PlayerProfilePopup>();
    Game().WaitUntil([&] { return !Game().Find("PlayerProfilePopup/Backdrop").empty(); }, "the profile");
    const Node& root = *Game().Find("PlayerProfilePopup").at(0);
    const CanvasGroup& backdrop = Game().Find("PlayerProfilePopup/Backdrop").at(0)->Require<CanvasGroup>();
    const Node& done = *Game().Find("Body/DoneButton").at(0);
    const Node& avatars = *Game().Find("Body/Avatars").at(0);
    Game().WaitUntil([&] { return root.Require<CanvasGroup>().Alpha() > 0; }, "the show");
    EXPECT_LT(backdrop.Alpha(), 0.5f) << "the backdrop fades in";
    EXPECT_LT(avatars.LocalScale().x, 0.01f);
    Game().WaitUntil([&] { return avatars.LocalScale().x > 0.5f; }, "the avatars");
    EXPECT_FLOAT_EQ(backdrop.Alpha(), 1) << "the backdrop is in before the avatars";
    EXPECT_LT(done.LocalScale().x, 0.01f) << "the button comes last";
    Game().Wait(1.5);
    EXPECT_FLOAT_EQ(done.LocalScale().x, 1);
    const TextInput& field = Game().Find("Body/NicknameRoot/Input").at(0)->Require<TextInput>();
    EXPECT_TRUE(field.IsFocused() && field.IsAllSelected()) << "a player without a name types over the suggestion";

    Game().Find("Body/NicknameRoot/Input").at(0)->Require<TextInput>().SetText("Pig Boss");
    const Node& error = *Game().Find("Body/Error").at(0);
    EXPECT_EQ(error.Find("Label")->Require<Text>().GetText(), PlayerProfilePopup::WrongCharactersText);
    EXPECT_LT(error.Require<CanvasGroup>().Alpha(), 0.5f);
    Game().Wait(0.3);
    EXPECT_FLOAT_EQ(error.Require<CanvasGroup>().Alpha(), 1);

    popup.Close();
    Game().Wait(0.1);
    const float fading = root.Require<CanvasGroup>().Alpha();
    EXPECT_GT(fading, 0.05f);
    EXPECT_LT(fading, 0.95f);
    EXPECT_FLOAT_EQ(done.LocalScale().x, 1) << "the whole popup fades, nothing shrinks";
    Game().Wait(0.25);
    EXPECT_TRUE(popup.IsClosed());
}

// A new avatar pops its marker in; tapped again it is marked without the pop, and the large avatar punches each time.
// Saving only the avatar reports the profile saved but no nickname change.
TEST_F(WeeklyLeaguesServiceTest, TheProfileMarksTheTappedAvatarAndSavesItWithoutRenaming) {
    Boot();
    MultiplayerService& profile = Get<MultiplayerService>();
    profile.MarkNicknameChosen();
    const std::string nickname = profile.Nickname();
    const int chosen = (profile.IconIndex() + 1) % profile.IconCount();
    const auto popup = Get<PopupService>().ShowModal<PlayerProfilePopup>();
    Game().WaitFor("Body/DoneButton");
    Game().Wait(1.5);
    const std::vector<Node*> cells = Game().Find("Body/Avatars/AvatarCell");
    ASSERT_EQ(static_cast<int>(cells.size()), profile.IconCount());
    const Node& marker = *cells[static_cast<size_t>(chosen)]->Find("Selected");
    const Node& avatar = *Game().Find("Body/AvatarRoot").at(0);
    const auto tap = [&] {
        cells[static_cast<size_t>(chosen)]->Require<Button>().clicked.Raise();
        Game().Wait(0.1);
    };
    tap();
    EXPECT_TRUE(marker.IsActiveSelf());
    EXPECT_LT(marker.LocalScale().x, 1) << "a new choice pops in";
    EXPECT_NE(avatar.LocalScale().x, 1) << "the large avatar punches";
    Game().Wait(0.5);
    tap();
    EXPECT_TRUE(marker.IsActiveSelf());
    EXPECT_FLOAT_EQ(marker.LocalScale().x, 1) << "the same choice again does not pop";
    EXPECT_NE(avatar.LocalScale().x, 1) << "but the large avatar still punches";
    for (int i = 0; i < profile.IconCount(); ++i)
        EXPECT_EQ(cells[static_cast<size_t>(i)]->Find("Selected")->IsActiveSelf(), i == chosen) << i;

    Game().Tap("Body/DoneButton");
    Await(popup.Closed());
    EXPECT_EQ(profile.IconIndex(), chosen);
    EXPECT_EQ(profile.Nickname(), nickname);
    Game().WaitUntil([] { return !JournalEvents("weekly_league_profile_saved").empty(); }, "the event");
    const Json saved = JournalEvents("weekly_league_profile_saved").at(0)["params"];
    EXPECT_EQ(saved["avatar_changed"], true);
    EXPECT_EQ(saved["nickname_changed"], false);
    EXPECT_EQ(saved["blocked"], false);
    EXPECT_TRUE(JournalEvents("mp_nickname_changed").empty());
}

// The frame is as tall as its parts: no empty band under the button, and room made for the error line when it shows.
TEST_F(WeeklyLeaguesServiceTest, TheProfileFrameHoldsItsPartsWithoutAnEmptyBand) {
    Boot();
    const auto popup = Get<PopupService>().ShowModal<PlayerProfilePopup>();
    Game().WaitFor("Body/DoneButton");
    Game().Wait(1.5);
    const auto box = [this](std::string_view path) {
        const auto corners = UiRect::Of(*Game().Find(path).at(0)).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    const auto check = [&](std::string_view when) {
        const Rect frame = box("PlayerProfilePopup/Frame");
        const Rect done = box("Body/DoneButton");
        EXPECT_GT(done.y, frame.y) << when << ": the button is inside the frame";
        EXPECT_LT(done.y - frame.y, done.height) << when << ": under the button, no more than a margin";
        EXPECT_GT(box("Body/Avatars").y, done.y + done.height) << when;
    };
    check("without an error");
    Game().Find("Body/NicknameRoot/Input").at(0)->Require<TextInput>().SetText("Pig Boss");
    Game().Wait(0.5);
    const Rect error = box("Body/Error");
    EXPECT_LT(error.y + error.height, box("Body/NicknameRoot").y) << "the error line is under the field";
    EXPECT_GT(error.y, box("Body/Avatars").y + box("Body/Avatars").height) << "and over the avatars";
    check("with the error line");
    popup.Close();
}

// The rules panel is as tall as its text: the last line ends a margin above the box's bottom, under the ribbon.
TEST_F(WeeklyLeaguesServiceTest, TheRulesBoxHoldsItsTextWithoutAnEmptyBand) {
    Boot();
    Join();
    Get<PopupService>().ShowModal<WeeklyLeaguesPopupController>();
    Game().WaitFor("Content/Header/InfoButton", 30);
    Game().Wait(1);
    Game().Tap("Content/Header/InfoButton");
    Game().Wait(1);
    const auto box = [this](std::string_view path) {
        const auto corners = UiRect::Of(*Game().Find(path).at(0)).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    const Rect panel = box("Rules/Box");
    const Rect ribbon = box("Rules/Box/Title");
    const Text& rules = Game().Find("Rules/Box/Text").at(0)->Require<Text>();
    ASSERT_NE(rules.GetText().find("Get a reward according to position."), std::string::npos);
    EXPECT_NEAR(UiRect::Of(rules.GetNode()).Height(), rules.PreferredHeight(), 1) << "the lines and no more";
    const Rect text = box("Rules/Box/Text");
    EXPECT_GT(text.y, panel.y) << "the text is inside the box";
    EXPECT_LT(text.y - panel.y, ribbon.height) << "under the text, no more than a margin";
    EXPECT_LT(text.YMax(), ribbon.y) << "and over it, the ribbon";
}

// The first lobby of a run counts an app start and every later one a return; the fifteenth return since the last
// opening opens the league by itself, and both counts start again.
TEST_F(WeeklyLeaguesServiceTest, TheLeagueOpensByItselfOnTheFifteenthReturnToTheLobby) {
    BootToLobby();
    Get<MultiplayerService>().SetNickname("Oink");
    Get<MultiplayerService>().MarkNicknameChosen();
    Leagues().MarkIntroShown();
    Join();
    WeeklyLeaguesData& data = Leagues().Data();
    data.WeekStartPending = false;
    data.RecruitWaitWeek = 0;
    Game().Wait(1);
    ASSERT_EQ(data.AppStarts, 1) << "the lobby this run began with";
    EXPECT_EQ(data.LobbyReturns, 0);
    data.LobbyReturns = 13;
    WeeklyLeaguesFlowService& flow = Get<WeeklyLeaguesFlowService>();
    flow.OnLobbyReady();
    Game().Wait(1);
    EXPECT_EQ(data.AppStarts, 1) << "a return is no app start";
    ASSERT_EQ(data.LobbyReturns, 14);
    flow.OnLobbyReady();
    Game().WaitUntil([&] { return data.LobbyReturns == 0; }, "the league to open by itself", 5);
    EXPECT_EQ(data.AppStarts, 0);
    EXPECT_EQ(flow.OpenReason(), WeeklyLeagueOpenReason::LobbyReturn);
}

// The league's popups wait for the player's own city: one asked for during a visit of a passed city is dropped.
TEST_F(WeeklyLeaguesServiceTest, NoPopupOfTheLeagueOpensWhileAPassedCityIsVisited) {
    options.remoteConfig["feature_unlock"]["features"].push_back({{"feature", "CityRevisit"}, {"unlock_level", 0}});
    Launch().WaitForBoot();
    Get<MultiplayerService>().SetNickname("Oink");
    Get<MultiplayerService>().MarkNicknameChosen();
    Leagues().MarkIntroShown();
    Join();
    Tools::JumpToCity(Game(), 1, 3);
    Game().WaitFor("StartButton", 30);
    Get<PopupService>().ShowModal<ChapterMapPopupController>();
    Game().WaitFor("Page/City1");
    Game().Wait(1.5);
    Game().Tap("Page/City1");
    Game().WaitUntil([&] { return Get<LevelController>().IsVisitingPassedCity(); }, "the first city");
    Game().WaitFor("StartButton");
    Game().SkipTime(RecruitSeconds + 1);
    Game().WaitUntil([&] { return !Leagues().IsRecruiting(); }, "recruiting to end");
    Get<WeeklyLeaguesFlowService>().Open();
    Game().Wait(3);
    EXPECT_FALSE(Game().IsVisible("Content/Header/InfoButton")) << "the standings opened over a passed city";
}

// Once recruiting is over the search still fills the ring once and then ends found; a group without other players
// fills it with empty portraits, and the bar stands full with the saved group size.
TEST_F(WeeklyLeaguesServiceTest, TheSearchAfterRecruitingFillsTheRingOnceAndEndsFound) {
    BootToLobby();
    Leagues().Data().GroupSize = 20;
    const auto search = Get<PopupService>().ShowModal<WeeklyLeaguesMatchmakingPopupController>();
    Game().WaitFor("\"20 / 20 players\"", 10);
    const auto revealed = [](const Node& slot) { return slot.FindDescendant("Photo")->IsActiveSelf(); };
    std::vector<WeeklyLeagueAvatarSlotView*> slots;
    Game().WaitUntil(
        [&] {
            slots = Scene::Current().FindAll<WeeklyLeagueAvatarSlotView>();
            return !slots.empty() && std::ranges::all_of(slots, [&](auto* slot) { return revealed(slot->GetNode()); });
        },
        "the ring to fill", 10);
    for (WeeklyLeagueAvatarSlotView* slot : slots)
        EXPECT_FALSE(slot->GetNode().FindDescendant("Portrait")->Require<Image>().IsEnabled()) << "a face of nobody";
    EXPECT_FALSE(search.IsClosed());
    Game().WaitUntil([&] { return search.IsClosed(); }, "the search's end", 10);
    EXPECT_TRUE(Await(search.Result()));
}

// The intro comes in part by part: the prize banner waits below its place until late in the show, and pressing start
// fades the whole popup out before it closes with true.
TEST_F(WeeklyLeaguesServiceTest, TheIntroComesInPartByPartAndFadesAwayOnStart) {
    BootToLobby();
    Leagues().Data().GroupSize = 20;
    const auto intro = Get<PopupService>().ShowModal<WeeklyLeaguesIntroPopupController>();
    WeeklyLeaguesIntroPopupView* view = nullptr;
    Game().WaitUntil(
        [&] {
            const auto views = Scene::Current().FindAll<WeeklyLeaguesIntroPopupView>();
            view = views.empty() ? nullptr : views.front();
            return view && view->GetNode().Require<CanvasGroup>().Alpha() == 1;
        },
        "the intro to show", 10);
    Node& root = view->GetNode();
    const UiRect& banner = UiRect::Of(*root.FindDescendant("SkinBanner"));
    Game().Wait(0.4);
    EXPECT_NEAR(banner.AnchoredPosition().y, -880 - 120, 1) << "the banner waits below";
    EXPECT_GT(root.FindDescendant("Frame")->LocalScale().x, 0.5f) << "the panel is popping in";
    Game().Wait(2);
    EXPECT_NEAR(banner.AnchoredPosition().y, -880, 1);
    EXPECT_NEAR(root.FindDescendant("Frame")->LocalScale().x, 1, 1e-3);
    EXPECT_NEAR(root.FindDescendant("Backdrop")->Require<CanvasGroup>().Alpha(), 1, 1e-3);
    EXPECT_TRUE(Game().IsVisible("\"Compete with 20 players every week!\""));
    Game().Tap("\"LET'S GO!\"");
    Game().Wait(0.12);
    ASSERT_FALSE(intro.IsClosed());
    const float fading = root.Require<CanvasGroup>().Alpha();
    EXPECT_GT(fading, 0);
    EXPECT_LT(fading, 1);
    Game().WaitUntil([&] { return intro.IsClosed(); }, "the intro to close", 5);
    EXPECT_TRUE(Await(intro.Result()));
}

using WeeklyLeaguesIntroViewTest = EngineTest;

// Closing shrinks the panel to nine tenths in 0.22 s, whether or not the root has a fade group to fade out.
TEST_F(WeeklyLeaguesIntroViewTest, ClosingShrinksThePanelEvenWithoutTheRootsFadeGroup) {
    const Ref<Node> popup = Spawn(R"({"UiRect": {"size": 200}, "WeeklyLeaguesIntroPopupView": {"_panel": "Panel"},
        "children": [{"name": "Panel", "UiRect": {"size": 100}}]})");
    const Task<> hidden = popup->Require<WeeklyLeaguesIntroPopupView>().HideAsync({});
    runtime.RunFor(0.3);
    ASSERT_TRUE(hidden.IsDone());
    EXPECT_NEAR(popup->Find("Panel")->LocalScale().x, 0.9f, 1e-4);
}

// The search screen comes in part by part, its bottom block last, and only then starts to fill its ring.
TEST_F(WeeklyLeaguesServiceTest, TheSearchComesInPartByPartBeforeItsRingStartsToFill) {
    BootToLobby();
    const auto search = Get<PopupService>().ShowModal<WeeklyLeaguesMatchmakingPopupController>();
    WeeklyLeaguesMatchmakingPopupView* view = nullptr;
    Game().WaitUntil(
        [&] {
            const auto views = Scene::Current().FindAll<WeeklyLeaguesMatchmakingPopupView>();
            view = views.empty() ? nullptr : views.front();
            return view && view->GetNode().Require<CanvasGroup>().Alpha() == 1;
        },
        "the search to show", 10);
    Node& root = view->GetNode();
    const UiRect& bottom = UiRect::Of(*root.FindDescendant("Bottom"));
    Game().Wait(0.3);
    EXPECT_NEAR(bottom.AnchoredPosition().y, 170 - 200, 1) << "the bottom block waits below";
    Game().Wait(0.9);
    EXPECT_NEAR(bottom.AnchoredPosition().y, 170, 1);
    for (WeeklyLeagueAvatarSlotView* slot : Scene::Current().FindAll<WeeklyLeagueAvatarSlotView>())
        EXPECT_FALSE(slot->GetNode().FindDescendant("Photo")->IsActiveSelf()) << "the ring fills after the opening";
    Game().WaitUntil([&] { return search.IsClosed(); }, "the search's end", 10);
    EXPECT_TRUE(Await(search.Result()));
}

TEST_F(WeeklyLeaguesServiceTest, APopupOpenedForAReasonWithoutANameReportsItsNumber) {
    Boot();
    Leagues().SendPopupOpened(WeeklyLeagueOpenReason::LobbyButton);
    Leagues().SendPopupOpened(static_cast<WeeklyLeagueOpenReason>(9));
    Game().WaitUntil([] { return JournalEvents("weekly_league_popup_opened").size() == 2; }, "the two events");
    const auto events = JournalEvents("weekly_league_popup_opened");
    EXPECT_EQ(events[0]["params"]["source"], "lobby_button");
    EXPECT_EQ(events[1]["params"]["source"], "9");
}

// A place that earns three rewards lists them all on its card, under the card's title.
TEST_F(WeeklyLeaguesServiceTest, ARewardCardKeepsAllItsRewardsUnderItsTitle) {
    options.remoteConfig["weekly_leagues"]["Leagues"][0]["Rewards"] = Json::parse(R"([{"FromPlace": 1, "ToPlace": 3,
        "Rewards": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 2000},
                    {"SkuId": "Currency", "Currency": "Rubies", "Amount": 12500},
                    {"SkuId": "SwagBox", "Count": 1, "BoxType": "Swag"}]}])");
    OpenTheLeagueAsANamedPlayer();
    const auto box = [](Node& node) {
        const auto corners = UiRect::Of(node).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    const std::vector<WeeklyLeagueRewardsView*> cards = Scene::Current().FindAll<WeeklyLeagueRewardsView>();
    ASSERT_FALSE(cards.empty());
    int rewards = 0;
    std::set<std::string> amounts;
    for (WeeklyLeagueRewardsView* card : cards) {
        const Rect title = box(*card->GetNode().FindDescendant("Header"));
        for (const Ref<Node>& reward : card->GetNode().FindDescendant("Rewards")->Children()) {
            if (!reward->IsActive()) continue;
            ++rewards;
            const Rect shown = box(*reward);
            EXPECT_FALSE(shown.Overlaps(title)) << reward->Name() << " of the card of " << cards.size();
            EXPECT_TRUE(box(card->GetNode()).Contains(shown.Center())) << reward->Name();
            amounts.insert(reward->Find("Amount")->Require<Text>().GetText());
        }
    }
    EXPECT_EQ(rewards, 3);
    EXPECT_TRUE(amounts.contains("12.5k")) << "amounts are written as prices";
}

// The track of every league along the top: each name keeps to its own step, the longest ones shrinking to fit.
TEST_F(WeeklyLeaguesServiceTest, TheLeaguesTrackKeepsItsNamesApart) {
    OpenTheLeagueAsANamedPlayer();
    const auto box = [](Node& node) {
        const auto corners = UiRect::Of(node).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    std::vector<Rect> names;
    for (WeeklyLeagueTrackItemView* item : Scene::Current().FindAll<WeeklyLeagueTrackItemView>())
        names.push_back(box(*item->GetNode().FindDescendant("Name")));
    ASSERT_GE(names.size(), 8u);
    std::ranges::sort(names, {}, [](const Rect& name) { return name.x; });
    const Rect bar = box(*Game().Find("Content/TopBar").at(0));
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(bar.Contains(names[i].Center())) << i;
        if (i > 0) EXPECT_FALSE(names[i - 1].Overlaps(names[i])) << "the names of the steps " << i - 1 << " and " << i;
    }
}

// A card of one reward without an amount (a single box) shows its icon larger; one ruby keeps its "1" and its size.
TEST_F(WeeklyLeaguesServiceTest, ALoneRewardWithoutAnAmountShowsALargerIcon) {
    options.remoteConfig["weekly_leagues"]["Leagues"][0]["Rewards"] = Json::parse(R"([
        {"FromPlace": 1, "ToPlace": 3, "Rewards": [{"SkuId": "SwagBox", "Count": 1, "BoxType": "Swag"}]},
        {"FromPlace": 4, "ToPlace": 30, "Rewards": [{"SkuId": "Currency", "Currency": "Rubies", "Amount": 1}]}])");
    OpenTheLeagueAsANamedPlayer();
    EXPECT_EQ(earnLabel, MeasurementUnits::IsImperial() ? "Earn feet" : "Earn meters") << "the intro's middle step";
    std::map<std::string, float> scales;
    std::map<std::string, Vector2> infoSizes;
    for (WeeklyLeagueRewardsView* card : Scene::Current().FindAll<WeeklyLeagueRewardsView>())
        for (const Ref<Node>& reward : card->GetNode().FindDescendant("Rewards")->Children())
            if (reward->IsActive()) {
                const std::string amount = reward->Find("Amount")->Require<Text>().GetText();
                scales[amount] = reward->Find("Icon")->LocalScale().x;
                infoSizes[amount] = UiRect::Of(*reward->FindDescendant("Info")).SizeDelta();
            }
    ASSERT_TRUE(scales.contains("") && scales.contains("1")) << scales.size();
    EXPECT_FLOAT_EQ(scales[""], 1.4f);
    EXPECT_FLOAT_EQ(scales["1"], 1);
    // The info button of a lone box grows with its icon.
    EXPECT_FLOAT_EQ(infoSizes[""].x, 52 * 1.2f);
    EXPECT_FLOAT_EQ(infoSizes[""].y, 52 * 1.2f);
}

// A coin reward priced by a formula shows what it comes to today, one whose formula comes to nothing is left out, and
// a box reward offers the chances of its box.
TEST_F(WeeklyLeaguesServiceTest, ARewardCardWorksOutItsCoinFormulaAndTellsItsBoxsChances) {
    options.remoteConfig["weekly_leagues"]["Leagues"][0]["Rewards"] = Json::parse(R"([{"FromPlace": 1, "ToPlace": 3,
        "Rewards": [{"SkuId": "Currency", "Currency": "Coins", "Amount": 1, "Formula": "200+50"},
                    {"SkuId": "Currency", "Currency": "Coins", "Amount": 7, "Formula": "a-a"},
                    {"SkuId": "SwagBox", "Count": 1, "BoxType": "Swag"}]}])");
    OpenTheLeagueAsANamedPlayer();
    std::vector<Node*> shown;
    for (Node* card : Game().Find("Content/Rewards/Cards/Range1"))
        for (const Ref<Node>& reward : card->FindDescendant("Rewards")->Children())
            if (reward->IsActive()) shown.push_back(reward.Get());
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0]->FindDescendant("Amount")->Require<Text>().GetText(), "250");
    EXPECT_FALSE(shown[0]->FindDescendant("Info")->IsActiveSelf()) << "coins have no chances to tell";
    ASSERT_TRUE(shown[1]->FindDescendant("Info")->IsActiveSelf());
    EXPECT_FALSE(Game().IsVisible("BoxInfo/Bubble"));
    Game().Tap("Range1/Rewards/Reward/Info");
    Game().Wait(0.5f);
    EXPECT_TRUE(Game().IsVisible("BoxInfo/Bubble")) << "the bubble of the box's chances";
    // The bubble's tail points at the button from below and leaves it in sight.
    const auto tail = UiRect::Of(*Game().Find("BoxInfo/Bubble/Background/Tail").at(0)).WorldCorners();
    const auto button = UiRect::Of(*shown[1]->FindDescendant("Info")).WorldCorners();
    float tip = tail[0].y;
    for (const auto& corner : tail)
        tip = std::max(tip, corner.y);
    EXPECT_LE(tip, std::min(button[0].y, button[2].y));
}

// The popup opens with its board sliding up from below: the status line under the board ("Promotion zone to ...")
// must never stand on a row that shows, neither while the board slides nor once it rests.
TEST_F(WeeklyLeaguesServiceTest, TheStatusLineUnderTheBoardCoversNoRowAsThePopupOpens) {
    BootToLobby();
    Get<MultiplayerService>().SetNickname("Oink");
    Get<MultiplayerService>().MarkNicknameChosen();
    Join();
    Game().SkipTime(RecruitSeconds + 1);
    Game().WaitUntil([&] { return !Leagues().IsRecruiting(); }, "recruiting to end");
    Game().WaitFor("\"LET'S GO!\"", 20);
    Game().Tap("\"LET'S GO!\"");
    Game().WaitUntil([] { return !Scene::Current().FindAll<WeeklyLeagueRowView>().empty(); }, "the board");
    const auto box = [](Node& node) {
        const auto corners = UiRect::Of(node).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    int checked = 0;
    for (int frame = 0; frame < 60; ++frame, Game().Wait(0.03f)) {
        const std::vector<Node*> status = Game().Find("Content/Status/Label");
        const std::vector<Node*> viewport = Game().Find("Content/Board/Scroll");
        if (status.empty() || viewport.empty() || !status.front()->IsActive()) continue;
        const Rect line = box(*status.front());
        if (line.width < 1 || line.height < 1) continue; // not popped in yet
        const Rect shown = box(*viewport.front());
        for (WeeklyLeagueRowView* row : Scene::Current().FindAll<WeeklyLeagueRowView>()) {
            if (!row->GetNode().IsActive()) continue;
            const bool pinned = row->GetNode().Name() == "PlayerRow";
            // A row of the list shows only within the board's window.
            const Rect place = pinned ? box(row->GetNode()) : box(row->GetNode()).Intersection(shown);
            if (place.IsEmpty()) continue;
            ++checked;
            EXPECT_FALSE(line.Overlaps(place))
                << "frame " << frame << ": the status line on the row " << row->GetNode().Name() << " at " << place.y;
        }
    }
    EXPECT_GT(checked, 0) << "the status line never showed";
}

/// The first league promotes its top seven, so a newcomer has the zone ahead.
class WeeklyLeagueToastTest : public WeeklyLeaguesServiceTest {
protected:
    WeeklyLeagueToastTest() {
        Json& first = options.remoteConfig["weekly_leagues"]["Leagues"][0];
        first["PromotionGuaranteed"] = false;
        first["PromotionPlaces"] = 7;
    }
    /// Flights that stop short of the city's end, so each counts once.
    void FlyShort(int64_t meters) {
        const auto longest = static_cast<int64_t>(Get<LevelController>().CurrentLevel()->Config().TargetDistance()) - 1;
        for (; meters > 0; meters -= longest)
            Fly(static_cast<uint64_t>(std::min(meters, longest)));
    }
    std::vector<Json> Toasts(std::string_view type) {
        std::vector<Json> toasts = JournalEvents("weekly_league_toast_shown");
        std::erase_if(toasts, [&](const Json& toast) { return toast["params"]["type"] != type; });
        return toasts;
    }
};

TEST_F(WeeklyLeagueToastTest, AFlightThatBringsTheZoneNearShowsItsToastInTheLobbyOnceAWeek) {
    BootToLobby();
    Join();
    Game().SkipTime(2 * 24 * 3600); // recruiting is over and the bots have flown two days
    Leagues().RequestRefresh();
    Game().WaitUntil([&] { return !Leagues().IsRecruiting() && Leagues().GetMetersToPromotion().value_or(0) > 0; },
                     "a gap to the zone");
    const int64_t zone = Leagues().PlayerMeters() + *Leagues().GetMetersToPromotion();
    ASSERT_GT(zone, 100);
    Game().WaitFor("Body/DoneButton");
    Game().Tap("Body/DoneButton"); // the racer's name, which the league asks for first
    Game().WaitFor("Frame/CloseButton");
    Game().Tap("Frame/CloseButton"); // and its intro, which a popup over the lobby keeps toasts from

    auto& toasts = Get<WeeklyLeagueToastService>();
    FlyShort(zone / 2); // still far: half the way is left
    toasts.OnLobbyReady();
    Game().Wait(3);
    EXPECT_TRUE(Toasts("to_promotion").empty());

    FlyShort(zone * 4 / 10); // a tenth is left
    toasts.OnLobbyReady();
    Game().WaitUntil([&] { return Toasts("to_promotion").size() == 1; }, "the toast");
    EXPECT_EQ(Toasts("to_promotion")[0]["params"]["position"].get<int>(), Leagues().GetPlayerPlace());

    Game().WaitUntil([&] { return !toasts.IsPlaying(); }, "the toast to go");
    Fly(1);
    toasts.OnLobbyReady();
    Game().Wait(3);
    EXPECT_EQ(Toasts("to_promotion").size(), 1); // once a week
}

// League toasts take their turns with every other feature's: one asked for earlier plays first, one asked for later
// waits for them. Asked for from the developer panel, they mark no week.
TEST_F(WeeklyLeagueToastTest, ALeagueToastPlaysInItsTurnAmongOtherFeaturesToasts) {
    BootToLobby();
    Join();
    Game().WaitFor("Body/DoneButton");
    Game().Tap("Body/DoneButton");
    Game().WaitFor("Frame/CloseButton");
    Game().Tap("Frame/CloseButton");
    Game().Wait(1);
    auto& toasts = Get<WeeklyLeagueToastService>();
    auto& turns = Get<ToastTurns>();

    const int64_t earlier = turns.Take();
    toasts.DevShow(1);
    Game().Wait(3);
    EXPECT_TRUE(Toasts("ends_soon").empty()) << "an earlier toast holds the turn";
    turns.Release(earlier);
    Game().WaitUntil([&] { return Toasts("ends_soon").size() == 1; }, "the toast in its turn");
    Game().WaitUntil([&] { return !toasts.IsPlaying(); }, "the toast to go");
    EXPECT_NE(Leagues().Data().EndsSoonToastWeek, Leagues().Data().WeekNumber)
        << "a developer's toast leaves the week's own to come";

    toasts.DevShow(1);
    const int64_t later = turns.Take();
    Game().WaitUntil([&] { return Toasts("ends_soon").size() == 2; }, "the toast ahead of a later one");
    EXPECT_FALSE(turns.IsTurn(later)) << "the later one waits while the league toast plays";
    Game().WaitUntil([&] { return !toasts.IsPlaying(); }, "the toast to go");
    EXPECT_TRUE(turns.IsTurn(later)) << "and has its turn once it is done";
    turns.Release(later);
}

// A level's toast fills yellow then green in each phase, the bar dipping and swelling as the green starts; hidden
// midway, nothing of it runs on into the next toast.
TEST_F(WeeklyLeagueToastTest, TheToastsBarFillsInPhasesAndStopsWhenHidden) {
    BootToLobby();
    auto& toast = Get<Container>()
                      .Instantiate(Template(WeeklyLeagueToastService::TemplatePath),
                                   Get<UILayerProvider>().GetLayer(UILayerType::Modal))
                      ->Require<WeeklyLeagueToastView>();
    const Node& root = toast.GetNode();
    const auto fill = [&](const char* layer) { return root.Find(layer)->Require<Image>().FillAmount(); };
    const auto text = [&](const char* path) { return root.Find(path)->Require<Text>().GetText(); };

    toast.Bind({}, "LEVEL COMPLETE", "", 3);
    toast.BindProgressPhases(0.5f, "DISTANCE", 100, "BONUS", 100);
    Task<> play = toast.PlayAsync({}, true);
    const auto scale = [&] { return root.Find("Progress")->LocalScale().x; };
    Game().WaitUntil([&] { return fill("Progress/Gain") >= 0.5f; }, "the yellow layer");
    EXPECT_EQ(fill("Progress/Fill"), 0);
    EXPECT_EQ(text("Gained"), "+" + WeeklyLeagueTexts::Meters(100));
    Game().WaitUntil([&] { return scale() < 0.999f; }, "the dip");
    EXPECT_EQ(fill("Progress/Fill"), 0) << "the green waits for the dip";
    Game().WaitUntil([&] { return fill("Progress/Fill") > 0; }, "the green layer");
    Game().Wait(0.2);
    EXPECT_GT(scale(), 1.001f) << "the swell";
    Game().WaitUntil([&] { return text("Progress/Label") == "BONUS"; }, "the second phase");
    EXPECT_NEAR(fill("Progress/Fill"), 0.5f, 1e-4f);
    EXPECT_NEAR(scale(), 1, 1e-4f);
    Await(std::move(play));
    EXPECT_FLOAT_EQ(fill("Progress/Fill"), 1);
    EXPECT_EQ(text("Gained"), "+" + WeeklyLeagueTexts::Meters(200));

    toast.BindProgress(0, 1, "AGAIN");
    toast.PlayAsync({}, true).Forget();
    Game().WaitUntil([&] { return fill("Progress/Gain") > 0; }, "the fill");
    toast.Hide();
    const float left = fill("Progress/Gain");
    toast.BindProgress(0.1f, 0.2f, "NEXT");
    Game().Wait(1);
    EXPECT_LT(left, 1);
    EXPECT_FLOAT_EQ(fill("Progress/Gain"), 0.1f) << "the hidden toast's fill ran on";
}

// The toast is shown for its hold time from the moment its bar starts waiting to fill, whatever the fill takes, and
// never less than a step's pause after it; it starts hidden and timed by its template.
TEST_F(WeeklyLeagueToastTest, TheHoldCountsFromTheFillsDelayAndTheTemplateTimesEveryStep) {
    BootToLobby();
    Content::Provide("ui/leagues/toast_quick_green",
                     Json::parse(R"({"use": "ui/leagues/toast", "WeeklyLeagueToastView": {"_greenDuration": 0.2}})"));
    auto& toast =
        Get<Container>()
            .Instantiate(Template("ui/leagues/toast_quick_green"), Get<UILayerProvider>().GetLayer(UILayerType::Modal))
            ->Require<WeeklyLeagueToastView>();
    const CanvasGroup& group = toast.GetNode().Require<CanvasGroup>();
    EXPECT_EQ(group.Alpha(), 0);
    EXPECT_FALSE(group.IsInteractable());
    const auto shown = [&] {
        const double start = Time::RealtimeSinceStartup();
        Await(toast.PlayAsync({}, true));
        return Time::RealtimeSinceStartup() - start;
    };
    toast.Bind({}, "TITLE", "SUBTITLE", 2);
    EXPECT_NEAR(shown(), 0.56 + 2.4, 0.05) << "the slide-in and the hold";
    // 0.2 s of delay, 0.3 s of yellow, 0.43 s before the dip, 0.07 s of it and 0.2 s of green: 1.2 s of the 2.4.
    toast.BindProgress(0, 1, "BAR");
    EXPECT_NEAR(shown(), 0.56 + 2.4, 0.05);
}

// A toast placed over a target near the foot of a parent hung from its bottom edge stays whole inside the parent.
TEST_F(WeeklyLeagueToastTest, AToastPlacedOverATargetStaysInsideItsParent) {
    BootToLobby();
    Content::Provide("ui/leagues/toast_host", Json::parse(R"({"name": "Host",
        "UiRect": {"anchor": "bottom", "pivot": "bottom", "size": [1000, 1600]}, "children": [
        {"name": "Target", "UiRect": {"anchor": "bottom", "pivot": "bottom", "size": [200, 100]}}]})"));
    const Ref<Node> host = Get<Container>().Instantiate(Template("ui/leagues/toast_host"),
                                                        Get<UILayerProvider>().GetLayer(UILayerType::Modal));
    auto& toast = Get<Container>().Instantiate(Template("ui/leagues/toast"), host)->Require<WeeklyLeagueToastView>();
    toast.Bind({}, "TITLE", "", 0);
    toast.PlaceOver(Ref(*host->Find("Target")));
    Await(toast.PlayAsync({}, true));
    // The card's foot rests on the parent's: 230 high, hung from the parent's top 1600 above.
    EXPECT_NEAR(UiRect::Of(toast.GetNode()).AnchoredPosition().y, 115 - 1600, 1);
}

} // namespace
} // namespace Vostrelin
