/*
 * Exercises interface pieces on a live canvas, from tabs, greying and animated dots to layouts,
 * full-screen covers and the measuring of drawn bounds, then checks the game's own templates for
 * animator states and for close buttons that stay on the screen. A typical test spawns a small
 * JSON tree through the fixture, changes or taps something, lets the runtime run and compares the
 * result. That run matters wherever the effect comes with a later frame; components with a direct
 * call, such as a grid's fit, are read straight after it. The two template tests spawn their nodes
 * without the fixture's canvas.
 */
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "game/ui/layout/FullScreenRect.h"
#include "game/ui/layout/GridFillWidth.h"
#include "game/ui/layout/UiDrawnBounds.h"
#include "game/ui/tabs/TabbedScrollController.h"
#include "game/ui/widgets/GreyedOutLook.h"
#include "game/ui/widgets/TextDotsAnimation.h"
#include "tests/support/EngineTest.h"

#include <set>

namespace Vostrelin {
namespace {

// Spawn belongs to the base class, which is fully built before the members are initialised, so the
// canvas can be made in a member initialiser. Each test gets a fixture, and so a canvas, of its
// own.
class Widgets : public EngineTest {
protected:
    // Gives the new nodes some time to run before a test reads them. Components driven by the
    // clock are therefore already 0.05 s along when the test receives them.
    Ref<Node> OnCanvas(std::string_view json) {
        const Ref<Node> node = Spawn(json, _canvas);
        runtime.RunFor(0.05);
        return node;
    }

private:
    Ref<Node> _canvas = Spawn(R"({"Canvas":{}})");
};

TEST_F(Widgets, TabsJumpToTheirSectionAndFollowTheScroll) {
    // The buttons are listed in the opposite order to the sections, so a match by position would
    // light the wrong tab; only the ids pair them correctly. Shoes is 1500 tall, more than the
    // whole shop, so there is enough content below its start to scroll it to the top.
    const Ref<Node> shop = OnCanvas(R"({"UiRect":{"size":[1000,1000]},
        "TabbedScrollController":{"_view":".","_tabs":["Hats","Shoes"],"_tabButtons":["ShoesTab","HatsTab"]},
        "TabbedScrollView":{"_scrollView":"Scroll"},
        "children":[
          {"name":"Scroll","use":"ui/kit/scroll","set":{"Content":{"children":[
            {"name":"Hats","UiRect":{"size":[900,1200]},"TabController":{"Id":"hats","_view":"."},"TabView":{}},
            {"name":"Shoes","UiRect":{"size":[900,1500]},"TabController":{"Id":"shoes","_view":"."},"TabView":{}}]}}},
          {"name":"HatsTab","use":"ui/kit/tab","UiRect":{"pos":[-200,600]},
           "TabButtonController":{"Id":"hats","_view":"."},"TabButtonView":{"_button":".","_activeIndicator":"Selected"}},
          {"name":"ShoesTab","use":"ui/kit/tab","UiRect":{"pos":[200,600]},
           "TabButtonController":{"Id":"shoes","_view":"."},"TabButtonView":{"_button":".","_activeIndicator":"Selected"}}]})");
    const auto lit = [&](std::string tab) { return shop->Find(tab + "/Selected")->IsActive(); };
    // Corner 1 is the top left one, so its y is the upper edge in world space, where a section and
    // the scroll can be compared directly.
    const auto topOf = [&](const char* name) { return UiRect::Of(*shop->FindDescendant(name)).WorldCorners()[1].y; };
    Await(shop->Require<TabbedScrollController>().InitializeAsync({}));
    EXPECT_TRUE(lit("HatsTab") && !lit("ShoesTab"));

    const Vector2 point = UiRect::Of(*shop->Find("ShoesTab")).ScreenCenter();
    Input::SendPointerDown(0, point);
    Input::SendPointerUp(0, point);
    runtime.RunFor(0.1);
    EXPECT_TRUE(lit("ShoesTab") && !lit("HatsTab"));
    EXPECT_NEAR(topOf("Shoes"), topOf("Scroll"), 0.5f);

