/*
 * Drives a card through a range of widths and checks which of its two looks shows and where its
 * icon and button sit. Each test spawns the same JSON card, 300 units wide, and changes the width
 * through one helper that also runs a frame. The assertions then read the active flags, anchors
 * and offsets straight from the nodes. Together the tests cover the threshold, the return to the
 * authored layout, and the absence of writes between crossings.
 */
#include "game/shop/ShopCardWidthSwitch.h"

#include "engine/ui/UiRect.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

// A card whose icon moves to the left and whose button moves to the right once it is wide.
constexpr std::string_view Card = R"({"Canvas":{},"children":[{"name":"Card","UiRect":{"size":[300,440]},
    "ShopCardWidthSwitch":{"_narrow":"Narrow","_wide":"Wide","_wideRects":[
      {"Rect":"Icon","AnchorMin":[0,0.5],"AnchorMax":[0,0.5],"OffsetMin":[20,-90],"OffsetMax":[200,90]},
      {"Rect":"Button","AnchorMin":[1,0],"AnchorMax":[1,0],"OffsetMin":[-280,60],"OffsetMax":[-16,176]}]},
    "children":[
      {"name":"Narrow","UiRect":{}},
      {"name":"Wide","active":false,"UiRect":{}},
      {"name":"Icon","UiRect":{"anchor":"top","pos":[0,-160],"size":210}},
      {"name":"Button","UiRect":{"anchor":"bottom","pos":[0,70],"size":[264,116]}}]}]})";

class ShopCardWidthSwitchTest : public EngineTest {
protected:
    // Declared first because members initialise in declaration order: the card is looked up in
    // this tree, and the icon and button in the card.
    Ref<Node> canvas = Spawn(Card);
    Node& card = *canvas->Find("Card");
    UiRect& icon = UiRect::Of(*card.Find("Icon"));
    UiRect& button = UiRect::Of(*card.Find("Button"));

    // The frame after the resize gives the switch its chance to react, so callers can assert
    // straight away.
    void SetWidth(float width) {
        UiRect::Of(card).SetSizeAlong(0, width);
        runtime.RunFrame();
    }
    // Both flags are checked, so a card showing both looks, or neither, counts as neither wide nor
    // narrow.
    bool ShowsWide() const { return card.Find("Wide")->IsActiveSelf() && !card.Find("Narrow")->IsActiveSelf(); }
    bool ShowsNarrow() const { return !card.Find("Wide")->IsActiveSelf() && card.Find("Narrow")->IsActiveSelf(); }
};

TEST_F(ShopCardWidthSwitchTest, WideFrom330UnitsInclusive) {
    // 329.99 shows that the width is not rounded up to 330, and the closing 329 comes after 960 to
    // cover the way back.
    const struct {
        float width;
        bool wide;
    } cases[] = {{300, false}, {329, false}, {329.99f, false}, {330, true}, {465, true}, {960, true}, {329, false}};
    for (const auto& c : cases) {
        SetWidth(c.width);
        EXPECT_EQ(card.Require<ShopCardWidthSwitch>().IsWide(), c.wide) << c.width;
        EXPECT_TRUE(c.wide ? ShowsWide() : ShowsNarrow()) << c.width;
        EXPECT_EQ(icon.AnchorMin(), c.wide ? Vector2(0, 0.5f) : Vector2(0.5f, 1)) << c.width;
    }
}

// Wide takes the listed layout; narrow again gives back the one the card was made with.
TEST_F(ShopCardWidthSwitchTest, NarrowAgainRestoresTheAuthoredLayout) {
    runtime.RunFrame();
    // Recorded from the live card rather than written as numbers, since the JSON gives these two
    // by position and size, not by offsets.
    const Vector2 iconMin = icon.OffsetMin(), iconMax = icon.OffsetMax();
    const Vector2 buttonMin = button.OffsetMin(), buttonMax = button.OffsetMax();

    SetWidth(465);
    EXPECT_EQ(icon.OffsetMin(), Vector2(20, -90));
    EXPECT_EQ(icon.OffsetMax(), Vector2(200, 90));
    EXPECT_EQ(button.AnchorMax(), Vector2(1, 0));
    EXPECT_EQ(button.OffsetMin(), Vector2(-280, 60));
    // Both anchors sit at x = 1, so the width is the offsets' difference: -16 - (-280) = 264, as
    // authored.
    EXPECT_NEAR(button.Width(), 264, 1e-3f);

    SetWidth(300);
    EXPECT_EQ(icon.AnchorMin(), Vector2(0.5f, 1));
    EXPECT_EQ(icon.AnchorMax(), Vector2(0.5f, 1));
    EXPECT_EQ(icon.OffsetMin(), iconMin);
    EXPECT_EQ(icon.OffsetMax(), iconMax);
    EXPECT_EQ(button.OffsetMin(), buttonMin);
    EXPECT_EQ(button.OffsetMax(), buttonMax);
}

// Between crossings nothing is touched: what others change on the card stays changed.
TEST_F(ShopCardWidthSwitchTest, AppliesOnlyWhenTheStateChanges) {
    SetWidth(329);
    ASSERT_TRUE(ShowsNarrow());
    icon.SetAnchoredPosition({5, -50});
    // Set against the narrow state on purpose: a switch that reapplied its state each frame would
    // hide this again.
    card.Find("Wide")->SetActive(true);
    SetWidth(320);
    runtime.RunFrame();
    EXPECT_EQ(icon.AnchoredPosition(), Vector2(5, -50)) << "still narrow";
    EXPECT_TRUE(card.Find("Wide")->IsActiveSelf());

    SetWidth(330);
    EXPECT_TRUE(ShowsWide());
    button.SetAnchoredPosition({-100, 100});
    card.Find("Narrow")->SetActive(true);
    SetWidth(960);
    EXPECT_EQ(button.AnchoredPosition(), Vector2(-100, 100)) << "still wide";
    EXPECT_TRUE(card.Find("Narrow")->IsActiveSelf());

    // Crossing back must override the hand-made change too, hiding Wide while Narrow is already
    // active.
    SetWidth(329);
    EXPECT_TRUE(ShowsNarrow());
}

} // namespace
} // namespace Vostrelin
