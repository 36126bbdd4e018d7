/*
 * Takes a race's standings through the results state to the player's choice, checking the texts,
 * the reveal's timing and the podium's layout. Plain tests call the screen's static helpers. The
 * fixture hands the standings to the state, takes the choice task and then enters the state, in
 * that order, because another Setup ends a pending choice as an exit. Layout is read after the
 * reveal has had its time, and a test that shows results repeatedly returns to the lobby in
 * between.
 */
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/race/match/Standing.h"
#include "game/race/ui/RaceResultScreen.h"
#include "game/states/RaceResultState.h"
#include "game/ui/screens/ScreenService.h"
#include "game/ui/states/GameStateMachine.h"
#include "tests/support/GameTest.h"

#include <set>
#include <tuple>

namespace Vostrelin {
namespace {

TEST(RaceResultTextsTest, PlacesTakeTheirOrdinalAndResultsShowATimeOrTheWholeDistance) {
    for (const auto& [place, text] :
         std::vector<std::pair<int, std::string>>{{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {10, "10th"}})
        EXPECT_EQ(RaceResultScreen::Ordinal(place), text);
    // 65.125 and 65.375 are exact in binary, so both are true ties: 6512.5 hundredths goes to the
    // even 6512, and 6537.5 to the even 6538.
    EXPECT_EQ(RaceResultScreen::ResultText(65.125f, 0), "1:05.12") << "hundredths round half to even";
    EXPECT_EQ(RaceResultScreen::ResultText(65.375f, 0), "1:05.38");
    // Negative seconds are held at zero, so no minus sign can appear.
    EXPECT_EQ(RaceResultScreen::ResultText(-2.0f, 0), "0:00.00");
}

TEST(RaceResultTextsTest, TheRevealWalksFromTheLastPlaceUpWithPausesBeforeThePodiumAndTheWinner) {
    const RaceResultScreen::RevealPlan plan = RaceResultScreen::PlanReveal({1, 2, 3, 4}, 2);
    // The first slot opens at 0.25 and the gaps then grow: 0.45 to third place, 0.55 to second,
    // and 0.70 to the winner, which is 0.55 with a further pause of 0.15.
    const std::vector<std::pair<int, float>> slots = {{4, 0.25f}, {3, 0.70f}, {2, 1.25f}, {1, 1.95f}};
    ASSERT_EQ(plan.Slots.size(), slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(plan.Slots[i].first, slots[i].first);
        EXPECT_NEAR(plan.Slots[i].second, slots[i].second, 1e-5f) << "place " << slots[i].first;
    }
    // The title goes with the player's own slot: second place opens at 1.25 and the title follows
    // 0.3 later. The buttons wait for the winner instead, 1.95 + 0.55 + 0.15 = 2.65, and the exit
    // comes 0.08 after that.
    EXPECT_NEAR(plan.Title, 1.55f, 1e-5f);
    EXPECT_NEAR(plan.PlayAgain, 2.65f, 1e-5f);
    EXPECT_NEAR(plan.Exit, 2.73f, 1e-5f);

    // A player without a place gets the title after the winner; an empty screen still titles and offers the buttons.
    const RaceResultScreen::RevealPlan absent = RaceResultScreen::PlanReveal({2, 1}, 0);
    // Second place opens at 0.25 and the winner at 0.95, so the title comes at 1.50, when the
    // winner's 0.55 is over.
    EXPECT_NEAR(absent.Title, 0.25f + 0.55f + 0.15f + 0.55f, 1e-5f);
    EXPECT_NEAR(absent.PlayAgain, absent.Title + 0.3f + 0.15f, 1e-5f);
    const RaceResultScreen::RevealPlan empty = RaceResultScreen::PlanReveal({}, 0);
    EXPECT_NEAR(empty.Title, 0.25f, 1e-5f);
    // With no slots the buttons wait for the title alone: 0.25 + 0.3 + 0.15 = 0.7.
    EXPECT_NEAR(empty.PlayAgain, 0.7f, 1e-5f);
}

// Without seconds the racer has not finished: the time is 0 and the progress is used as given.
// With seconds the progress becomes 1 whatever was passed. The place is stored unchanged, 0
// meaning that there is none.
Standing Racer(std::string id, std::string nickname, int place, std::optional<float> seconds, float progress) {
    return {.Id = std::move(id),
            .Nickname = std::move(nickname),
            .Finished = seconds.has_value(),
            .FinishSeconds = seconds.value_or(0),
            .Progress = seconds ? 1 : progress,
            .Place = place};
}

/// The results of a four-racer race over the lobby, entered as the match enters them.
class RaceResultTest : public GameTest {
protected:
    // The choice task is taken after Setup and before the state is entered, so it is waiting when
    // a button is tapped. The track is 5800 long, which turns a progress of 0.5 into 2900. With
    // four places the exit button starts to appear at 2.73 seconds, so the wait of 3 goes past it.
    void ShowResults(std::vector<Standing> standings, bool quickRace) {
        RaceResultState& state = Get<RaceResultState>();
        state.Setup(std::move(standings), "me", quickRace, 5800);
        _choice.emplace(state.ChoiceAsync());
        Get<GameStateMachine>().ChangeStateAsync<RaceResultState>().Forget();
        Game().WaitForState("RaceResultState", 20);
        Game().Wait(3);
    }

    // The player is third in the list but has place 0, so its position has to stand in. One
    // nickname carries markup, and the last racer has left the race.
    static std::vector<Standing> FourRacers() {
        std::vector<Standing> standings = {
            Racer("a", "Ace", 1, 61.25f, 1), Racer("b", "<color=red>Bo</color>", 2, 70.5f, 1),
            Racer("me", "Oink", 0, std::nullopt, 0.5f), Racer("c", "Cy", 4, std::nullopt, 0.25f)};
        standings[3].Left = true;
        return standings;
    }

    // The choice of the latest ShowResults, empty until that is called. A copy of the task sees
    // the same outcome.
    std::optional<Task<RaceResultChoice>> _choice;
};

// A racer who did not finish shows the bare whole distance, rounded down, with no groups of digits.
TEST_F(RaceResultTest, ADistanceShowsAsTheBareWholeNumber) {
    Boot();
    const std::string unit = " " + MeasurementUnits::DistanceShort();
    EXPECT_EQ(RaceResultScreen::ResultText(std::nullopt, 1269.9f), "1269" + unit);
    // Seven digits would bring out a separator if there were one, and a whole number below 2 to
    // the 24th is exact in a float.
    EXPECT_EQ(RaceResultScreen::ResultText(std::nullopt, 1234567), "1234567" + unit);
    EXPECT_EQ(RaceResultScreen::ResultText(std::nullopt, -5), "0" + unit);
}

TEST_F(RaceResultTest, AQuickRacePaysThePodiumAndMarksThePlayerByPositionWhenItHasNoPlace) {
    BootToLobby();
    ShowResults(FourRacers(), true);
    // A query in quotes looks for a shown text, one without them for a node's path.
    EXPECT_TRUE(Game().IsVisible("\"3rd place!\"")) << "the list position stands for a missing place";
    EXPECT_TRUE(Game().IsVisible("Podium/Third/Portrait/You"));
    EXPECT_FALSE(Game().IsVisible("Podium/First/Portrait/You"));
    EXPECT_TRUE(Game().IsVisible("\"1:01.25\""));
    EXPECT_TRUE(Game().IsVisible("\"<color=red>Bo</color>\"")) << "a nickname's markup shows as typed";
    EXPECT_TRUE(Game().IsVisible(fmt::format("\"2900 {}\"", MeasurementUnits::DistanceShort())))
        << "half of the track, on the podium";
    // The fourth racer's 0.25 of 5800, shown in the rows below the podium.
    EXPECT_TRUE(Game().IsVisible(fmt::format("\"1450 {}\"", MeasurementUnits::DistanceShort())));
    // The third place of a four-racer race pays one trophy and one dollar; the player without a place gets nothing.
    EXPECT_TRUE(Game().IsVisible("Podium/First/Step/Cups/Cup3"));
    EXPECT_FALSE(Game().IsVisible("Podium/Third/Step/Cups"));
    EXPECT_FALSE(Game().IsVisible("Podium/Third/Step/Prize/Icon"));
    // Rows are numbered by position in the list, and four racers end at Row4.
    EXPECT_FALSE(Game().IsVisible("Rows/Row5"));
    const auto height = [&](std::string_view path) {
        return UiRect::Of(*Game().Find(path).front()).AnchoredPosition().y;
    };
    EXPECT_NE(height("Podium/First/Step/Time"), height("Podium/First/Step/Prize"))
        << "with a prize the time keeps its row";
    EXPECT_TRUE(Game().IsVisible("\"PLAY AGAIN\""));
    EXPECT_FALSE(_choice->IsDone());
    Game().Tap("PlayAgainButton");
    ASSERT_TRUE(_choice->IsDone());
    EXPECT_EQ(_choice->Result(), RaceResultChoice::PlayAgain);
    // This tap comes after the choice is made, and must not change a result that has perhaps been
    // read.
    Game().Tap("ExitButton");
    EXPECT_EQ(_choice->Result(), RaceResultChoice::PlayAgain) << "a choice once made stays";
}

// The player's badge sits on the portrait's lower corner, clear of the nickname under it on every step of the podium.
TEST_F(RaceResultTest, ThePlayersBadgeLeavesTheNicknameUnderItClear) {
    BootToLobby();
    ShowResults({Racer("a", "Ace", 1, 61.25f, 1), Racer("b", "Player_9627_Oink", 2, 70.5f, 1),
                 Racer("me", "Player_4158_Oink", 3, 75.5f, 1)},
                true);
    // Corner 0 is the lower left and corner 2 the upper right. World space makes nodes with
    // different parents comparable.
    const auto box = [this](std::string_view path) {
        const auto corners = UiRect::Of(*Game().Find(path).at(0)).WorldCorners();
        return Rect::FromMinMax(corners[0], corners[2]);
    };
    for (const char* place : {"First", "Second", "Third"}) {
        SCOPED_TRACE(place);
        // The screen marks only the player's step; the others are marked here to hold the same.
        Game().Find(fmt::format("Podium/{}/Portrait", place)).at(0)->Find("You")->SetActive(true);
        // Gives the badge just switched on time to be laid out before its corners are read.
        Game().Wait(0.1);
        const Rect badge = box(fmt::format("Podium/{}/Portrait/You", place));
        const Rect nickname = box(fmt::format("Podium/{}/Nickname", place));
        // World y grows upwards, so the badge's y is its lower edge and YMax is the nickname's
        // upper one.
        EXPECT_GE(badge.y, nickname.YMax()) << "the badge's foot is over the nickname's top";
    }
}

// The race board showed each racer's time as it stood; the podium rises with those same times, never with a figure
// on its way to them, so a glance while the steps come up reads what the board read.
TEST_F(RaceResultTest, ThePodiumShowsEachResultAsItStandsWhileItRises) {
    BootToLobby();
    // Repeats the steps of ShowResults without its wait of 3 seconds, which would pass over the
    // rise watched here.
    RaceResultState& state = Get<RaceResultState>();
    state.Setup(FourRacers(), "me", true, 5800);
    _choice.emplace(state.ChoiceAsync());
    Get<GameStateMachine>().ChangeStateAsync<RaceResultState>().Forget();
    Game().WaitForState("RaceResultState", 20);
    const std::string unit = " " + MeasurementUnits::DistanceShort();
    // The podium's three results: 61.25 and 70.5 seconds, and half of 5800. The fourth racer's
    // 1450 belongs to the rows and would be wrong here.
    const std::set<std::string> results = {"1:01.25", "1:10.50", "2900" + unit};
    std::set<std::string> seen;
    // 80 looks at steps of 0.04 cover 3.2 seconds, past the 2.73 at which a four-place reveal
    // brings in its last button.
    for (int frame = 0; frame < 80; ++frame) {
        for (const char* place : {"First", "Second", "Third"}) {
            const std::string path = fmt::format("Podium/{}/Step/Time", place);
            if (!Game().IsVisible(path)) continue;
            const std::string shown = Game().Find(path).front()->Require<Text>().GetText();
            // A step can be visible while its text is still empty, and that is no figure to judge.
            if (!shown.empty()) seen.insert(shown);
        }
        Game().Wait(0.04);
    }
    for (const std::string& shown : seen)
        EXPECT_TRUE(results.contains(shown)) << shown << " showed on the podium";
    // The loop above rules out foreign figures; equality also demands that all three were seen, so
    // a podium that stayed hidden would fail.
    EXPECT_EQ(seen, results);
}

TEST_F(RaceResultTest, AFriendsRaceShowsTimesOnlyAndAPendingChoiceEndsAsAnExit) {
    BootToLobby();
    ShowResults(FourRacers(), false);
    EXPECT_FALSE(Game().IsVisible("Podium/First/Step/Prize/Icon"));
    EXPECT_FALSE(Game().IsVisible("Podium/First/Step/Cups"));
    EXPECT_FALSE(Game().IsVisible("PlayAgainButton/Tickets"));
    // Screen space is used because the label and its button have different parents, so their
    // anchored positions cannot be compared.
    const auto centre = [&](std::string_view path) { return UiRect::Of(*Game().Find(path).front()).ScreenCenter().x; };
    EXPECT_NEAR(centre("PlayAgainButton/Label"), centre("PlayAgainButton"), 1)
        << "without the tickets' badge the label stands in the middle of its button";
    EXPECT_TRUE(Game().IsVisible("\"1:01.25\""));
    const auto height = [&](std::string_view path) {
        return UiRect::Of(*Game().Find(path).front()).AnchoredPosition().y;
    };
    EXPECT_FLOAT_EQ(height("Podium/First/Step/Time"), height("Podium/First/Step/Prize"))
        << "without a prize the time takes the dollars' row";

    // Setting up a new round while a choice is pending ends the old one as an exit, so its awaiter
    // is not left waiting. The copied task shows that outcome.
    const Task<RaceResultChoice> first = *_choice;
    Get<RaceResultState>().Setup({}, "me", false, 5800);
    ASSERT_TRUE(first.IsDone());
    EXPECT_EQ(first.Result(), RaceResultChoice::Exit);
    // The other way out: the state is left for the lobby with no button tapped.
    const Task<RaceResultChoice> second = Get<RaceResultState>().ChoiceAsync();
    Get<GameStateMachine>().ChangeStateAsync<LobbyState>().Forget();
    Game().WaitForState("LobbyState", 20);
    ASSERT_TRUE(second.IsDone());
    EXPECT_EQ(second.Result(), RaceResultChoice::Exit);
}

// Escape on the results is their exit button: it waits for the podium to be in, and then leaves once.
TEST_F(RaceResultTest, EscapeTakesTheExitOnceThePodiumIsIn) {
    BootToLobby();
    ShowResults(FourRacers(), true);
    // ShowResults waits a fixed time, while IsShown is the screen's own word that the reveal is
    // over, and Escape depends on that.
    Game().WaitUntil([&] { return Get<ScreenService>().TryGetCurrentScreen<RaceResultScreen>()->IsShown(); },
                     "the podium to be in");
    Input::SendKey(Key::Escape, true);
    // Keeps the key down for a moment, so that the press and the release are not handled together.
    Game().Wait(1.0 / 30);
    Input::SendKey(Key::Escape, false);
    EXPECT_EQ(Await(*_choice), RaceResultChoice::Exit);
    // A single line in the log shows that the press and the release made one exit between them.
    EXPECT_EQ(GameLog().Count("[ScreenService] Back leaves"), 1);
}

TEST_F(RaceResultTest, ThePodiumStandsInTheMiddleWhateverTheNumberOfRacersOnIt) {
    BootToLobby();
    // An anchored x of 0 is the podium's middle, so two steps are centred when their positions
    // cancel out.
    const auto x = [&](std::string_view path) { return UiRect::Of(*Game().Find(path).front()).AnchoredPosition().x; };
    ShowResults({Racer("a", "Ace", 1, 61.25f, 1), Racer("me", "Oink", 2, 70.5f, 1)}, false);
    EXPECT_FALSE(Game().IsVisible("Podium/Third"));
    EXPECT_FLOAT_EQ(x("Podium/First") + x("Podium/Second"), 0) << "two steps, one each side of the middle";
    EXPECT_LT(x("Podium/Second"), x("Podium/First")) << "second place still on the winner's left";

    // Returns to the lobby first, so that the results state is entered anew and lays its podium
    // out for the new standings.
    Get<GameStateMachine>().ChangeStateAsync<LobbyState>().Forget();
    Game().WaitForState("LobbyState", 20);
    ShowResults(FourRacers(), false);
    EXPECT_FLOAT_EQ(x("Podium/First"), 0) << "a full podium keeps its layout";
    EXPECT_FLOAT_EQ(x("Podium/Second") + x("Podium/Third"), 0);
}

// 1 311 and 1 300 ft of a 5 800 ft track are both 22 per cent: the two racers share second place, so the title, the
// two steps they stand on and the row after them read one rule, the next place being skipped. A shared place is in
// that place's colours wherever it stands: a second gold step for a shared win, an orange badge for a row that is
// third.
TEST_F(RaceResultTest, RacersWhoShareAPlaceStandOnItsNumberInItsColoursAndTheTitleSaysTheSame) {
    struct Case {
        std::vector<StandingInput> Inputs;
        std::string Title;
        // The badge follows the position in the list and not the place, so a shared second place
        // can carry it on Podium/Third.
        std::string You;
        std::vector<std::tuple<std::string, std::string, std::string>> Plates; // plate, its number, its style
    };
    // 1311 / 5800 is 22.60 per cent and 1300 / 5800 is 22.41; dropping the fraction makes both 22,
    // where rounding to the nearest would part them. Di has left, so 0.3 still ranks behind Cy's
    // 0.1. In the second case equal times make the ties, and the places run 1, 1, 3, 3, 5.
    const std::vector<Case> cases = {
        {{{.Id = "a", .Nickname = "Ace", .Finished = true, .FinishSeconds = 61.25f},
          {.Id = "b", .Nickname = "Bo", .Progress = 1311.0f / 5800},
          {.Id = "me", .Nickname = "Oink", .Progress = 1300.0f / 5800},
          {.Id = "c", .Nickname = "Cy", .Progress = 0.1f},
          {.Id = "d", .Nickname = "Di", .Progress = 0.3f, .Left = true}},
         "\"2nd place!\"",
         "Podium/Third/Portrait/You",
         {{"Podium/First/Step", "1", "yellow"},
          {"Podium/Second/Step", "2", "white"},
          {"Podium/Third/Step", "2", "white"},
          {"Rows/Row4/Rank", "4", "purple"},
          {"Rows/Row5/Rank", "5", "purple"}}},
        {{{.Id = "a", .Nickname = "Ace", .Finished = true, .FinishSeconds = 61.25f},
          {.Id = "b", .Nickname = "Bo", .Finished = true, .FinishSeconds = 61.25f},
          {.Id = "c", .Nickname = "Cy", .Finished = true, .FinishSeconds = 75},
          {.Id = "me", .Nickname = "Oink", .Finished = true, .FinishSeconds = 75},
          {.Id = "d", .Nickname = "Di", .Progress = 0.3f}},
         "\"3rd place!\"",
         "Rows/Row4/You",
         {{"Podium/First/Step", "1", "yellow"},
          {"Podium/Second/Step", "1", "yellow"},
          {"Podium/Third/Step", "3", "orange"},
          {"Rows/Row4/Rank", "3", "orange"},
          {"Rows/Row5/Rank", "5", "purple"}}},
    };
    BootToLobby();
    for (const Case& c : cases) {
        // Places come from the real ranking here, unlike the hand-made standings of the other
        // tests, so ranking and screen are checked together.
        ShowResults(MultiplayerStandings::Rank(c.Inputs), true);
        EXPECT_TRUE(Game().IsVisible(c.Title)) << c.Title;
        EXPECT_TRUE(Game().IsVisible(c.You)) << c.You;
        for (const auto& [plate, place, style] : c.Plates) {
            const Node& node = *Game().Find(plate).at(0);
            // A podium step holds its number in a child named Place and a row's badge in one named
            // Label, so whichever is there is read.
            const Ref<Node> number = node.Find("Place") ? node.Find("Place") : node.Find("Label");
            EXPECT_EQ(number->Require<Text>().GetText(), place) << plate;
            EXPECT_EQ(node.Require<Image>().Style(), style) << plate;
        }
        // The next case has to enter the results state afresh.
        Get<GameStateMachine>().ChangeStateAsync<LobbyState>().Forget();
        Game().WaitForState("LobbyState", 20);
    }
}

} // namespace
} // namespace Vostrelin
