/*
 * Builds small trees of interface nodes from JSON and compares the rectangles that layout gives
 * them with ones worked out by hand. Place reports left, top, width and height in canvas units,
 * and the 540 by 960 screen is 1080 by 1920 of these. Show runs the first frame; after a later
 * change to a group or the screen, a test runs another frame or calls Layout::Rebuild before it
 * measures.
 */
#include "engine/ui/Text.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "tests/engine/ui/InterfaceTest.h"

namespace Engine {
namespace {

using UiLayoutTest = InterfaceTest;

TEST_F(UiLayoutTest, AnchorsFollowTheScreenEvenWhileInactive) {
    Show(R"({"children": [
        {"name": "Corner", "UiRect": {"anchor": "topRight", "pivot": "topRight", "pos": [-10, -20], "size": [200, 100]}},
        {"name": "Strip", "active": false, "UiRect": {"anchor": "stretchBottom", "pos": [0, 50], "size": 100, "margin": [10, 0, 30, 0]}}]})");
    // The right edge is 10 in from 1080, so the left is 1080 - 10 - 200 = 870.
    EXPECT_EQ(Place("Corner"), Vector4(870, 20, 200, 100));
    // The margins leave 1080 - 10 - 30 = 1040 of the width. Its middle is 50 above the bottom, so
    // its top is at 1920 - 100 = 1820.
    EXPECT_EQ(Place("Strip"), Vector4(10, 1820, 1040, 100));

    // Only the width changes, so the scale stays and the canvas becomes 1440 wide.
    Screen::SetSize(720, 960);
    runtime.RunFrame();
    EXPECT_EQ(Place("Corner"), Vector4(1230, 20, 200, 100));
    EXPECT_EQ(Place("Strip"), Vector4(10, 1820, 1400, 100));
}

TEST_F(UiLayoutTest, MovingCloningAndReparentingTheNodeKeepTheRectangleTrue) {
    Show(R"({"children": [{"name": "Box", "UiRect": {"size": 400, "pos": [100, 0]}},
                          {"name": "Coin", "UiRect": {"anchor": "bottomLeft", "size": 50}}]})");
    UiRect& coin = Find("Coin");
    Node& node = coin.GetNode();
    node.SetPosition({100, 200, 0});
    // Positions are in pixels and anchored ones in canvas units, hence the doubling.
    EXPECT_EQ(coin.AnchoredPosition(), Vector2(200, 400));

    const Ref<Node> copy = Clone(node, Find("Box").GetNode());
    EXPECT_EQ(copy->Require<UiRect>().AnchoredPosition(), Vector2(200, 400));
    // Box is 400 across, so its bottom left corner is at (-200, -200) from its middle, and (200,
    // 400) from there is (0, 200).
    EXPECT_EQ(copy->LocalPosition(), Vector3(0, 200, 0));

    node.SetParent(Find("Box").GetNode(), Keep::WorldPose);
    EXPECT_EQ(node.Position(), Vector3(100, 200, 0));
    copy->SetParent(canvas, Keep::LocalPose);
    // Keeping the local pose keeps the anchored position, now from the canvas's corner, and not
    // the (0, 200) it had within Box.
    EXPECT_EQ(copy->Position(), Vector3(100, 200, 0));
}

