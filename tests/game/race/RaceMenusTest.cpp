#include "engine/animation/Animator.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/device/connectivity/OfflineBlocker.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/rewards/Rewards.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/race/MultiplayerInputFilter.h"
#include "game/race/MultiplayerService.h"
#include "game/race/match/RoundClock.h"
#include "game/race/profile/RaceProfileService.h"
#include "game/race/rooms/MultiplayerRoomService.h"
#include "game/race/ui/MultiplayerBrowserPopupController.h"
#include "game/race/ui/MultiplayerPopups.h"
#include "game/race/ui/OnlineProblemText.h"
#include "game/race/ui/RaceLeaderboardPopupView.h"
#include "game/race/ui/RaceMenuScreen.h"
#include "game/race/ui/RaceTicketsDisplay.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/saving/SaveController.h"
#include "server/Backend.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FullDisk.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

TEST(OnlineProblemTextTest, KnownTextsPassAFullServerIsSaidAndTheRestIsAConnectionError) {
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"Wrong password", "Wrong password"},
        {"wrong password", "Connection error"},
        {"No room with this code", "No room with this code"},
        {"join failed: MaxCcuReached (32757)", "The servers are full, try again later"},
        {"The host uses a different app version: 2.10", "Connection error"},
    };
    for (const auto& [reason, shown] : cases)
        EXPECT_EQ(OnlineProblemText::ForPlayer(reason), shown) << *reason;
}

using RaceTextFilterTest = EngineTest;

TEST_F(RaceTextFilterTest, NicknamesKeepAsciiWordCharactersAndFreeTextsWhatTheFontsDraw) {
    for (const char32_t c : {U'a', U'Z', U'0', U'9', U'_', U'\n'})
        EXPECT_TRUE(MultiplayerInputFilter::AcceptOnlyNicknameCharacters(c)) << static_cast<int>(c);
    for (const char32_t c : {U'é', U'-', U' ', U'🐷', U'Ж', U'.', U'\t'})
        EXPECT_FALSE(MultiplayerInputFilter::AcceptOnlyNicknameCharacters(c)) << static_cast<int>(c);

    for (const char32_t c : {U'\n', U'a', U' ', U'-', U'é', U'Ж'})
        EXPECT_TRUE(MultiplayerInputFilter::AcceptOnlyDrawable(c)) << static_cast<int>(c);
    for (const char32_t c : {U'\t', U'\r', char32_t{0x7f}, char32_t{0x85}, U'豚'})
        EXPECT_FALSE(MultiplayerInputFilter::AcceptOnlyDrawable(c)) << static_cast<int>(c);
}

TEST(RaceMenuTextsTest, WaitsAndClocksRoundUpAndNeverGoBelowZero) {
    for (const auto& [seconds, text] : std::vector<std::pair<double, std::string>>{{-5, "00:00"},
                                                                                   {0, "00:00"},
                                                                                   {59.2, "01:00"},
                                                                                   {3599.9, "1:00:00"},
                                                                                   {3600, "1:00:00"},
                                                                                   {86399.5, "24:00:00"}})
        EXPECT_EQ(RaceMenuScreen::FormatWait(seconds), text) << seconds;
    EXPECT_EQ(RoundClock::Format(64.2f), "01:05");
    EXPECT_EQ(RoundClock::Format(-1), "00:00");

    RoomListing room{.Players = 2, .Capacity = 4, .Phase = RoomPhase::Playing, .RoundEndSeconds = 1062};
    EXPECT_EQ(MultiplayerRoomRowView::Status(room, 1000), "IN GAME 01:02");
    EXPECT_EQ(MultiplayerRoomRowView::Status(room, 1062), "IN GAME");
    // A room's end as its maker wrote it: a clock no round runs shows a day, the longest a round may last.
    room.RoundEndSeconds = std::numeric_limits<int64_t>::max();
    EXPECT_EQ(MultiplayerRoomRowView::Status(room, 1000), "IN GAME 1440:00");
    EXPECT_EQ(RoundClock::Format(std::numeric_limits<float>::infinity()), "1440:00");
    EXPECT_EQ(RoundClock::Format(std::numeric_limits<float>::quiet_NaN()), "00:00");
    room.Phase = RoomPhase::Waiting;
    EXPECT_EQ(MultiplayerRoomRowView::Status(room, 0), "WAITING");
    room.Players = 4;
    EXPECT_EQ(MultiplayerRoomRowView::Status(room, 0), "FULL");
}

/// The board's popup alone, over a booted game.
class RaceLeaderboardViewTest : public GameTest {
protected:
    Ref<Node> OpenBoard() {
        Boot();
        const auto board = Template::FromJson(ParseJson(R"({"name": "Test", "Canvas": {"order": 2000}, "children": [
            {"name": "Board", "use": "ui/popups/RaceLeaderboardPopup"}]})"));
        return Game().Services().Instantiate(board);
    }
};