    // The position counts down from 1 at the top, so 0.9 is a short way into the list, still
    // within the 1200 of Hats. No tab is tapped here: the light must follow the scroll alone.
    shop->GetInChildren<ScrollView>()->SetVerticalNormalizedPosition(0.9f);
    runtime.RunFor(0.1);
    EXPECT_TRUE(lit("HatsTab"));

    // A shorter view scrolls further to bring a section to its top.
    UiRect::Of(*shop).SetSizeAlong(1, 600);
    runtime.RunFor(0.1);
    // The button's centre is worked out anew, as the point found earlier belongs to the layout
    // before the resize.
    Input::SendPointerDown(0, UiRect::Of(*shop->Find("ShoesTab")).ScreenCenter());
    Input::SendPointerUp(0, UiRect::Of(*shop->Find("ShoesTab")).ScreenCenter());
    runtime.RunFor(0.1);
    EXPECT_NEAR(topOf("Shoes"), topOf("Scroll"), 0.5f);
}

// Every section of a short list is at the top at once, so the last one is lit; a click lights its own until the
// places are found again. Of two buttons with one id, only the later jumps.
TEST_F(Widgets, ShortTabbedListsLightTheLastSectionAndTheClickedOne) {
    // The two sections are 200 tall together in a shop of 1000, which leaves nothing to scroll.
    // Stale and HatsTab share the id "hats", and Stale comes first in the list.
    const Ref<Node> shop = OnCanvas(R"({"UiRect":{"size":[1000,1000]},
        "TabbedScrollController":{"_view":".","_tabs":["Hats","Shoes"],"_tabButtons":["Stale","HatsTab","ShoesTab"]},
        "TabbedScrollView":{"_scrollView":"Scroll"},
        "children":[
          {"name":"Scroll","use":"ui/kit/scroll","set":{"Content":{"children":[
            {"name":"Hats","UiRect":{"size":[900,100]},"TabController":{"Id":"hats","_view":"."},"TabView":{}},
            {"name":"Shoes","UiRect":{"size":[900,100]},"TabController":{"Id":"shoes","_view":"."},"TabView":{}}]}}},
          {"name":"Stale","use":"ui/kit/tab","UiRect":{"pos":[-300,600]},
           "TabButtonController":{"Id":"hats","_view":"."},"TabButtonView":{"_button":".","_activeIndicator":"Selected"}},
          {"name":"HatsTab","use":"ui/kit/tab","UiRect":{"pos":[0,600]},
           "TabButtonController":{"Id":"hats","_view":"."},"TabButtonView":{"_button":".","_activeIndicator":"Selected"}},
          {"name":"ShoesTab","use":"ui/kit/tab","UiRect":{"pos":[300,600]},
           "TabButtonController":{"Id":"shoes","_view":"."},"TabButtonView":{"_button":".","_activeIndicator":"Selected"}}]})");
    const auto lit = [&](const char* tab) { return shop->Find(std::string(tab) + "/Selected")->IsActive(); };
    const auto tap = [&](const char* tab) {
        const Vector2 point = UiRect::Of(*shop->Find(tab)).ScreenCenter();
        Input::SendPointerDown(0, point);
        Input::SendPointerUp(0, point);
        runtime.RunFor(0.1);
    };
    auto& tabs = shop->Require<TabbedScrollController>();
    Await(tabs.InitializeAsync({}));
    EXPECT_TRUE(lit("ShoesTab") && !lit("HatsTab"));

    // Remembered instead of assumed, because an unbound button keeps whatever look its template
    // gave it.
    const bool staleLit = lit("Stale");
    tap("Stale");
    EXPECT_TRUE(lit("ShoesTab") && !lit("HatsTab"));
    EXPECT_EQ(lit("Stale"), staleLit) << "the earlier button of an id is never bound";
    tap("HatsTab");
    EXPECT_TRUE(lit("HatsTab") && !lit("ShoesTab"));

    // Had this started afresh, the places would be found again and the light would go back to
    // Shoes, as it does after the refresh below.
    Await(tabs.InitializeAsync({}));
    EXPECT_TRUE(lit("HatsTab")) << "a second start does nothing";
    tabs.RefreshTabPositions();
    runtime.RunFor(0.2);
    EXPECT_TRUE(lit("ShoesTab") && !lit("HatsTab"));
}

