/*
 * Checks the race HUD in two ways: text, angle and placement helpers are called directly with
 * worked numbers, while the HUD, the bar markers and the race screen are spawned and run through
 * simulated time. RaceBarMarkerTest ticks a marker by hand on a spawned bar. RacePlayScreenTest
 * boots to the lobby, lays the screen just over the screen layer and adds four racers before a
 * test goes on. Checks of animations are a call, a wait and a look at the nodes, so the waits have
 * to land inside or after the animation they examine.
 */
#include "game/race/ui/RacePlayScreen.h"

#include "engine/render/Rendering.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/race/ui/MultiplayerHud.h"
#include "game/race/ui/RaceBarMarker.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/screens/ScreenRegistry.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

using Row = RacePlayScreen::LeaderboardRow;

// A part of a second still to run counts as a whole one, so 61.5 becomes 62 and reads 1:02, and a
// negative time is held at 0:00.
TEST(RacePlayTextsTest, TheTimerRoundsUpTheNeedleSweepsAndTheLeaderboardMarksThePlayer) {
    for (const auto& [seconds, text] : std::vector<std::pair<float, std::string>>{
             {0.2f, "0:01"}, {-3, "0:00"}, {61.5f, "1:02"}, {30.5f, "0:31"}, {600, "10:00"}})
        EXPECT_EQ(RacePlayScreen::TimerText(seconds), text) << seconds;
    // The needle goes from 135 degrees at rest to -75 at the maximum, a sweep of 210: 100 of 200
    // is half of it, 135 - 105 = 30. A speed above the maximum is held at the end of the dial, and
    // a maximum of zero leaves the needle at rest.
    EXPECT_FLOAT_EQ(RacePlayScreen::NeedleAngle(300, 200), -75);
    EXPECT_FLOAT_EQ(RacePlayScreen::NeedleAngle(50, 0), 135);
    EXPECT_FLOAT_EQ(RacePlayScreen::NeedleAngle(100, 200), 30);

    // The player's line is wrapped whole, number included, in the given colour, whose parts are
    // rounded to bytes: 0.84 * 255 = 214.2 gives D6 and 0.29 * 255 = 73.95 gives 4A. The noparse
    // tags keep a nickname's own markup from taking effect.
    const std::string text = RacePlayScreen::LeaderboardText(
        {Row::Finisher("Ace", 61.256f, false), Row::Finisher("Oink", 70.5f, true)}, Color{1, 0.84f, 0.29f, 1});
    EXPECT_EQ(text, "1. <noparse>Ace</noparse> 61.26 sec\n<color=#FFD64A>2. <noparse>Oink</noparse> 70.50 sec</color>");
}