// The header's claim button calls for a waiting reward: what it holds pulses, the button keeps its size.
TEST_F(RaceLeaderboardViewTest, AWaitingRewardPulsesWhatTheClaimButtonHoldsUntilItIsGone) {
    const Ref<Node> root = OpenBoard();
    RaceLeaderboardPopupView& view = *root->GetInChildren<RaceLeaderboardPopupView>();
    view.SetSeasonEnd(-1, true, false, 2);
    Game().Wait(0.3);
    const Node& button = *Game().Find("Header/Reward/Button").at(0);
    for (const char* held : {"Gift", "Label"})
        EXPECT_GT(button.Find(held)->LocalScale().x, 1.001f) << held;
    EXPECT_EQ(button.LocalScale().x, 1);
    view.SetSeasonEnd(-1, false, false, 2);
    Game().Wait(0.3);
    for (const char* held : {"Gift", "Label"})
        EXPECT_EQ(button.Find(held)->LocalScale().x, 1) << held;
}

// The board lays its rows out 145 high with 10 between them, binds only the rows near the viewport and keeps a focus
// inside the content: a short list starts at the top, and the last row of a long one sits at the viewport's bottom.
TEST_F(RaceLeaderboardViewTest, TheBoardBindsTheRowsNearItsViewportAndKeepsAFocusInsideTheList) {
    const Ref<Node> root = OpenBoard();
    RaceLeaderboardPopupView& view = *root->GetInChildren<RaceLeaderboardPopupView>();
    const UiRect& content = UiRect::Of(*root->FindDescendant("Content"));
    const float viewport = UiRect::Of(*root->FindDescendant("Scroll")).Height();
    ASSERT_GT(viewport, 5 * 155.0f) << "the board shows at least five rows";
    const auto entry = [](int i) { return RaceLeaderboardEntry{.Rank = i + 1, .Place = i + 1, .Nickname = "R"}; };
    const auto active = [&] {
        return std::ranges::count_if(content.GetNode().ChildList(),
                                     [](const auto& row) { return row->IsActiveSelf(); });
    };

    view.ShowList(3, 2, -1, entry, [](int) { return Sprite(); });
    Game().Wait(0.1);
    EXPECT_EQ(content.Height(), 3 * 155 - 10);
    EXPECT_EQ(content.AnchoredPosition().y, 0) << "a list shorter than the viewport does not scroll";
    EXPECT_EQ(active(), 3);

    view.ShowList(100, 99, -1, entry, [](int) { return Sprite(); });
    Game().Wait(0.1);
    EXPECT_EQ(content.Height(), 100 * 155 - 10);
    EXPECT_NEAR(content.AnchoredPosition().y, content.Height() - viewport, 0.01);
    EXPECT_EQ(view.ShownRange().second, 99);
    EXPECT_LE(active(), static_cast<long>(std::ceil(viewport / 155)) + 1 + 2 * 2);

    view.ShowList(100, 0, -1, entry, [](int) { return Sprite(); });
    Game().Wait(0.1);
    EXPECT_EQ(content.AnchoredPosition().y, 0);
    EXPECT_EQ(view.ShownRange().first, 0);
}