TEST_F(Widgets, GreyingSparesTheLockAndIsUndoneExactly) {
    // The starting values are deliberately not the defaults: a greyscale of 0.25 and a half-clear
    // red. Resetting to 0 or to an opaque colour when the greying ends would therefore fail the
    // exact comparisons at the end.
    const Ref<Node> button = OnCanvas(R"({"Image":{"greyscale":0.25},"GreyedOutLook":{"_lock":"Lock"},"children":[
        {"name":"Label","Text":{"color":[1,0,0,0.5]}}, {"name":"Lock","active":false,"Image":{}}]})");
    const Text& label = *button->GetInChildren<Text>();
    button->Require<GreyedOutLook>().SetGreyed(true);
    // Pure red has no green, so a green of 0.254 shows that the colour itself was mixed towards
    // grey.
    EXPECT_NEAR(label.GetColor().g, 0.254f, 0.001f);
    // The lock starts inactive and is shown by the greying, yet must keep its own full colour.
    EXPECT_TRUE(button->Find("Lock")->IsActive());
    EXPECT_EQ(button->Find("Lock")->Require<Image>().Greyscale(), 0);

    button->Require<GreyedOutLook>().SetGreyed(false);
    EXPECT_EQ(label.GetColor(), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(button->Require<Image>().Greyscale(), 0.25f);
}

// The dots come one a step and start again after three; the ones not yet shown are drawn clear, so the width holds.
TEST_F(Widgets, StatusDotsCountUpWithoutChangingTheWidth) {
    const Ref<Node> status = OnCanvas(R"({"Text":{"text":"match starting..."},"TextDotsAnimation":{"_text":"."}})");
    const Text& text = status->Require<Text>();
    // Sets make the check independent of which step the animation is on when the loop starts: the
    // eight samples, 0.4 s apart, must yield just the four known strings and a single width.
    std::set<std::string> seen;
    std::set<float> widths;
    for (int step = 0; step < 8; ++step) {
        seen.insert(text.GetText());
        widths.insert(text.PreferredWidth());
        runtime.RunFor(0.4);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"match starting<alpha=#00>...", "match starting.<alpha=#00>..",
                                           "match starting..<alpha=#00>.", "match starting...<alpha=#00>"}));
    EXPECT_EQ(widths.size(), 1u);

    status->Require<TextDotsAnimation>().SetText("waiting for players.");
    runtime.RunFrame();
    // The text given ends in one dot of its own. The count below would be four if that dot were
    // kept beside the animated ones; hidden dots count too, since they stay in the string behind
    // the alpha tag.
    EXPECT_TRUE(text.GetText().starts_with("waiting for players"));
    EXPECT_EQ(std::ranges::count(text.GetText(), '.'), TextDotsAnimation::MaxDots);
}

TEST_F(Widgets, BarFillCoordsSpanTheRectangle) {
    const Ref<Node> bar = OnCanvas(R"({"UiRect": {"size": [300, 100]}, "Image": {}, "BarFillCoords": {}})");
    // Corners 0 and 2 are opposite, so their first two values run from 0,0 to 1,1 over the
    // rectangle. The third is width over height, 300 / 100 = 3, and is the same at both.
    const UiQuad& quad = bar->Require<Image>().GetMesh().quads.at(0);
    EXPECT_EQ(quad.corners[0].uv1, Vector4(0, 0, 3, 0));
    EXPECT_EQ(quad.corners[2].uv1, Vector4(1, 1, 3, 0));
}

TEST_F(Widgets, RowsAndGridsShareOutTheirWidth) {
    // In the row, two cells of 485 leave 30 of the 1000 for gaps. In the second case three cells
    // of 300 with two gaps of 20 make a full row of 940, which two cells share as (940 - 20) / 2 =
    // 460. In the last, six columns with five gaps of 10 give (1000 - 50) / 6 = 158.33, cut to
    // 158.
    const std::pair<const char*, float> cases[] = {
        {R"("EvenRowLayoutGroup":{})", 485},
        {R"("BeautyGridLayoutGroup":{"cell":[300,100],"spacing":20,"_stretchPartialRow":true})", 460},
        {R"("GridLayoutGroup":{"spacing":10,"constraint":"fixedColumnCount"},"GridFillWidth":{})", 158},
    };
    for (const auto& [layout, expectedWidth] : cases) {
        const Ref<Node> row = OnCanvas(fmt::format(
            R"({{"UiRect":{{"size":[1000,400]}},{},"children":[{{"UiRect":{{"size":[600,100]}}}},{{"UiRect":{{"size":[600,100]}}}}]}})",
            layout));
        if (auto* grid = row->Get<GridFillWidth>()) grid->Fit();
        runtime.RunFrame();
        // Width times scale is the width as shown, so a layout may reach it by resizing the child
        // or by scaling it.
        EXPECT_NEAR(UiRect::Of(*row->Child(0)).Width() * row->Child(0)->LocalScale().x, expectedWidth, 0.01f) << layout;
    }
}