TEST(RaceHudPlacementTest, AnOffScreenRacerGetsAnArrowOnTheEdgeThatPointsAtIt) {
    // Positions are measured from the middle of the HUD, so its edges lie 540 and 960 away; less
    // the margin of 70, indicators stand 470 to the side or 890 up or down.
    const Vector2 hud{1080, 1920};
    EXPECT_FALSE(MultiplayerHud::Place({0.5f, 0.5f, 10}, {}, hud)) << "in view: no indicator";

    // The viewport runs from 0 to 1 across the screen with the depth in z. The local position is
    // filled in just for the case with a negative z, where the viewport point cannot tell the
    // side.
    struct Case {
        Vector3 viewport, local;
        Vector2 position;
        float degrees;
        Vector2 label;
    };
    // The first case traced: (1.5, 1.0) is (1.0, 0.5) from the middle, or (1080, 960) in HUD
    // units, and scaling by 470 / 1080 lands on (470, 417.78). That direction is 41.63 degrees and
    // an unturned arrow points up, so the turn is 41.63 - 90 = -48.37. The label offset is the
    // same direction reversed, 85 long.
    const Case cases[] = {
        // Up and to the right: on the right edge's line, 70 inside it, the name 85 back towards the middle.
        {{1.5f, 1.0f, 10}, {}, {470, 417.78f}, -48.37f, {-63.53f, -56.47f}},
        // Below the screen: 70 above its bottom edge, as on every other edge.
        {{0.5f, -0.5f, 10}, {}, {0, -890}, -180, {0, 85}},
        {{0.5f, 1.05f, 10}, {}, {0, 890}, 0, {0, -85}},
        {{1.05f, 0.5f, 10}, {}, {470, 0}, -90, {-85, 0}},
        // Dead behind the camera: at the bottom, pointing down.
        {{0.5f, 0.5f, -10}, {0, 0, -10}, {0, -890}, -180, {0, 85}},
    };
    for (const Case& c : cases) {
        const auto placed = MultiplayerHud::Place(c.viewport, c.local, hud);
        // A racer in view gives an empty result, so it has to be asserted before the fields are
        // read.
        ASSERT_TRUE(placed) << c.viewport.x << ", " << c.viewport.y;
        EXPECT_NEAR(placed->Position.x, c.position.x, 0.01f) << c.viewport.x << ", " << c.viewport.y;
        EXPECT_NEAR(placed->Position.y, c.position.y, 0.01f) << c.viewport.x << ", " << c.viewport.y;
        EXPECT_NEAR(placed->ArrowDegrees, c.degrees, 0.01f) << c.viewport.x << ", " << c.viewport.y;
        EXPECT_NEAR(placed->LabelOffset.x, c.label.x, 0.01f) << c.viewport.x << ", " << c.viewport.y;
        EXPECT_NEAR(placed->LabelOffset.y, c.label.y, 0.01f) << c.viewport.x << ", " << c.viewport.y;
    }
}

TEST(RaceHudPlacementTest, ArrowsAllRoundStandOnOneRectangleInsideTheEdges) {
    const Vector2 hud{1080, 1920};
    const Vector2 inner = hud / 2.0f - MultiplayerHud::IndicatorEdgeMargin;
    for (int degrees = 0; degrees < 360; degrees += 5) {
        const float radians = static_cast<float>(degrees) * DegToRad;
        // A step of length 1 from the viewport's middle leaves the view at every angle: its larger
        // part is at least 0.707, and the edge is 0.5 away.
        const Vector2 way{std::cos(radians), std::sin(radians)};
        for (const bool behind : {false, true}) {
            // Ahead: a point just beyond the viewport's edge that way; behind: to the side of the camera.
            const auto placed = behind ? MultiplayerHud::Place({0.5f, 0.5f, -10}, {way.x * 10, 0, -10}, hud)
                                       : MultiplayerHud::Place({0.5f + way.x, 0.5f + way.y, 10}, {}, hud);
            ASSERT_TRUE(placed) << degrees;
            const Vector2 at = placed->Position;
            // The larger ratio is 1 exactly on the rectangle's outline: one coordinate reaches its
            // edge while the other stays within its own, or both reach theirs in a corner.
            EXPECT_NEAR(std::max(std::abs(at.x) / inner.x, std::abs(at.y) / inner.y), 1, 1e-4f)
                << degrees << (behind ? " behind" : "") << " at " << at.x << ", " << at.y;
            EXPECT_NEAR(Length(placed->LabelOffset), MultiplayerHud::IndicatorLabelInset, 1e-3f) << degrees;
            // The length alone would also pass a label pushed outwards, so the sign of the dot
            // product settles the direction.
            EXPECT_LT(Dot(placed->LabelOffset, at), 0) << degrees << ": the name lies towards the middle";
        }
    }
}