// The header's info button opens a bubble of what each range of places earns: a medal for the top three single
// places, "Top {0}" with the range's last place for the rest, the rows without rewards left out, a divider under
// every line but the last. The bubble opens where its anchor stands, a second tap does nothing while it is open, and
// the dismiss closes it after its 0.15 s.
TEST_F(RaceLeaderboardViewTest, TheSeasonInfoBubbleListsThePlacesRewardsWhereItsAnchorStands) {
    const Ref<Node> root = OpenBoard();
    RaceLeaderboardPopupView& view = *root->GetInChildren<RaceLeaderboardPopupView>();
    const auto row = [](int min, int max, bool rewarded) {
        SeasonRewardRow r{.PlaceMin = min, .PlaceMax = max};
        if (rewarded) r.Rewards.push_back(std::make_shared<CurrencyReward>(Currency::Coins, 100 * max));
        return r;
    };
    Node& info = *root->FindDescendant("Info");
    Node& bubble = *info.Find("Bubble");
    Node& anchor = *info.Find("BubbleAnchor");
    Button& button = *info.Find("Button")->Get<Button>();

    view.SetSeasonInfo(
        "Season 3 rewards", {}, [](const IReward&) { return Sprite(); }, [](const IReward&) { return std::string(); });
    EXPECT_FALSE(button.IsInteractable()) << "nothing to list";
    EXPECT_FALSE(info.Find("Button/Icon")->IsActiveSelf());

    view.SetSeasonInfo(
        "Season 3 rewards",
        {row(1, 1, true), row(2, 2, true), row(0, 0, false), row(3, 3, true), row(4, 10, true), row(11, 50, true),
         row(5, 5, true)},
        [](const IReward&) { return Sprite(); },
        [](const IReward& r) {
            return std::to_string(static_cast<int>(dynamic_cast<const CurrencyReward&>(r).Amount));
        });
    ASSERT_TRUE(button.IsInteractable());
    UiRect::Of(anchor).SetAnchoredPosition({-40, -30});
    ASSERT_TRUE(button.Click());
    Game().Wait(0.05);
    EXPECT_TRUE(bubble.IsActiveSelf());
    EXPECT_TRUE(info.Find("Dismiss")->IsActiveSelf());
    EXPECT_NEAR(Distance(bubble.Position(), anchor.Position()), 0, 0.01) << "the bubble stands where its anchor does";
    Game().Wait(1.5);
    EXPECT_EQ(bubble.Find("Title")->Get<Text>()->GetText(), "Season 3 rewards");
    std::vector<Node*> lines;
    for (const auto& line : bubble.Find("Lines")->ChildList())
        if (line->IsActiveSelf()) lines.push_back(line.get());
    ASSERT_EQ(lines.size(), 6u);
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool medal = i < 3;
        EXPECT_EQ(lines[i]->Find("Place/Medal")->IsActiveSelf(), medal) << i;
        EXPECT_EQ(lines[i]->Find("Place/Text")->IsActiveSelf(), !medal) << i;
        EXPECT_EQ(lines[i]->Find("Separator")->IsActiveSelf(), i + 1 < lines.size()) << i;
    }
    EXPECT_EQ(lines[3]->Find("Place/Text")->Get<Text>()->GetText(), "Top 10");
    EXPECT_EQ(lines[4]->Find("Place/Text")->Get<Text>()->GetText(), "Top 50");
    EXPECT_EQ(lines[5]->Find("Place/Text")->Get<Text>()->GetText(), "Top 5") << "three medals, and no fifth";
    EXPECT_EQ(lines[4]->Find("Items")->ChildList().at(0)->Find("Amount")->Get<Text>()->GetText(), "5000");
    EXPECT_NEAR(bubble.LocalScale().x, 1, 1e-4);
    EXPECT_NEAR(button.GetNode().LocalScale().x, 1, 1e-4) << "the button's punch has played out";

    UiRect::Of(anchor).SetAnchoredPosition({60, -10});
    ASSERT_TRUE(button.Click());
    EXPECT_GT(Distance(bubble.Position(), anchor.Position()), 1) << "an open bubble is not moved again";
    ASSERT_TRUE(info.Find("Dismiss")->Get<Button>()->Click());
    EXPECT_FALSE(info.Find("Dismiss")->IsActiveSelf());
    Game().Wait(0.1);
    EXPECT_TRUE(bubble.IsActiveSelf()) << "still closing";
    Game().Wait(0.2);
    EXPECT_FALSE(bubble.IsActiveSelf());
}

/// The game in its race menu, through the promo that an open feature shows once in an idle lobby.
class RaceMenusTest : public GameTest {
protected:
    void EnterRaceMenu() {
        options.remoteConfig["multiplayer"] = Json{{"unlock_level", 0}};
        LaunchAsReturningPlayer();
        Game().WaitFor("\"NEW: RACES!\"", 60);
        Get<MultiplayerService>().SetNickname("Oink");
        Get<MultiplayerService>().MarkNicknameChosen();
        Game().Wait(1.5);
        Game().Tap("Body/PlayButton");
        Game().WaitForState("RaceMenuState", 20);
        Game().WaitFor("\"QUICK RACE\"", 10);
        Game().Wait(1);
    }
};