// Three 300-wide cells fit a row of 960. Two are stretched over the width of a full row, taller and pushed down, and
// the grid grows to hold them; a short second row is centred by itself; a grid of fixed columns is never stretched.
TEST_F(Widgets, AShopGridStretchesALoneShortRowAndCentresAShortLastOne) {
    // The settings go in right after the last number of the layout's object, so a caller's text
    // must be empty or begin with a comma. The grid starts with no height and takes it from the
    // size fitter, which is what the height checks rely on.
    const auto grid = [&](std::string_view settings, int children) {
        std::string cells;
        for (int i = 0; i < children; ++i)
            cells += std::string(i ? "," : "") + R"({"UiRect":{}})";
        const Ref<Node> node = OnCanvas(fmt::format(
            R"({{"UiRect":{{"size":[960,0]}},"ContentSizeFitter":{{"height":true}},"BeautyGridLayoutGroup":{{"cell":[300,100],
              "spacing":20,"align":"top","_stretchPartialRow":true,"_stretchTopInset":40,"_stretchCellHeight":150{}}},
              "children":[{}]}})",
            settings, cells));
        runtime.RunFrame();
        return node;
    };
    // Left, top, width and height within the grid.
    const auto place = [](Node& cell) {
        const UiRect& rect = UiRect::Of(cell);
        return Vector4(rect.AnchoredPosition().x - rect.Width() / 2, -rect.AnchoredPosition().y - rect.Height() / 2,
                       rect.Width(), rect.Height());
    };

    const Ref<Node> pair = grid("", 2);
    // A full row is 940 wide, which leaves (960 - 940) / 2 = 10 on the left. The two cells are 460
    // wide, so the second starts at 10 + 460 + 20 = 490, and the height is the inset of 40 plus
    // 150.
    EXPECT_EQ(place(*pair->Child(0)), Vector4(10, 40, 460, 150));
    EXPECT_EQ(place(*pair->Child(1)), Vector4(490, 40, 460, 150));
    EXPECT_EQ(UiRect::Of(*pair).Height(), 190);

    const Ref<Node> four = grid("", 4);
    EXPECT_EQ(place(*four->Child(0)), Vector4(10, 0, 300, 100));
    // The fourth cell is alone in its row: (960 - 300) / 2 = 330 from the left and 100 + 20 = 120
    // down. As there is more than one row, neither the inset nor the taller cell applies.
    EXPECT_EQ(place(*four->Child(3)), Vector4(330, 120, 300, 100));
    EXPECT_EQ(UiRect::Of(*four).Height(), 220);

    const Ref<Node> fixed = grid(R"(,"constraint":"fixedColumnCount","count":3)", 2);
    // Unstretched, the pair is 620 wide and centred, so it starts at 170 and its second cell at
    // 170 + 300 + 20 = 490. That equals the left edge of the stretched case by chance; the size
    // and the top tell them apart.
    EXPECT_EQ(place(*fixed->Child(1)), Vector4(490, 0, 300, 100));
}

