#include "game/arena/leagues/ArenaLeagueService.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/arena/leagues/ArenaEventActivity.h"
#include "game/arena/leagues/ArenaLeaguesData.h"
#include "game/arena/leagues/ArenaLeaguesFlowService.h"
#include "game/arena/ui/ArenaLeaguesScreen.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/levels/LevelController.h"
#include "game/ui/fragments/FragmentService.h"
#include "tests/support/GameTest.h"

#include <map>
#include <set>
#include <string>

namespace Vostrelin {
namespace {

ArenaLeague League(int participants, std::optional<int> promoted, std::optional<int> lastKept) {
    ArenaLeague league{.Id = ArenaLeagueId{"mud", "Mud"}, .ParticipantsCount = participants};
    if (promoted) league.PromotionPlaceRange = ArenaPlaceRange{1, *promoted};
    if (lastKept) league.DemotionPlaceRange = ArenaPlaceRange{1, *lastKept};
    return league;
}

TEST(ArenaLeagueResult, PlacesArePromotedKeptOrDemotedByTheRanges) {
    using enum ArenaLeagueResult;
    const struct {
        ArenaLeague league;
        int place;
        ArenaLeagueResult result;
    } cases[] = {
        {League(30, 5, {}), 5, Promote},
        {League(30, 5, {}), 6, Stand},
        {League(30, 5, {}), 24, Stand},
        // Without a demotion range the last places from participants minus the promoted are demoted: six, not five.
        {League(30, 5, {}), 25, Demote},
        {League(30, 5, {}), 30, Demote},
        {League(30, 5, 25), 25, Stand},
        {League(30, 5, 25), 26, Demote},
        {League(30, {}, {}), 29, Stand},
        {League(30, {}, {}), 30, Demote},
        {League(30, 5, 0), 24, Stand},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArenaLeagueService::GetResultForLeague(c.league, c.place), c.result) << "place " << c.place;
}

class ArenaLeagueServiceTest : public GameTest {
protected:
    ArenaLeagueServiceTest() {
        options.remoteConfig["arena"] = Json::parse(R"({"ArenaActivityConfig": {"WeeklyEventEntries": [
            {"StartDay": "Monday", "StartHour": 0, "EndDay": "Sunday", "EndHour": 24}]}})");
        options.remoteConfig["arena_leagues"] = Json::parse(R"({"Leagues": [
            {"Id": {"id": "mud", "name": "Mud"}, "ParticipantsCount": 30, "TargetCoins": 5000,
             "PromotionPlaceRange": {"Min": 1, "Max": 5}, "DemotionPlaceRange": {"Min": 1, "Max": 25}},
            {"Id": {"id": "hay", "name": "Hay"}, "ParticipantsCount": 30, "TargetCoins": 9000}]})");
        options.remoteConfig["arena_leagues_rewards"] = Json::parse(R"({"LeagueRewards": [{"LeagueId": "mud",
            "RewardRanges": [{"PlaceRange": {"Min": 1, "Max": 1}, "Rewards": [{"Name": "Coins", "Amount": 900}]},
                             {"PlaceRange": {"Min": 2, "Max": 30}, "Rewards": [{"Name": "Coins", "Amount": 100}]}]}]})");
    }
    ArenaLeagueService& Leagues() { return Get<ArenaLeagueService>(); }
    int PlayerIndex() {
        const auto& table = Leagues().GetUpdatedLeaderboard();
        return static_cast<int>(std::ranges::find_if(table, &LeagueUser::IsUser) - table.begin());
    }
};