// The racer's trophies show at most 99999, and they and the dollars are bare whole numbers.
TEST_F(RaceMenusTest, TheMenuWritesTrophiesAndDollarsAsBareNumbersAndCapsTheTrophies) {
    options.development = true; // for the server's profile tool
    EnterRaceMenu();
    const RaceFunctionResult set =
        Await(Get<RaceProfileService>().DevSetAsync(std::nullopt, 120000, std::nullopt, false, {}), 20);
    ASSERT_TRUE(set.Ok);
    Get<CurrencyService>().SetBalance(Currency::MpDollar, 12'345);
    Game().Wait(1);
    const auto shown = [this](const char* path) { return Game().Find(path).at(0)->Require<Text>().GetText(); };
    EXPECT_EQ(shown("Racer/Stats/Trophies/Label"), "99999");
    EXPECT_EQ(shown("Racer/Stats/Dollars/Label"), "12345");
}

// Tickets refill and are spent on the server, so the shop's counter asks again twice a second.
TEST_F(RaceMenusTest, TheRaceShopCountsTheTicketsOfNowAndFollowsAChange) {
    options.development = true; // for the server's ticket tool
    EnterRaceMenu();
    Game().Tap("ShopButton");
    Game().WaitFor("\"RACE SHOP\"", 10);
    Game().Wait(1);
    RaceProfileService& profile = Get<RaceProfileService>();
    const auto shown = [this] { return Game().Find("Body/Tickets/Label").at(0)->Get<Text>()->GetText(); };
    ASSERT_TRUE(profile.TicketsNow());
    const int before = *profile.TicketsNow();
    EXPECT_EQ(shown(), std::to_string(before));
    Await(profile.DevAddTicketsAsync(2, {}));
    const int tickets = *profile.TicketsNow();
    ASSERT_EQ(tickets, before + 2);
    Game().Wait(RaceTicketsDisplay::RefreshSeconds + 0.1);
    EXPECT_EQ(shown(), std::to_string(tickets));
}

// X is "not now": the promo closes and opens nothing, though the weekly league, open too, waits to ask for a nickname
// in the same lobby. That lobby goes to the promo; the next is the league's, and the promo comes no more.
TEST_F(RaceMenusTest, ClosingThePromoOpensNothingAndItIsNotOfferedAgain) {
    options.remoteConfig["multiplayer"] = Json{{"unlock_level", 0}};
    options.remoteConfig["feature_unlock"] =
        Json::parse(R"({"features": [{"feature": "WeeklyLeagues", "unlock_level": 0}]})");
    LaunchAsReturningPlayer();
    Game().WaitFor("\"NEW: RACES!\"", 60);
    ASSERT_FALSE(Get<MultiplayerService>().HasChosenNickname());
    Game().Wait(1.5);
    Game().Tap("CloseButton");
    Game().Wait(3);
    EXPECT_FALSE(Game().IsVisible("\"NEW: RACES!\""));
    EXPECT_FALSE(Game().IsVisible("\"YOUR RACER\"")) << "closing the promo asked for a nickname";
    EXPECT_EQ(Game().State(), "LobbyState");
    EXPECT_TRUE(Game().CanTap("StartButton"));

    Game().Restart();
    Game().WaitFor("\"YOUR RACER\"", 60);
    EXPECT_FALSE(Game().IsVisible("\"NEW: RACES!\"")) << "the promo came back";
    EXPECT_TRUE(Get<SaveController>().GameData().raceNewModePromoShown);
}

// The room browser belongs to the lobby as well as to the race menu's rooms button.
TEST_F(RaceMenusTest, TheRoomBrowserOpensInTheLobby) {
    options.remoteConfig["multiplayer"] = Json{{"unlock_level", 0}};
    LaunchAsReturningPlayer();
    Game().WaitFor("\"NEW: RACES!\"", 60);
    Game().Wait(1.5);
    Game().Tap("CloseButton");
    Game().Wait(1.5);
    ASSERT_EQ(Game().State(), "LobbyState");
    Get<MultiplayerPopups>().ShowBrowser();
    Game().WaitFor("\"ROOMS\"", 10);
    EXPECT_EQ(Game().State(), "LobbyState");
}

// Without a server the list says so, and the log keeps the failure's own words.
TEST_F(RaceMenusTest, TheRoomBrowserWithoutAServerSaysNoConnection) {
    options.remoteConfig["multiplayer"] = Json{{"unlock_level", 0}};
    options.serverUrl = "http://127.0.0.1:9";
    LaunchAsReturningPlayer();
    Game().WaitForState("LobbyState", 60);
    Game().Wait(1.5);
    Get<MultiplayerPopups>().ShowBrowser();
    Game().WaitFor("\"NO CONNECTION\"", 60);
    const std::vector<std::string> lines = GameLog().LinesWith("[MpBrowser] Listing rooms failed: ");
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.front().ends_with("Listing rooms failed: Could not reach the race server")) << lines.front();
    // The clock's servers are out of reach as well.
    GameLog().Count("[TimeService]");
    GameLog().Count("[NTP]");
}