// A cell already right but for float rounding is kept as it is, so that a still grid is never laid out again.
TEST_F(Widgets, AGridFillingItsWidthPicksColumnsAndCellAndKeepsANearlyEqualCell) {
    const Ref<Node> grid = OnCanvas(
        R"({"UiRect":{"size":[900,2000]},"GridLayoutGroup":{"spacing":10,"constraint":"fixedColumnCount"},"GridFillWidth":{}})");
    auto& layout = grid->Require<GridLayoutGroup>();
    // Five columns have four gaps of 10, so each cell gets (900 - 40) / 5 = 172.
    EXPECT_EQ(grid->Require<GridFillWidth>().Fit(), 5);
    EXPECT_EQ(layout.CellSize(), Vector2(172));

    // Floats near 172 are about 0.000015 apart, so this value really differs from 172 and the
    // exact comparison can tell a kept cell from a rewritten one. A difference of 0.5, tried next,
    // is no rounding and must be corrected.
    layout.SetCellSize(Vector2(172.00005f));
    grid->Require<GridFillWidth>().Fit();
    EXPECT_EQ(layout.CellSize(), Vector2(172.00005f));
    layout.SetCellSize(Vector2(172.5f));
    grid->Require<GridFillWidth>().Fit();
    EXPECT_EQ(layout.CellSize(), Vector2(172));
}

// A cover under a small, off-centre parent still reaches past every edge of the screen by its margin.
TEST_F(Widgets, AFullScreenCoverOutgrowsItsParentToTheScreenAndItsMargin) {
    const Ref<Node> parent = OnCanvas(
        R"({"UiRect":{"size":[500,300],"pos":[120,-80]},"children":[{"name":"Cover","UiRect":{},"FullScreenRect":{}}]})");
    runtime.RunFrame();
    const UiRect& cover = UiRect::Of(*parent->Child(0));
    const Rect screen = cover.RootCanvas()->GetRect().LocalRect();
    // The extra 8 is the margin of both sides together. The screen is taken as the root canvas's
    // own rectangle, so the sizes compared are in canvas units.
    EXPECT_NEAR(cover.Width(), screen.width + 8, 0.01f);
    EXPECT_NEAR(cover.Height(), screen.height + 8, 0.01f);
}

// The cover stretches over its parent: anchors that are already so but for rounding are left as they stand.
TEST_F(Widgets, AFullScreenCoverStretchesItsAnchorsOnlyWhenTheyAreNotAlreadySo) {
    const Ref<Node> parent =
        OnCanvas(R"({"UiRect":{"size":[500,300]},"children":[{"name":"Cover","UiRect":{},"FullScreenRect":{}}]})");
    UiRect& cover = UiRect::Of(*parent->Child(0));
    cover.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    cover.GetNode().Require<FullScreenRect>().Cover();
    EXPECT_EQ(cover.AnchorMin(), Vector2(0));
    EXPECT_EQ(cover.AnchorMax(), Vector2(1));

    // An offset of 1e-6 is still representable beside 1, so exact equality afterwards proves that
    // the anchors were not written again.
    cover.SetAnchors({1e-6f, 0}, {1, 1 - 1e-6f});
    cover.GetNode().Require<FullScreenRect>().Cover();
    EXPECT_EQ(cover.AnchorMin(), Vector2(1e-6f, 0));
    EXPECT_EQ(cover.AnchorMax(), Vector2(1, 1 - 1e-6f));
}

TEST_F(Widgets, DrawnBoundsMeasureAGraphicAsLaidOutAsItStandsOrByItsLayout) {
    // Clear lies 500 to the side and would widen the block's bounds greatly if it were counted.
    const Ref<Node> block = OnCanvas(R"({"UiRect":{"size":[400,300]},"children":[
        {"name":"Badge","UiRect":{"size":[100,50]},"Image":{}},
        {"name":"Clear","UiRect":{"pos":[500,0],"size":[100,100]},"Image":{"alpha":0}},
        {"name":"Flat","UiRect":{"size":[100,0]},"Image":{}}]})");
    Node& badge = *block->Find("Badge");
    const Rect first = UiDrawnBounds::TryGet(*block).value(); // The badge alone: the others draw nothing.
    const Rect layout = UiDrawnBounds::TryGetLayoutRect(UiRect::Of(badge)).value();
    EXPECT_NEAR(first.width, layout.width, 0.01f);
    EXPECT_NEAR(first.x, layout.x, 0.01f);
    EXPECT_NEAR(first.width / first.height, 2, 0.01f);

    // The block was measured before this change, so the badge's first pose is already known.
    // Without that earlier call the doubled scale would itself count as the first pose.
    badge.SetLocalScale({2, 2, 1}); // A pulse: the block's drawn bounds keep the badge's laid-out size.
    runtime.RunFrame();
    EXPECT_NEAR(UiDrawnBounds::TryGet(*block).value().width, first.width, 0.01f);
    EXPECT_NEAR(UiDrawnBounds::TryGetGraphic(badge.Require<Image>()).value().width, 2 * first.width, 0.01f);
    EXPECT_NEAR(UiDrawnBounds::TryGetLayoutRect(UiRect::Of(badge)).value().width, first.width, 0.01f);

    EXPECT_TRUE(UiDrawnBounds::TryGetGraphic(block->Find("Clear")->Require<Image>()))
        << "measured as it stands: only a block leaves it out";
    // A rectangle without height has no area to report, so the result is empty, not a flat
    // rectangle.
    EXPECT_FALSE(UiDrawnBounds::TryGetLayoutRect(UiRect::Of(*block->Find("Flat"))));
}