// A season that ended while the game was closed is finished as the schedule starts, and the next one begins in the
// same step; it runs until just before the next window of the list opens, whatever the end of its own window.
TEST_F(ArenaLeagueServiceTest, TheScheduleFinishesASeasonThatEndedWhileClosedAndRunsTheNextToTheNextWindow) {
    Boot();
    TimeService& time = Get<TimeService>();
    const DateTime now = time.GetCurrentTimeUtc();
    const auto day = [&](int ahead) { return static_cast<DayOfWeek>((static_cast<int>(now.DayOfWeek()) + ahead) % 7); };
    ArenaSettingsConfig settings;
    settings.ArenaActivityConfig.WeeklyEventEntries = {
        {.StartDay = day(0), .EndDay = day(0), .StartHour = 0, .EndHour = 24},
        {.StartDay = day(2), .EndDay = day(3), .StartHour = 6, .EndHour = 12}};

    std::vector<std::string> events;
    ArenaLeaguesData data;
    int saves = 0;
    {
        settings.SoftDisable = true;
        ArenaEventActivity idle(time);
        idle.Activate(&settings, &data, [&] { ++saves; });
        EXPECT_FALSE(idle.IsActivated()) << "soft-disabled with no season recorded";
        settings.SoftDisable = false;
    }

    data.EventFinishTimeUtc = now.AddHours(-1);
    ArenaEventActivity activity(time);
    bool endRecordedAtFinish = false;
    activity.SwitchActivity.Subscribe(this, [&](bool on) {
        events.push_back(on ? "start" : "finish");
        if (!on) endRecordedAtFinish = activity.IsEventActive();
    });
    activity.InitialIterationStarted.Subscribe(this, [&] { events.push_back("initial"); });
    activity.TimeLeftChanged.Subscribe(this, [&](TimeSpan) { events.push_back("left"); });
    activity.Activate(&settings, &data, [&] { ++saves; });
    ASSERT_TRUE(activity.IsActivated());
    EXPECT_EQ(events, (std::vector<std::string>{"finish", "start", "initial"}));
    EXPECT_FALSE(endRecordedAtFinish) << "a season that ended while the game was closed is cleared first";
    EXPECT_EQ(data.EventFinishTimeUtc, now.Date().AddDays(2).AddHours(6).AddMilliseconds(-1));
    EXPECT_EQ(activity.CurrentEventDuration(), TimeSpan::FromHours(24)) << "the length of the season's own window";
    EXPECT_GE(saves, 2);

    events.clear();
    activity.Tick();
    EXPECT_EQ(events, std::vector<std::string>{"left"});
    EXPECT_EQ(activity.TimeLeft(), data.EventFinishTimeUtc - time.GetCurrentTimeUtc());

    events.clear();
    activity.DevFinishNow();
    activity.Tick();
    EXPECT_EQ(events, std::vector<std::string>{"finish"});
    EXPECT_TRUE(endRecordedAtFinish) << "the league finishes a season at its tick while its end is still recorded";
    EXPECT_FALSE(activity.IsEventActive());
    activity.Tick();
    EXPECT_EQ(events, (std::vector<std::string>{"finish", "start"})) << "the window still holds the time";
    activity.Dispose();
}

TEST_F(ArenaLeagueServiceTest, ASeasonRanksThePlayerAmongBotsAndItsEndPaysOnTopOfWhatWaits) {
    Boot();
    Leagues().DevForceUnlock();
    ASSERT_TRUE(Leagues().EventActivity().IsEventActive());
    EXPECT_EQ(Leagues().Data().IterationsStarted, 1);
    EXPECT_TRUE(Leagues().Data().WelcomeMessageShown);
    const std::vector<LeagueUser> table = Leagues().GetUpdatedLeaderboard();
    ASSERT_EQ(table.size(), 30u);
    EXPECT_EQ(PlayerIndex(), 29) << "no points yet: below every bot";

    Get<LevelController>().OnPlainDistanceCommitted.Raise(800);
    EXPECT_EQ(Leagues().Data().UserBalance, 0u) << "a flight outside the tournament's map scores nothing";

    // Level with a bot: the player stands below it.
    const LeagueUser& rival = table[10];
    Leagues().DevAddPoints(rival.Coins);
    const auto& ranked = Leagues().GetUpdatedLeaderboard();
    ASSERT_GT(PlayerIndex(), 0);
    EXPECT_EQ(ranked[static_cast<size_t>(PlayerIndex() - 1)].Coins, rival.Coins);
    EXPECT_EQ(Leagues().UserPlace(), PlayerIndex() + 1);

    Leagues().DevAddPoints(1'000'000);
    EXPECT_EQ(Leagues().UserPlace(), 1);
    EXPECT_EQ(Leagues().GetRankStatus(), RankStatus::RankUp);

    // Rewards that were never shown are still owed after the next season ends.
    Leagues().Data().UnAcquiredRewards = {{"Rubies", 7}};
    Leagues().Save();
    Leagues().DevFinishSeasonNow();
    Game().WaitUntil([&] { return Leagues().Data().IterationsStarted == 2; }, "the next season", 10);
    const ArenaLeaguesData& data = Leagues().Data();
    ASSERT_EQ(data.UnAcquiredRewards.size(), 2u);
    EXPECT_EQ(data.UnAcquiredRewards[0].Name, "Rubies");
    EXPECT_EQ(data.UnAcquiredRewards[1].Amount, 900u);
    EXPECT_EQ(data.UserPrevLeagueRating, 1);
    EXPECT_EQ(data.UserPrevLeagueId, "mud");
    EXPECT_EQ(data.CurrentLeagueId, "hay") << "first place is promoted";
    EXPECT_EQ(data.UserBalance, 0u);
    EXPECT_EQ(Leagues().LastSeasonScore(), 1'000'000u + rival.Coins);
    EXPECT_TRUE(Get<ArenaLeaguesFlowService>().NeedsAutoOpen());

    // The record outlives a restart, and a season that ended while the game was closed ends at the next launch.
    Game().Restart();
    Game().WaitForBoot();
    Game().SkipTime(8 * 24 * 3600);
    Game().WaitUntil([&] { return Leagues().Data().IterationsStarted == 3; }, "a season ended while away", 10);
    EXPECT_EQ(Leagues().Data().UserPrevLeagueId, "hay");
    EXPECT_EQ(Leagues().Data().UnAcquiredRewards.size(), 2u) << "the top league pays nothing here";
}