TEST_F(RaceMenusTest, ARoomHasOnePopupThatClosesOnceAndQuestionsAnswerTheirDefaultWhenCancelled) {
    EnterRaceMenu();
    MultiplayerPopups& popups = Get<MultiplayerPopups>();
    Await(Get<MultiplayerRoomService>().CreateFriendsRoomAsync({}));
    popups.ShowRoom();
    popups.ShowRoom();
    Game().WaitFor("\"WAITING FOR FRIENDS\"", 10);
    // A close asked for while the popup still opens waits for the opening.
    const Task<> first = popups.CloseRoomAsync();
    const Task<> second = popups.CloseRoomAsync();
    Await(second);
    EXPECT_TRUE(first.IsDone()) << "the second close ends after the first";
    EXPECT_FALSE(popups.IsRoomOpen());
    Game().Wait(1);
    EXPECT_FALSE(Game().IsVisible("\"WAITING FOR FRIENDS\""));

    CancellationSource cancelled;
    cancelled.Cancel();
    EXPECT_FALSE(Await(popups.ConfirmAsync("Leave?", "LEAVE", "STAY", cancelled.Token())));
    EXPECT_FALSE(Game().IsVisible("\"STAY\""));
    CancellationSource later;
    const Task<std::optional<int>> choice = popups.AskChoiceAsync("PICK", "Which one?", "LEFT", "RIGHT", later.Token());
    Game().WaitFor("\"RIGHT\"", 10);
    later.Cancel();
    EXPECT_EQ(Await(choice), std::nullopt);
    const Task<std::optional<int>> answered = popups.AskChoiceAsync("PICK", "Which one?", "LEFT", "RIGHT", {});
    Game().WaitFor("\"RIGHT\"", 10);
    Game().Wait(1);
    Game().Tap("\"RIGHT\"");
    EXPECT_EQ(Await(answered), 1);
}

// The host waits alone: their seat first with the badge, the rest empty up to the room's size, the code to share, and
// START dimmed until someone joins. Back asks before leaving; STAY keeps the room, LEAVE goes back to the race menu.
TEST_F(RaceMenusTest, AFriendsRoomHostSeesTheirSeatTheCodeAndADimStartAndIsAskedBeforeLeaving) {
    EnterRaceMenu();
    MultiplayerRoomService& room = Get<MultiplayerRoomService>();
    MultiplayerPopups& popups = Get<MultiplayerPopups>();
    const std::string code = Await(room.CreateFriendsRoomAsync({}));
    popups.ShowRoom();
    Game().WaitFor("\"WAITING FOR FRIENDS\"", 10);
    Game().Wait(1);
    // Parts that are hidden are looked up under the popup's body, which the driver finds only while they show.
    Node& body = *Game().Find("Body/Seats").at(0)->Parent();
    const auto node = [&](std::string_view path) {
        const Ref<Node> found = body.Find(path);
        if (!found) throw std::runtime_error("no " + std::string(path));
        return found;
    };
    const auto text = [&](std::string_view path) { return node(path)->Get<Text>()->GetText(); };
    ASSERT_TRUE(room.Room);
    const int capacity = room.Room->Capacity;
    ASSERT_GE(capacity, 2);
    ASSERT_LE(capacity, 4) << "the template has four seats";
    EXPECT_EQ(text("Status"), "your host code : <color=#21FF00>" + code + "</color>");
    EXPECT_EQ(text("PlayersFound"), fmt::format("<color=#21FF00>1/{}</color> players in room", capacity));
    EXPECT_EQ(text("Seats/Seat0/Nickname"), "<noparse>Oink</noparse>");
    EXPECT_TRUE(node("Seats/Seat0/You")->IsActiveSelf());
    EXPECT_FALSE(node("Seats/Seat0/Empty")->IsActiveSelf());
    for (int i = 1; i < 4; ++i) {
        const std::string seat = fmt::format("Seats/Seat{}", i);
        EXPECT_EQ(node(seat)->IsActiveSelf(), i < capacity) << seat;
        if (i >= capacity) continue;
        EXPECT_EQ(text(seat + "/Nickname"), "empty") << seat;
        EXPECT_TRUE(node(seat + "/Empty")->IsActiveSelf()) << seat;
        EXPECT_FALSE(node(seat + "/You")->IsActiveSelf()) << seat;
    }
    EXPECT_FALSE(node("Opponents")->IsActiveSelf());
    ASSERT_TRUE(node("Start")->IsActiveSelf());
    EXPECT_FALSE(node("Start/StartButton")->Get<Button>()->Interactable()) << "START for a host alone";

    Game().Tap("CloseButton");
    Game().WaitFor("\"STAY\"", 10);
    EXPECT_TRUE(Game().IsVisible("\"You will be removed from the room.\nLeave?\""));
    Game().Wait(1);
    Game().Tap("\"STAY\"");
    Game().Wait(1.5);
    EXPECT_TRUE(popups.IsRoomOpen());
    EXPECT_TRUE(room.Room);

    Game().Tap("CloseButton");
    Game().WaitFor("\"LEAVE\"", 10);
    Game().Wait(1);
    Game().Tap("\"LEAVE\"");
    Game().WaitUntil([&] { return !popups.IsRoomOpen(); }, "the room popup to close", 10);
    EXPECT_FALSE(room.Room);
    Game().WaitFor("\"QUICK RACE\"", 10);
}