TEST(RaceHudPlacementTest, NamesOfRacersInTheSameDirectionStackInsteadOfCoveringEachOther) {
    // The arrow's position and its label's offset: the name would like to stand at -730 + 85 =
    // -645.
    const Vector2 bottom{0, -730};
    const Vector2 above{0, 85};
    EXPECT_EQ(MultiplayerHud::LabelClear(bottom, above, {}), bottom + above);
    EXPECT_EQ(MultiplayerHud::LabelClear(bottom, above, {{400, -645}}), bottom + above) << "far enough aside";
    // A line is 60 high. The wanted -645 is too near the taken -650, so the name moves to -585,
    // which is 65 away.
    EXPECT_EQ(MultiplayerHud::LabelClear(bottom, above, {{20, -650}}), Vector2(0, -585)) << "a line up";
    // At -585 the name clears the first one but comes too near -590, so a second step takes it to
    // -525. Moving once would not be enough.
    EXPECT_EQ(MultiplayerHud::LabelClear(bottom, above, {{20, -650}, {-30, -590}}), Vector2(0, -525)) << "two lines up";
    // The shift follows the label's offset, here downwards: 805 is taken, and 805 - 60 = 745.
    EXPECT_EQ(MultiplayerHud::LabelClear({0, 890}, {0, -85}, {{0, 805}}), Vector2(0, 745)) << "from the top, down";
}

class RaceHudTest : public Engine::EngineTest {};

TEST_F(RaceHudTest, StandsBesideTheScreensWithItsStatusUnderTheTop) {
    // Screens is the canvas's one child, at index 0, so a HUD placed right after it must have
    // index 1.
    const Ref<Node> canvas =
        Spawn(R"({ "Canvas": {}, "UiRect": {}, "children": [{ "name": "Screens", "UiRect": {} }] })");
    const Ref<MultiplayerHud> hud = MultiplayerHud::Create(canvas->Find("Screens"), {});
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->GetNode().SiblingIndex(), 1) << "right above the screens";
    const Ref<Node> status = hud->GetNode().Find("Status");
    ASSERT_TRUE(status);
    // The anchors span the top edge, so a width delta of -80 means 80 narrower than the parent,
    // while 140 is the height itself. The status hangs 360 below that edge.
    const UiRect& rect = UiRect::Of(*status);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(0, -360));
    EXPECT_EQ(rect.SizeDelta(), Vector2(-80, 140));
    EXPECT_EQ(rect.AnchorMin(), Vector2(0, 1));
    EXPECT_EQ(rect.AnchorMax(), Vector2(1, 1));
    EXPECT_FALSE(status->IsActiveSelf()) << "hidden until there is a status";
}

/// A marker on a bar 1000 wide.
class RaceBarMarkerTest : public Engine::EngineTest {
protected:
    // Hides the base class's Spawn, hence the qualified call. Each call builds its own canvas, so
    // a test can hold two independent markers.
    RaceBarMarker& Spawn() {
        const Ref<Node> canvas =
            EngineTest::Spawn(R"({ "Canvas": {}, "children": [{ "name": "Bar", "UiRect": { "size": [1000, 40] },
            "children": [{ "name": "Marker", "UiRect": { "size": 80 }, "RaceBarMarker": { "_avatar": "Avatar" },
              "children": [{ "name": "Avatar", "UiRect": {}, "Image": {} }] }] }] })");
        RaceBarMarker& marker = canvas->Find("Bar/Marker")->Require<RaceBarMarker>();
        marker.Bind(Sprite("🐷"), false);
        return marker;
    }
};