// A season start that fails is told in the log and goes no further than the start: the schedule and whoever woke it
// carry on, and the next finish and start run as before.
TEST_F(ArenaLeagueServiceTest, AFailedSeasonStartIsLoggedAndTheNextSeasonStillComes) {
    Boot();
    int starts = 0;
    Leagues().SeasonStarted.Subscribe(this, [&starts] {
        if (++starts == 1) throw std::runtime_error("the start broke");
    });
    ASSERT_NO_THROW(Leagues().DevForceUnlock());
    EXPECT_TRUE(GameLog().Has("the start broke"));
    EXPECT_EQ(Leagues().Data().IterationsStarted, 1);
    ASSERT_TRUE(Leagues().EventActivity().IsEventActive());

    Leagues().DevFinishSeasonNow();
    Game().WaitUntil([&] { return Leagues().Data().IterationsStarted == 2; }, "the next season", 10);
    EXPECT_EQ(starts, 2);
    Leagues().SeasonStarted.Unsubscribe(this);
}

// A demotion earned moves the player down even where a promotion flag cannot move them up.
TEST_F(ArenaLeagueServiceTest, TheNextSeasonsLeagueFollowsTheFlagsAlongTheTiers) {
    options.remoteConfig["arena_leagues"] = Json::parse(R"({"Leagues": [
        {"Id": {"id": "mud", "name": "Mud"}, "ParticipantsCount": 30}, {"Id": {"id": "hay"}, "ParticipantsCount": 30},
        {"Id": {"id": "sky"}, "ParticipantsCount": 30}, {"Id": {"id": "heaven"}, "ParticipantsCount": 30}]})");
    Boot();
    ArenaLeaguesData& data = Leagues().Data();
    const struct {
        const char* current;
        bool promotion, demotion;
        const char* next;
    } cases[] = {
        {"mud", false, false, "mud"},
        {"mud", true, false, "hay"},
        {"mud", false, true, "mud"},
        {"mud", true, true, "hay"},
        {"hay", false, true, "mud"},
        {"heaven", true, false, "heaven"},
        {"heaven", true, true, "sky"},
        // The tier above names no league: the player stays.
        {"hay", true, true, "hay"},
    };
    for (const auto& c : cases) {
        data.CurrentLeagueId = c.current;
        data.PromotionAvailable = c.promotion;
        data.DemotionAvailable = c.demotion;
        const ArenaLeague* next = Leagues().GetNextLeague();
        ASSERT_TRUE(next && next->Id);
        EXPECT_EQ(next->Id->id, c.next) << c.current << " promotion " << c.promotion << " demotion " << c.demotion;
    }
}