TEST_F(UiLayoutTest, NestedGroupsFollowTheirContent) {
    Show(R"({"name": "Column", "UiRect": {"anchor": "topLeft", "pivot": "topLeft", "size": [600, 0]},
        "VerticalLayoutGroup": {"spacing": 10, "padding": 20}, "ContentSizeFitter": {"height": true}, "children": [
            {"name": "Story", "Text": {"text": "one", "size": 50, "wrap": true}},
            {"name": "Row", "HorizontalLayoutGroup": {"spacing": 5}, "children": [
                {"name": "Icon", "UiRect": {"size": 80}},
                {"name": "Rest", "LayoutElement": {"flexibleWidth": 1}},
                {"name": "Badge", "UiRect": {"size": 500}, "LayoutElement": {"ignore": true}}]}]})");
    // One line of Story is 58 high: 20 + 58 + 10 + 80 + 20 = 188. Badge, though 500 in size, adds
    // nothing.
    EXPECT_EQ(Place("Column"), Vector4(0, 0, 600, 188));
    EXPECT_EQ(Place("Icon"), Vector4(20, 88, 80, 80));
    // Rest takes what Icon leaves: 560 - 80 - 5 = 475.
    EXPECT_EQ(Place("Rest"), Vector4(105, 88, 475, 80));

    Find<Text>("Story").SetText("so many words that they need a second line");
    Layout::Rebuild(Find("Column"));
    // A second line adds another 58 to the 88 from before.
    EXPECT_EQ(Place("Icon").y, 146);

    Find("Story").GetNode().SetActive(false);
    Find("Icon").SetSizeDelta({80, 100});
    runtime.RunFrame();
    // An inactive child takes its spacing with it: 20 + 100 + 20.
    EXPECT_EQ(Place("Column"), Vector4(0, 0, 600, 140));
}

TEST_F(UiLayoutTest, AShrinkingColumnScalesItsChildrenDownToFitAndBackWhenThereIsRoom) {
    Show(R"({"name": "Column", "UiRect": {"anchor": "topLeft", "pivot": "top", "pos": [150, 0], "size": [300, 300]},
        "VerticalLayoutGroup": {"spacing": 20, "align": "top", "shrink": true},
        "children": [{"UiRect": {"size": 100}}, {"name": "Second", "UiRect": {"size": 100}},
                     {"name": "Last", "UiRect": {"size": 100}}]})");
    // The three need 340 where there are 300: all is drawn at 300 / 340 of its size, from the top down.
    EXPECT_EQ(Place("Last"), Vector4(106, 212, 88, 88));

    Find("Second").GetNode().SetActive(false);
    runtime.RunFrame();
    // Two children need 220, which fits, so they return to full size.
    EXPECT_EQ(Place("Last"), Vector4(100, 120, 100, 100));
}

TEST_F(UiLayoutTest, GridWrapsToItsWidthOrItsCount) {
    Show(R"({"name": "Grid", "UiRect": {"anchor": "topLeft", "pivot": "topLeft", "size": [340, 0]},
        "GridLayoutGroup": {"cell": 100, "spacing": 20}, "ContentSizeFitter": {"height": true},
        "children": [{}, {}, {}, {"name": "Fourth"}]})");
    // Three columns fill the width exactly, 3 * 100 + 2 * 20 = 340, and the fourth cell starts a
    // new row.
    EXPECT_EQ(Place("Fourth"), Vector4(0, 120, 100, 100));
    EXPECT_EQ(Place("Grid").w, 220);

    Find<GridLayoutGroup>("Grid").SetConstraint(GridConstraint::FixedColumnCount);
    runtime.RunFrame();
    // Two columns take 220 and stand centred, 60 in from the left, so the second starts at 60 +
    // 120 = 180.
    EXPECT_EQ(Place("Fourth"), Vector4(180, 120, 100, 100));
}

TEST_F(UiLayoutTest, LayoutRestsWhileNothingChanges) {
    struct Counter : UiComponent, LayoutController {
        // Arranges nothing and only counts, so runs stays at 0 unless a layout pass comes to its
        // node.
        void Arrange(int /*axis*/) override { ++runs; }
        int runs = 0;
    };
    const Ref<Node> list =
        Show(R"({"use": "ui/kit/scroll", "set": {"Content": {"children": [{"Text": {"text": "row"}}]}}})");
    const Counter& counter = list->Find("Content")->Add<Counter>();
    runtime.RunFor(0.5);
    EXPECT_EQ(counter.runs, 0);
}

} // namespace
} // namespace Engine