TEST_F(RaceBarMarkerTest, AMarkerFollowsHoldsAtTheFlagAndStopsForGoodWhenDropped) {
    RaceBarMarker& marker = Spawn();
    marker.Reach(1);
    // A tick closes the share 1 - exp(-rate * dt) of the gap to the target; with a rate of 8 and a
    // frame of 1/60 that is 0.1248. A share of this form keeps the pace the same at other frame
    // rates.
    marker.Tick(1.0f / 60, 8);
    EXPECT_NEAR(marker.Shown(), 1 - std::exp(-8.0f / 60), 1e-5f) << "about 12.5% of the way in a frame";

    marker.Finish(0.92f, 2);
    // The run to the flag plays as the runtime advances, with no Tick from the test; the extra
    // 0.05 lets its last step land.
    runtime.RunFor(RaceBarMarker::ToFinishSeconds + 0.05);
    EXPECT_NEAR(marker.Shown(), 0.92f, 1e-4f);
    // One second of ticks stays within the hold of 2 seconds, so progress of 0.3 is reported again
    // and again without moving the marker.
    for (int frame = 0; frame < 60; ++frame) {
        marker.Reach(0.3f);
        marker.Tick(1.0f / 60, 8);
    }
    EXPECT_NEAR(marker.Shown(), 0.92f, 1e-4f) << "the hold keeps it at the flag";
    // Two more seconds outlast the hold, and the marker falls towards 0.3, the progress reported
    // during the hold and not repeated here.
    for (int frame = 0; frame < 120; ++frame)
        marker.Tick(1.0f / 60, 8);
    EXPECT_LT(marker.Shown(), 0.5f) << "after the hold it follows again";

    RaceBarMarker& dropped = Spawn();
    dropped.Finish(0.9f, 2);
    // Stops part of the way through the run to the flag; the two bounds on the captured position
    // confirm it.
    runtime.RunFor(0.1);
    dropped.Drop();
    const float at = dropped.Shown();
    EXPECT_GT(at, 0);
    EXPECT_LT(at, 0.9f);
    // Elapsed time, new progress, a second finish and four seconds of ticks, twice the length of
    // the hold, could each move a live marker.
    runtime.RunFor(1);
    dropped.Reach(1);
    dropped.Finish(1, 2);
    for (int frame = 0; frame < 240; ++frame)
        dropped.Tick(1.0f / 60, 8);
    EXPECT_FLOAT_EQ(dropped.Shown(), at) << "a dropped marker ignores later progress and finishes";
}

/// The race screen of a round over the lobby, as the race match shows it.
class RacePlayScreenTest : public GameTest {
protected:
    // Puts the screen next after the screen layer among its siblings, so it lies over the lobby.
    // The 180 seconds are well clear of the warning at 30, and the last wait lets the screen
    // settle before a test reads scales or alphas.
    RacePlayScreen& ShowScreen() {
        BootToLobby();
        const Ref<Node> layer = Get<UILayerProvider>().GetLayer(UILayerType::Screen);
        const Ref<Node> node = Get<Container>().Instantiate(Get<ScreenRegistry>().RacePlay(), layer->Parent());
        node->SetSiblingIndex(layer->SiblingIndex() + 1);
        RacePlayScreen& screen = node->Require<RacePlayScreen>();
        screen.ShowAsync({}).Forget();
        screen.SetTime(180);
        screen.SetSpeedometerShown(false, 0);
        screen.AddRacer("me", Sprite("🐷"), true);
        for (const char* id : {"a", "b", "c"})
            screen.AddRacer(id, Sprite("🐗"), false);
        Game().Wait(0.5);
        return screen;
    }

    // Looks the label up afresh on each call; the screen must be there already, since front()
    // needs a match.
    Text& Label() { return Game().Find("RacePlayScreen/Label").front()->Require<Text>(); }
};