TEST_F(ArenaLeagueServiceTest, NoNameSitsTwiceAtATable) {
    // Twenty-nine bots drawn from the game's forty names, a third of them guests: a draw with repeats seats
    // two of one name at nearly every table.
    Boot();
    Leagues().DevForceUnlock();
    for (int season = 1; season <= 3; ++season) {
        std::set<std::string> names;
        int guests = 0;
        for (const LeagueUser& user : Leagues().GetUpdatedLeaderboard()) {
            if (user.IsUser) continue;
            EXPECT_TRUE(names.insert(user.Name).second) << user.Name << " twice in season " << season;
            guests += user.Name.starts_with("Guest_");
        }
        EXPECT_EQ(names.size(), 29u);
        EXPECT_LT(guests, 20) << "the names come from the game's list";
        Leagues().DevFinishSeasonNow();
        Game().WaitUntil([&] { return Leagues().Data().IterationsStarted == season + 1; }, "the next season", 10);
    }
}

// Switched off remotely, the arena puts no widget on the lobby even once unlocked; a request still opens its screen.
TEST_F(ArenaLeagueServiceTest, SwitchedOffTheArenaHasNoLobbyWidgetButItsScreenStillOpens) {
    options.remoteConfig["arena"]["IsFeatureEnabled"] = false;
    BootToLobby();
    ArenaLeaguesFlowService& flow = Get<ArenaLeaguesFlowService>();
    flow.ForceOpen();
    EXPECT_FALSE(flow.IsScreenScheduledOrOpened()) << "locked";
    Leagues().DevForceUnlock();
    Game().Wait(1);
    EXPECT_FALSE(Get<FragmentService>().IsFragmentRegistered(FragmentId::Leagues));
    flow.ForceOpen();
    Game().WaitUntil([] { return !Scene::Current().FindAll<ArenaLeaguesScreen>().empty(); }, "the arena screen", 10);
    EXPECT_TRUE(flow.IsScreenScheduledOrOpened());
}

TEST_F(ArenaLeagueServiceTest, TheScreenOpensOnceByItselfAndAgainWhileRewardsWait) {
    BootToLobby();
    ArenaLeaguesFlowService& flow = Get<ArenaLeaguesFlowService>();
    Leagues().DevForceUnlock(); // a season starts, whose league the screen tells by itself
    Game().WaitFor("\"LET'S GO\"", 10);
    // The new league's name is written in the league's own colour, on the popup and on the screen's header beneath.
    const Color own = Leagues().Settings().GetLeagueData("mud")->LeagueNameMaterial.value().FaceColor;
    const std::vector<ArenaNewLeaguePopup*> popups = Scene::Current().FindAll<ArenaNewLeaguePopup>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->GetNode().Find("Content/Name")->Require<Text>().GetColor(), own);
    const std::vector<ArenaLeaguesScreen*> screens = Scene::Current().FindAll<ArenaLeaguesScreen>();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0]->GetNode().Find("Content/Header/Name")->Require<Text>().GetColor(), own);
    EXPECT_TRUE(flow.IsScreenScheduledOrOpened());
    flow.ForceOpen(); // already open: ignored
    Game().Tap("\"LET'S GO\"");
    Game().Wait(1);
    Game().Tap("\"Play\"");
    Game().WaitUntil([&] { return !flow.IsScreenScheduledOrOpened(); }, "the screen to close", 10);
    Game().Wait(2);
    EXPECT_FALSE(Game().IsVisible("\"Play\"")) << "a second screen was scheduled";
    EXPECT_FALSE(flow.NeedsAutoOpen());

    Leagues().Data().UnAcquiredRewards = {{"Coins", 50}, {"gems", 5}};
    Leagues().Save();
    const double coins = Get<CurrencyService>().GetBalance(Currency::Coins);
    flow.OnLobbyReady();
    Game().WaitFor("\"CLAIM\"", 10);
    Game().Tap("\"CLAIM\"");
    Game().WaitUntil([&] { return Leagues().Data().UnAcquiredRewards.empty(); }, "the rewards to be paid", 10);
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Coins), coins + 50);
    EXPECT_TRUE(GameLog().Has("Unsupported league reward 'gems' skipped"));
}