// A race popup plays its own animator: it springs open into "Open", and a close plays "Closed" before it goes.
TEST_F(RaceMenusTest, AQuestionOpensAndClosesOnItsOwnAnimatorWithTheDefaultAnswers) {
    EnterRaceMenu();
    const Task<bool> answer = Get<MultiplayerPopups>().ConfirmAsync("Leave?", "", "", {});
    Game().WaitFor("\"CANCEL\"", 10);
    const Ref<Node> popup = Game().Find("MultiplayerConfirmPopup").at(0);
    const Ref<Animator> animator = popup->Get<Animator>();
    ASSERT_TRUE(animator);
    Game().WaitUntil([&] { return animator->IsInState("Open") && animator->CurrentState().normalizedTime >= 1; },
                     "the popup open", MultiplayerPopupView::AnimationTimeoutSeconds);
    EXPECT_NEAR(Game().Find("MultiplayerConfirmPopup/Frame").at(0)->LocalScale().x, 1, 0.01f);
    EXPECT_TRUE(Game().IsVisible("\"OK\"")) << "a confirm without its texts says OK";
    EXPECT_TRUE(Game().IsVisible("\"ONLINE\"")) << "and keeps the template's title";
    Game().Tap("\"CANCEL\"");
    Game().WaitUntil([&] { return !animator || animator->IsInState("Closed"); }, "the popup closing", 2);
    EXPECT_FALSE(Await(answer));
}

// A race lost with the connection is told once the connection is back: nothing covers the blocking popup, and the
// last problem of the wait is the one shown.
TEST_F(RaceMenusTest, AProblemReportedWhileOfflineIsShownOnceTheConnectionIsBack) {
    EnterRaceMenu();
    MultiplayerPopups& popups = Get<MultiplayerPopups>();
    Game().SetNetwork(false);
    Game().WaitUntil([this] { return Game().IsVisible("\"No internet connection\""); }, "the blocking popup", 10);
    popups.ShowOnlineProblem("Could not start the race");
    popups.ShowOnlineProblem("Connection lost");
    Game().Wait(2);
    EXPECT_FALSE(Game().IsVisible("\"Connection lost\""));
    Game().SetNetwork(true);
    Await(Get<OfflineBlocker>().WaitUntilOnlineAsync(), 10);
    Game().WaitFor("\"Connection lost\"", 5);
    EXPECT_FALSE(Game().IsVisible("\"No internet connection\""));
    EXPECT_FALSE(Game().IsVisible("\"Could not start the race\""));
    Game().Wait(1);
    Game().Tap("\"OK\"");
    Game().Wait(1);
    EXPECT_FALSE(Game().IsVisible("\"Connection lost\""));
}

// The disk refuses a ticket bought for rubies: the player sees one popup, the disk's, and keeps the rubies.
TEST_F(RaceMenusTest, ATicketPurchaseThatAFullDiskRefusesShowsTheDisksMessageAlone) {
    options.development = true; // to take the tickets away
    EnterRaceMenu();
    ASSERT_TRUE(Await(Get<RaceProfileService>().DevSetAsync(0, std::nullopt, std::nullopt, false, {})).Ok);
    Get<CurrencyService>().SetBalance(Currency::Rubies, 100);
    Game().Tap("\"QUICK RACE\"");
    Game().WaitFor("\"OUT OF TICKETS\"", 20);
    Game().Wait(1.5);
    {
        const FullDisk full(Game().DataDir());
        Game().Tap("RubiesSlot/BuyButton");
        Game().WaitFor("\"Ok\"", 10);
    }
    EXPECT_GE(GameLog().Count("Progress was not saved"), 1);
    GameLog().Count("File too large");
    Game().Wait(2);
    EXPECT_FALSE(Game().IsVisible("\"Connection error\""));
    EXPECT_EQ(Game().Find("\"Ok\"").size(), 1u);
    Game().Tap("\"Ok\"");
    Game().Wait(1);
    EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Rubies), 100);
    EXPECT_TRUE(Game().CanTap("\"QUICK RACE\"")) << "the menu takes taps again";
}