TEST_F(RacePlayScreenTest, TheTimerWarnsAndPulsesAndTheLeaderboardShowsUnderTheBar) {
    RacePlayScreen& screen = ShowScreen();
    Text& timer = Game().Find("RacePlayScreen/Timer/Text").front()->Require<Text>();
    // Taken at 180 seconds, before the warning, as the reference for the comparisons below.
    const Color normal = timer.GetColor();
    screen.SetTime(30.5f);
    EXPECT_EQ(screen.ShownTime(), "0:31");
    EXPECT_EQ(timer.GetColor(), normal);
    screen.SetTime(30);
    EXPECT_NE(timer.GetColor(), normal) << "the last 30 seconds are in the warning colour";
    Node& pulsed = *Game().Find("RacePlayScreen/Timer").front();
    // The pulse is caught 0.1 seconds in and then given half a second to end, so that the next
    // check cannot see an old one.
    for (const float seconds : {10.0f, 1.0f}) {
        screen.SetTime(seconds);
        Game().Wait(0.1);
        EXPECT_NE(pulsed.LocalScale().x, 1) << seconds;
        Game().Wait(0.5);
    }
    screen.SetTime(0);
    Game().Wait(0.1);
    EXPECT_FLOAT_EQ(pulsed.LocalScale().x, 1) << "no pulse at 0";

    screen.SetLeaderboard({Row::Finisher("Ace", 61.2f, false), Row::Flyer("<b>Oink</b>", 812.7f, true)});
    EXPECT_TRUE(Game().IsVisible("RaceBar/Leaderboard"));
    EXPECT_NE(Game().Find("RaceBar/Leaderboard").front()->Require<Text>().PlainText().find("<b>Oink</b>"),
              std::string::npos)
        << "a nickname's markup shows as typed";
    // A flyer's distance is the bare whole number, rounded down.
    EXPECT_EQ(RacePlayScreen::LeaderboardText({Row::Flyer("Bo", 1269.9f, false)}, Color::White),
              fmt::format("1. <noparse>Bo</noparse> 1269 {}", MeasurementUnits::DistanceShort()));
    // The board is in the timer's face, the race font with its heavy outline, so that it reads on a pale sky.
    const Text& board = Game().Find("RaceBar/Leaderboard").front()->Require<Text>();
    // Without this, two missing outlines would compare equal and the next check would prove
    // nothing.
    ASSERT_TRUE(timer.Outline());
    EXPECT_EQ(board.Outline(), timer.Outline());
    EXPECT_EQ(board.OutlineColor(), timer.OutlineColor());
    screen.SetLeaderboard({});
    EXPECT_FALSE(Game().IsVisible("RaceBar/Leaderboard"));

    // Progress for an id that was never added has to be ignored without a failure. Two seconds
    // bring the smoothed marker within 0.01 of its target.
    screen.SetProgress("a", 0.5f);
    screen.SetProgress("nobody", 0.5f);
    Game().Wait(2);
    EXPECT_NEAR(screen.MarkerOf("a")->Shown(), 0.5f, 0.01f);
    // The player was added first, so finding its marker last shows that the order of adding does
    // not decide the drawing order.
    EXPECT_EQ(Game().Find("RaceBar/Markers").front()->Children().back().Get(), &screen.MarkerOf("me")->GetNode())
        << "the player's marker draws above the others";
}

// The crash's dark band stays behind its label wherever the standings push it, and covers none of their lines,
// however many racers they list.
TEST_F(RacePlayScreenTest, TheCrashBandStaysBehindItsLabelAndClearOfTheStandings) {
    RacePlayScreen& screen = ShowScreen();
    // Gives the bottom and the top of a node in world space: corner 0 is the lower left, corner 1
    // the upper left.
    const auto worldRect = [&](std::string_view path) {
        const auto corners = UiRect::Of(*Game().Find(path).front()).WorldCorners(); // y grows upwards
        return std::pair{corners[0].y, corners[1].y};
    };
    for (const int racers : {1, 2, 4, 10}) {
        SCOPED_TRACE(racers);
        std::vector<Row> rows;
        for (int i = 0; i < racers; ++i)
            rows.push_back(Row::Flyer("Player_6112_Oink", 1741.0f - static_cast<float>(i), i == 1));
        screen.SetLeaderboard(rows);
        screen.ShowWasted();
        screen.ShowFallResult(1736, false);
        Game().Wait(0.5);
        const Text& board = Game().Find("RaceBar/Leaderboard").front()->Require<Text>();
        const UiRect& boardRect = board.GetRect();
        // The board's rect need not be as tall as its text, so the foot of the lines is the rect's
        // top less the preferred height, taken to world space for comparison with the band.
        const float boardBottom =
            boardRect.GetNode().TransformPoint({0, boardRect.LocalRect().YMax() - board.PreferredHeight(), 0}).y;
        const auto [bandBottom, bandTop] = worldRect("RacePlayScreen/Wasted");
        const float labelCentre = Label().GetNode().TransformPoint({0, 0, 0}).y;
        EXPECT_LE(bandTop, boardBottom) << "the band's top under the standings' last line";
        EXPECT_LT(bandBottom, labelCentre);
        EXPECT_GT(bandTop, labelCentre) << "the label on its band";
        // Clears the banner before the next count, so that each placement starts anew.
        screen.HideWasted();
        Game().Wait(0.5);
    }
}