// The pinned row wears the league's own look; the rows of the table take turns in two looks, the player's in neither.
TEST_F(ArenaLeagueServiceTest, ThePlayersRowWearsTheLeaguesLookAndTheOtherRowsTakeTurns) {
    BootToLobby();
    Leagues().DevForceUnlock();
    Game().WaitFor("\"LET'S GO\"", 10);
    Game().Tap("\"LET'S GO\"");
    Game().WaitFor("\"Play\"", 10);
    const ArenaLeagueDataEntry& mud = *Leagues().Settings().GetLeagueData("mud");
    ASSERT_TRUE(mud.UserTextsMaterial);
    Node& pinned = *Game().Find("Content/PlayerRow").front();
    for (const char* path : {"Nickname", "Number/Label", "Coins/Label", "Level/Label"}) {
        const Text& text = pinned.Find(path)->Require<Text>();
        EXPECT_EQ(text.GetColor(), mud.UserTextsMaterial->FaceColor) << path;
        EXPECT_EQ(text.Outline(), mud.UserTextsMaterial->Outline) << path;
        EXPECT_EQ(text.OutlineColor(), mud.UserTextsMaterial->OutlineColor) << path;
    }
    EXPECT_EQ(pinned.Find("Number")->Require<Image>().GetColor(), mud.MainUserNumberBackgroundColor);
    for (const char* path : {"Coins", "Level"})
        EXPECT_EQ(pinned.Find(path)->Require<Image>().GetColor(), mud.MainUserCoinsBackgroundColor) << path;

    const std::vector<LeagueUser>& table = Leagues().GetUpdatedLeaderboard();
    // The list recycles a few rows: each is read at the place it shows.
    std::vector<Ref<Node>> rows;
    for (const Ref<Node>& row : Game().Find("Content/Board/Scroll/Content").front()->Children())
        if (row->IsActive()) rows.push_back(row);
    ASSERT_GE(rows.size(), 4u);
    ASSERT_LT(rows.size(), table.size()) << "only the rows in sight are drawn";
    std::map<bool, std::vector<Color>> nicknameColours; // by whether the place is even
    for (const Ref<Node>& row : rows) {
        const size_t i = std::stoul(row->Find("Number/Label")->Require<Text>().GetText()) - 1;
        ASSERT_LT(i, table.size());
        const Text& nickname = row->Find("Nickname")->Require<Text>();
        EXPECT_EQ(nickname.GetText(), table[i].Name);
        EXPECT_EQ(row->Find("You")->IsActive(), table[i].IsUser) << "place " << i + 1;
        if (table[i].IsUser)
            EXPECT_NE(nickname.GetColor(), mud.UserTextsMaterial->FaceColor) << "only the pinned row is the league's";
        else
            nicknameColours[(i + 1) % 2 == 0].push_back(nickname.GetColor());
    }
    for (const auto& [even, colours] : nicknameColours)
        for (const Color& colour : colours)
            EXPECT_EQ(colour, colours.front()) << (even ? "even" : "odd") << " places differ";
    ASSERT_EQ(nicknameColours.size(), 2u);
    EXPECT_NE(nicknameColours[true].front(), nicknameColours[false].front());
}

// The screen writes the league's name in the league's colour, and gives the player's pinned row the level's background
// in the league's coins colour, while the table's rows keep theirs.
TEST_F(ArenaLeagueServiceTest, TheScreenWritesTheLeaguesLookOnItsNameAndThePlayersRow) {
    BootToLobby();
    Leagues().DevForceUnlock();
    Game().WaitFor("\"LET'S GO\"", 10);
    Game().Tap("\"LET'S GO\"");
    Game().WaitFor("\"Play\"", 10);
    const std::vector<ArenaLeaguesScreen*> screens = Scene::Current().FindAll<ArenaLeaguesScreen>();
    ASSERT_EQ(screens.size(), 1u);
    Node& content = *screens[0]->GetNode().Find("Content");
    const ArenaLeagueDataEntry& look = *Leagues().Settings().GetLeagueData("mud");
    EXPECT_EQ(content.Find("Header/Name")->Require<Text>().GetColor(), look.LeagueNameMaterial.value().FaceColor);
    Node& player = *content.Find("PlayerRow");
    EXPECT_EQ(player.Find("Level")->Require<Image>().GetColor(), look.MainUserCoinsBackgroundColor);
    const Node& row = *content.Find("Board/Scroll/Content")->ChildList().at(0);
    EXPECT_NE(row.Find("Level")->Require<Image>().GetColor(), look.MainUserCoinsBackgroundColor);
    // The league's divider and info sign come from its look too.
    ASSERT_TRUE(look.Delemeter);
    EXPECT_EQ(content.Find("Delimiter")->Require<Image>().GetSprite(), look.Delemeter);
    EXPECT_EQ(content.Find("RewardsButton/Info")->Require<Image>().GetSprite(), look.Info);
}