// A text draws its lines, inside its margins; an empty one draws nothing.
TEST_F(Widgets, DrawnBoundsOfATextAreItsLinesWithinItsMargins) {
    const Ref<Node> block = OnCanvas(R"({"UiRect":{"size":[600,100]},"children":[
        {"name":"Label","UiRect":{},"Text":{"text":"Hi","size":40,"align":"left","margin":[62,0,0,0]}},
        {"name":"Empty","UiRect":{"pos":[0,300],"size":[600,100]},"Text":{"text":""}}]})");
    const Rect box = UiDrawnBounds::TryGetLayoutRect(UiRect::Of(*block->Find("Label"))).value();
    const Rect drawn = UiDrawnBounds::TryGet(*block).value();
    // The label fills its parent's width of 600, so this is the size of one canvas unit in the
    // measured space. It turns the margin of 62 into a distance there.
    const float unit = box.width / 600;
    EXPECT_NEAR(drawn.x, box.x + 62 * unit, 0.5f * unit);
    EXPECT_LT(drawn.width, box.width / 4);
    EXPECT_LT(drawn.YMax(), box.YMax() + 0.01f) << "the empty text lies far above";
}

// The offers' discount badge throbs: room is made for it at its largest, whatever its scale at the moment.
TEST_F(Widgets, DrawnBoundsTakeAThrobbingBadgeAtItsPeak) {
    const Ref<Node> block = OnCanvas(R"({"UiRect":{"size":[400,300]},"children":[
        {"name":"Badge","UiRect":{"size":[100,50]},"Image":{},"DiscountBadgePulse":{"_peakScale":1.5}}]})");
    runtime.RunFor(0.2);
    const float scale = block->Find("Badge")->LocalScale().x;
    // These guards make sure that the badge is caught between rest and peak; at either end the
    // check below could not tell the peak from the scale of the moment.
    ASSERT_GT(scale, 1.01f);
    ASSERT_LT(scale, 1.49f);
    const float laidOut = UiDrawnBounds::TryGetLayoutRect(UiRect::Of(*block->Find("Badge"))).value().width;
    EXPECT_NEAR(UiDrawnBounds::TryGet(*block).value().width, 1.5f * laidOut, 0.01f);
}

// Past its limit the memory of first poses starts again, but a node once seen animated stays so.
TEST_F(Widgets, DrawnBoundsForgetFirstPosesPastTheirLimitButNotWhatWasAnimated) {
    const Ref<Node> pulsing = OnCanvas(R"({"UiRect":{"size":[400,300]},"children":[
        {"name":"Badge","UiRect":{"size":[100,50]},"Image":{}}]})");
    const Ref<Node> still = OnCanvas(R"({"UiRect":{"size":[400,300]},"children":[
        {"name":"Badge","UiRect":{"size":[100,50]},"Image":{}}]})");
    const float width = UiDrawnBounds::TryGet(*pulsing).value().width;
    // Only the first pose is stored here. This block is not measured again until the memory has
    // been flooded, so it is never seen to change.
    UiDrawnBounds::TryGet(*still);
    pulsing->Find("Badge")->SetLocalScale({2, 2, 1});
    // This call must come before the flood: it is where the badge is found at another scale than
    // at first and becomes known as animated.
    EXPECT_NEAR(UiDrawnBounds::TryGet(*pulsing).value().width, width, 0.01f);

    std::string many = R"({"UiRect":{"size":[10,10]},"children":[)";
    for (int i = 0; i < 4100; ++i)
        many += R"({"UiRect":{"size":[1,1]},"Image":{}},)";
    // Every child ends with a comma, and the last one is turned into the bracket that closes the
    // list. The final brace is added in the call.
    many.back() = ']';
    UiDrawnBounds::TryGet(*OnCanvas(many + "}"));

    still->Find("Badge")->SetLocalScale({2, 2, 1});
    EXPECT_NEAR(UiDrawnBounds::TryGet(*still).value().width, 2 * width, 0.01f) << "its first pose is the new one";
    EXPECT_NEAR(UiDrawnBounds::TryGet(*pulsing).value().width, width, 0.01f) << "still animated";
}