// The video's tickets, for a Skipit or a video, are queued in the write that starts the video's cooldown: a kill
// just after it, with the request lost, leaves the purchase for the next start to send.
TEST_F(RaceMenusTest, AnOutOfTicketsVideoQueuesItsTicketsInTheWriteOfItsEnd) {
    for (const bool skipit : {true, false}) {
        SCOPED_TRACE(skipit ? "a Skipit" : "a video");
        options.development = true; // to take the tickets away
        EnterRaceMenu();
        RaceProfileService& profile = Get<RaceProfileService>();
        ASSERT_TRUE(Await(profile.DevSetAsync(0, std::nullopt, std::nullopt, false, {})).Ok);
        const int amount = std::max(1, profile.Tickets().RvAmount);
        Get<CurrencyService>().SetBalance(Currency::Skipits, skipit ? 1 : 0);
        Game().Tap("\"QUICK RACE\"");
        Game().WaitFor("\"OUT OF TICKETS\"", 20);
        Game().Wait(1.5);
        int writes = 0;
        Preferences::SetWriteGate([&] { return profile.RvTicketCooldownLeft() <= 0 || writes++ < 1; });
        Game().Tap("VideoSlot/RvButton");
        if (!skipit) {
            Game().WaitFor("\"Reward earned!\"");
            Game().Tap("CloseAd");
        }
        Game().SetNetwork(false);
        Game().Wait(1);
        Game().KillAndRestart(); // a kill writes nothing on its way out
        Preferences::SetWriteGate({});
        Game().SetNetwork(true);
        Game().WaitForBoot();
        RaceProfileService& restarted = Get<RaceProfileService>();
        EXPECT_EQ(Get<CurrencyService>().GetBalance(Currency::Skipits), 0);
        Game().WaitUntil([&] { return !restarted.HasPending(); }, "the queued purchase to be sent", 30);
        ASSERT_TRUE(Await(restarted.RefreshAsync({})).Ok);
        EXPECT_EQ(restarted.TicketsNow(), amount);
        EXPECT_GT(restarted.RvTicketCooldownLeft(), 0);
    }
}

TEST_F(RaceMenusTest, TheCreateRoomPopupKeepsItsLimitsAndAsksForAPasswordOfFourToSixteen) {
    EnterRaceMenu();
    const Task<std::optional<CreateRoomRequest>> request =
        Get<MultiplayerPopups>().AskCreateRoomAsync("Abcdefghijklmnopqrst", {});
    Game().WaitFor("\"NEW ROOM\"", 10);
    Game().Wait(1.5);
    EXPECT_TRUE(Game().IsVisible("\"Abcdefghijklmnop's room\"")) << "the nickname is cut to 16 before the suffix";
    for (int tap = 0; tap < 3; ++tap)
        Game().Tap("Size/Minus");
    EXPECT_TRUE(Game().IsVisible("\"2 PLAYERS\""));
    for (int tap = 0; tap < 9; ++tap)
        Game().Tap("Size/Plus");
    EXPECT_TRUE(Game().IsVisible("\"10 PLAYERS\""));
    Game().Tap("City/Previous");
    const int cities = std::min(MultiplayerSettings::LocationCount(), Get<LevelsDatabase>().LevelCount());
    EXPECT_TRUE(Game().IsVisible(fmt::format("\"{}\"", MultiplayerSettings::LocationName(cities - 1))));
    Game().Tap("PrivateButton");
    Game().Tap("PasswordRow/Input");
    Game().Type(" abc");
    Game().Tap("CreateButton");
    EXPECT_TRUE(Game().IsVisible("\"PASSWORD: 4-16 CHARACTERS\""));
    Game().Tap("PasswordRow/Input");
    Game().Type("d ");
    Game().Tap("CreateButton");
    const std::optional<CreateRoomRequest> created = Await(request);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->Capacity, 10);
    EXPECT_EQ(created->City, cities - 1);
    EXPECT_EQ(created->Password, "abcd") << "typed with blanks around";
}