// The screen waits behind a popup that the lobby was showing when it began to wait, but gives its lobby up to one
// asked for meanwhile: the settings' close button must not seem to open the arena.
TEST_F(ArenaLeagueServiceTest, TheScreenOpensBehindAnEarlierPopupButNotAfterOneOpenedWhileItWaited) {
    BootToLobby();
    ArenaLeaguesFlowService& flow = Get<ArenaLeaguesFlowService>();
    Leagues().DevForceUnlock();
    Game().WaitFor("\"LET'S GO\"", 10);
    Game().Tap("\"LET'S GO\"");
    Game().Wait(1);
    Game().Tap("\"Play\"");
    Game().WaitUntil([&] { return !flow.IsScreenScheduledOrOpened(); }, "the welcome to close", 10);
    Game().Wait(1);
    Leagues().Data().UnAcquiredRewards = {{"Coins", 50}};
    Leagues().Save();
    const auto closeSettings = [&] {
        Game().WaitFor("Music/Toggle");
        Game().Wait(1);
        Game().Tap("CloseButton");
        Game().WaitUntil([&] { return !Game().IsVisible("Music/Toggle"); }, "the settings to close", 10);
    };

    flow.OnLobbyReady();
    Game().Tap("SettingsButton");
    closeSettings();
    Game().Wait(2);
    EXPECT_FALSE(Game().IsVisible("\"CLAIM\"")) << "closing the settings opened the arena";
    EXPECT_FALSE(flow.IsScreenScheduledOrOpened());

    Game().Tap("SettingsButton");
    flow.OnLobbyReady();
    closeSettings();
    Game().WaitFor("\"CLAIM\"", 10);
}

// The rewards open on the player's league with the player's place marked; a tap on another league slides the
// selector there, names that league once there and lists its rewards without the player's place.
TEST_F(ArenaLeagueServiceTest, TheRewardsMarkThePlayersPlaceOnlyInTheirOwnLeague) {
    BootToLobby();
    Leagues().DevForceUnlock();
    Game().WaitFor("\"LET'S GO\"", 10);
    Game().Tap("\"LET'S GO\"");
    Game().WaitFor("\"Play\"", 10);
    Game().Tap("Content/RewardsButton");
    Game().WaitFor("Content/Leagues/League2", 10);
    Game().Wait(0.5);
    const Text& label = Game().Find("Content/LeagueName").front()->Require<Text>();
    EXPECT_EQ(label.GetText(), "Mud Puddle");
    EXPECT_TRUE(Game().IsVisible("\"Current Ranking: 30\""));

    Game().Tap("Content/Leagues/League2");
    Game().Wait(0.1);
    EXPECT_EQ(label.GetText(), "Mud Puddle") << "renamed only once the selector is there";
    Game().Wait(0.4);
    Node& selector = *Game().Find("Content/Leagues/Selector").front();
    Node& hay = *Game().Find("Content/Leagues/League2").front();
    EXPECT_FLOAT_EQ(UiRect::Of(selector).AnchoredPosition().y, UiRect::Of(hay).AnchoredPosition().y);
    EXPECT_EQ(label.GetText(), "Hay Loft");
    EXPECT_FALSE(Game().IsVisible("\"Current Ranking\""));

    // Each slot wears its league's icon on its shadow too; the cells show as many ranges as there are, no more.
    const Sprite& hayIcon = Leagues().Settings().GetLeagueData("hay")->Icon;
    EXPECT_EQ(hay.Find("Shadow")->Require<Image>().GetSprite(), hayIcon);
    const size_t ranges = Leagues().LeagueRewardProvider().GetRewardRangesForLeague("hay").size();
    const std::vector<Ref<Node>> cells = Game().Find("Content/Cells/Scroll/Content").front()->Children();
    ASSERT_GT(cells.size(), ranges);
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i]->IsActive(), i < ranges) << "cell " << i;
}

TEST_F(ArenaLeagueServiceTest, TheScreenWaitsWhileAPassedCityIsVisited) {
    LaunchAndRevisitTheFirstCity();
    if (HasFatalFailure()) return;
    Leagues().DevForceUnlock();
    Get<ArenaLeaguesFlowService>().ForceOpen();
    Game().Wait(2);
    EXPECT_FALSE(Game().IsVisible("\"LET'S GO\"")) << "the arena opened over a revisited city";
}

} // namespace
} // namespace Vostrelin