// Their code waits for these states without a time-out, so a template that lacks one would hang its popup.
TEST_F(Widgets, AnimatorsHaveTheStatesThatTheirCodeWaitsFor) {
    const struct {
        std::string_view path;
        std::vector<std::string_view> triggers, states;
    } cases[] = {{"ui/popups/LoadingPopup", {"Close"}, {"Closed"}},
                 {"ui/rewards/cell", {"Show", "Acquire"}, {"Show", "Acquire"}},
                 {"ui/rewards/universal_currency", {"Show", "Acquire"}, {"Show", "Acquire"}}};
    for (const auto& c : cases) {
        const Ref<Node> node = Spawn(fmt::format(R"({{"use": "{}"}})", c.path));
        // Inactive nodes are searched as well, since a template may keep its animated part
        // switched off until it is used.
        const Animator* animator = node->GetInChildren<Animator>(Search::IncludeInactive);
        ASSERT_TRUE(animator) << c.path;
        for (std::string_view trigger : c.triggers)
            EXPECT_TRUE(animator->HasParameter(trigger)) << c.path << ": " << trigger;
        for (std::string_view state : c.states)
            EXPECT_TRUE(animator->HasState(state)) << c.path << ": " << state;
    }
}

// A popup's close button stands out over the frame's corner, so a frame drawn close to the side of the screen pushes
// it off, where a player cannot see or reach all of it. The canvas is narrowest at 9:16; it grows taller to 9:21 and
// wider to 3:4.
TEST_F(Widgets, EveryPopupShowsItsWholeCloseButtonOnTheScreen) {
    // Counts the buttons measured over all three screen sizes. Without it the test would pass with
    // nothing checked if the nodes were renamed or the list of popups came back empty.
    int measured = 0;
    for (const auto [width, height] : {std::pair(1080, 1920), std::pair(1080, 2520), std::pair(1536, 2048)}) {
        Screen::SetSize(width, height);
        for (const std::string& path : Content::List("ui/popups")) {
            const Ref<Node> canvas = Spawn(R"({"Canvas":{}})");
            const Ref<Node> popup = Spawn(fmt::format(R"({{"use": "{}"}})", path), canvas);
            popup->Walk([&](Node& node) {
                if (node.Name() != "CloseButton" || !node.Get<UiRect>()) return;
                // Measured as the popup stands once open, whatever its opening animation starts from.
                for (Node* at = &node; at && at != &*canvas; at = at->Parent().Get())
                    at->SetLocalScale(Vector3(1));
                ++measured;
                for (const Vector3& corner : UiRect::Of(node).WorldCorners()) {
                    // Half a pixel is allowed on each side for rounding.
                    EXPECT_GE(corner.x, -0.5f) << path << " at " << width << "x" << height;
                    EXPECT_LE(corner.x, width + 0.5f) << path << " at " << width << "x" << height;
                    EXPECT_GE(corner.y, -0.5f) << path << " at " << width << "x" << height;
                    EXPECT_LE(corner.y, height + 0.5f) << path << " at " << width << "x" << height;
                }
            });
            // Removed before the next popup is spawned, so that canvases do not pile up over the
            // loops.
            canvas->Destroy();
        }
    }
    EXPECT_GT(measured, 60) << "the popups' close buttons are not found";
}

} // namespace
} // namespace Vostrelin