// The promo, the friends' choice and the room code: each frame ends a margin under its last button, with no empty
// band.
TEST_F(RaceMenusTest, ThePromoFriendsAndCodeFramesEndUnderTheirLastButton) {
    const auto box = [this](std::string_view path) {
        const auto corners = UiRect::Of(*Game().Find(path).at(0)).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    const auto check = [&](std::string_view frame, std::string_view last) {
        Game().Wait(1.5);
        const Rect outer = box(frame);
        const Rect button = box(last);
        EXPECT_GT(button.y, outer.y) << last << " is inside the frame";
        // In the frame's own units: the frame's bottom padding and the body's, 70 in all.
        const float under = (button.y - outer.y) * UiRect::Of(*Game().Find(frame).at(0)).Height() / outer.height;
        EXPECT_LT(under, 75) << "under " << last << ", no more than a margin";
        const Rect ribbon = box(std::string(frame) + "/Title");
        EXPECT_LT(std::abs(ribbon.y + ribbon.height / 2 - outer.YMax()), ribbon.height) << "the ribbon sits on the top";
    };
    options.remoteConfig["multiplayer"] = Json{{"unlock_level", 0}};
    LaunchAsReturningPlayer();
    Game().WaitFor("\"NEW: RACES!\"", 60);
    check("PlayNewModeRacePopup/Frame", "Body/PlayButton");
    Get<MultiplayerService>().SetNickname("Oink");
    Get<MultiplayerService>().MarkNicknameChosen();
    Game().Tap("Body/PlayButton");
    Game().WaitFor("\"PLAY WITH FRIENDS\"", 20);
    Game().Wait(1);
    Game().Tap("\"PLAY WITH FRIENDS\"");
    Game().WaitFor("\"JOIN BY CODE\"", 10);
    check("PlayWithFriendsPopup/Frame", "Body/JoinButton");
    Game().Tap("Body/JoinButton");
    Game().WaitFor("\"ROOM CODE\"", 10);
    check("EnterCodePopup/Frame", "Keypad/JoinButton");
}

// The password of a listed room: the frame ends a margin under JOIN, and grows for the error line.
TEST_F(RaceMenusTest, ThePasswordFrameHoldsItsPartsAndGrowsForTheError) {
    EnterRaceMenu();
    const Task<std::optional<std::string>> password =
        Get<MultiplayerPopups>().AskPasswordAsync(RoomListing{.RoomId = "r1", .Name = "Pig Pen", .Capacity = 4}, {});
    Game().WaitFor("\"PASSWORD\"", 10);
    Game().Wait(1.5);
    const auto box = [this](std::string_view path) {
        const auto corners = UiRect::Of(*Game().Find(path).at(0)).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    const auto under = [&] {
        const Rect frame = box("MultiplayerPasswordPopup/Frame");
        const Rect join = box("Body/JoinButton");
        EXPECT_GT(join.y, frame.y) << "JOIN is inside the frame";
        return (join.y - frame.y) * UiRect::Of(*Game().Find("MultiplayerPasswordPopup/Frame").at(0)).Height() /
               frame.height;
    };
    EXPECT_LT(under(), 75) << "without the error, no more than a margin under JOIN";
    const float height = box("MultiplayerPasswordPopup/Frame").height;
    Game().Tap("Body/JoinButton");
    Game().Wait(0.5);
    EXPECT_TRUE(Game().IsVisible("Body/Error"));
    EXPECT_GT(box("Body/Error").y, box("Body/JoinButton").YMax()) << "the error line is over the button";
    EXPECT_LT(under(), 75) << "with the error";
    EXPECT_GT(box("MultiplayerPasswordPopup/Frame").height, height) << "the frame grew for the line";
    Game().Tap("CloseButton");
    EXPECT_FALSE(Await(password));
}

// The frame is as tall as its parts, with the password row and its error line or without them.
TEST_F(RaceMenusTest, TheCreateRoomFrameHoldsItsPartsWithoutAnEmptyBand) {
    EnterRaceMenu();
    const Task<std::optional<CreateRoomRequest>> request = Get<MultiplayerPopups>().AskCreateRoomAsync("Ann", {});
    Game().WaitFor("\"NEW ROOM\"", 10);
    Game().Wait(1.5);
    const auto box = [this](std::string_view path) {
        const auto corners = UiRect::Of(*Game().Find(path).at(0)).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    const auto check = [&](std::string_view when) {
        const Rect frame = box("MultiplayerCreateRoomPopup/Frame");
        const Rect create = box("Body/CreateButton");
        EXPECT_GT(create.y, frame.y) << when << ": the button is inside the frame";
        EXPECT_LT(create.y - frame.y, create.height) << when << ": under the button, no more than a margin";
    };
    check("open room");
    Game().Tap("PrivateButton");
    Game().Tap("CreateButton");
    EXPECT_TRUE(Game().IsVisible("\"PASSWORD: 4-16 CHARACTERS\""));
    Game().Wait(0.5);
    EXPECT_GT(box("Body/Error").y, box("Body/CreateButton").YMax()) << "the error line is over the button";
    check("private room with its error");
    Game().Tap("CloseButton");
    EXPECT_FALSE(Await(request));
}

TEST_F(RaceMenusTest, TheBrowserTellsWhichVersionTheHostPlays) {
    Tools::Driver host({.seed = 2,
                        .remoteConfig = Json{{"multiplayer", {{"unlock_level", 0}}}},
                        .tutorials = false,
                        .servicesOnly = true});
    host.WaitForBoot();
    MultiplayerRoomService& hostRooms = host.Get<MultiplayerRoomService>();
    hostRooms.AppVersion = "99.0";
    const Task<> created = hostRooms.CreateRoomAsync("Pen", 4, 0, {}, {});
    host.WaitUntil([&] { return created.IsDone(); }, "the room", 30);
    created.Result();

    options.serverUrl = host.EmbeddedServer().Url();
    EnterRaceMenu();
    Get<MultiplayerPopups>().ShowBrowser();
    Game().WaitFor("\"Pen\"", 30);
    Game().Wait(1.5);
    Game().Tap("RoomRow/JoinButton");
    Game().WaitFor("\"THE HOST USES A DIFFERENT APP VERSION: 99.0\nPLEASE UPDATE THE APP.\"", 30);
    EXPECT_EQ(Get<MultiplayerRoomService>().State, RoomServiceState::Idle);
}

} // namespace
} // namespace Vostrelin