TEST_F(RacePlayScreenTest, ANewerBannerTakesOverAndARecordLeavesTheLabelAloneUntilTheSlingshot) {
    RacePlayScreen& screen = ShowScreen();
    screen.ShowWasted();
    Game().Wait(0.5);
    EXPECT_EQ(Label().PlainText(), "SPLAT!");
    EXPECT_LT(Rendering::Settings().saturation, 0) << "the scene drains";
    screen.ShowResult(65.4f, false);
    // This is 1.7 seconds after the crash but just 1.2 into the result, so a fade left over from
    // the crash would show here.
    Game().Wait(1.2);
    EXPECT_NEAR(Label().Alpha(), 1, 1e-3f) << "the crash's fade, due now, leaves the newer banner be";
    EXPECT_EQ(Label().PlainText(), "YOUR RESULT:\n65.40 sec");
    // At 2.7 seconds the plain result has faded by itself and the scene has its colour back.
    Game().Wait(1.5);
    EXPECT_NEAR(Label().Alpha(), 0, 1e-3f);
    EXPECT_NEAR(Rendering::Settings().saturation, 0, 1e-3f);

    CanvasGroup& bar = Game().Find("RacePlayScreen/RaceBar").front()->Require<CanvasGroup>();
    // A record does not end by itself: after 3 seconds, longer than the plain result lasted, the
    // bar is still hidden, and HideWasted brings it back.
    screen.ShowResult(60, true);
    Game().Wait(3);
    EXPECT_NEAR(bar.Alpha(), 0, 1e-3f) << "a record has the screen to itself";
    screen.HideWasted();
    Game().Wait(0.5);
    EXPECT_NEAR(bar.Alpha(), 1, 1e-3f);

    screen.ShowWasted();
    // The fall's result joins the crash's word on a second line, with 812.6 cut to 812; the next
    // banner replaces both.
    screen.ShowFallResult(812.6f, true);
    EXPECT_EQ(Label().PlainText(), fmt::format("SPLAT!\nYOUR NEW RECORD: 812 {}", MeasurementUnits::DistanceShort()));
    screen.ShowTimeIsOver();
    Game().Wait(1);
    EXPECT_EQ(Label().PlainText(), "TIME IS OVER");
    EXPECT_NEAR(bar.Alpha(), 0, 1e-3f);
    // The task spans the whole banner: still running at 2 seconds, and finished once the label has
    // faded.
    const Task<> allLeft = screen.ShowAllLeftAsync({});
    Game().Wait(2);
    EXPECT_FALSE(allLeft.IsDone());
    Await(allLeft);
    EXPECT_NEAR(Label().Alpha(), 0, 1e-3f);
    // Cancelled in its last fade, the banner still ends quietly.
    CancellationSource leaving;
    const Task<> cancelled = screen.ShowAllLeftAsync(leaving.Token());
    Game().Wait(2.35);
    leaving.Cancel();
    Game().Wait(0.1);
    ASSERT_TRUE(cancelled.IsDone());
    // A cancel this late counts as a normal end, so whoever awaits the banner gets no cancelled
    // task.
    EXPECT_EQ(cancelled.Status(), TaskStatus::Succeeded);

    // The round's visuals may go in the middle of a banner: the scene gets its colour back all the same.
    screen.ShowWasted();
    Game().Wait(0.3);
    screen.GetNode().Destroy();
    // The screen is gone from here on, so just the global rendering settings are read.
    Game().Wait(2);
    EXPECT_NEAR(Rendering::Settings().saturation, 0, 1e-3f);
}

} // namespace
} // namespace Vostrelin
