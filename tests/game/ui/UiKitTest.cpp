/*
 * Checks UI widgets and layout helpers by what they show after simulated taps, new text or a new
 * screen size. Each test spawns its nodes from JSON on a canvas of its own, sends input or calls a
 * setter, lets frames pass, and then reads scales, sizes, alphas or recorded events. Many effects
 * come in a later frame, so the runs between an action and its check matter, and their lengths are
 * picked against the durations in the JSON or in the widget.
 */
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/layout/LinearLayoutGroup.h"
#include "game/ui/layout/ScaleToFitRoom.h"
#include "game/ui/widgets/CityNameBadge.h"
#include "game/ui/widgets/ExtendedButton.h"
#include "game/ui/widgets/NearCrashText.h"
#include "game/ui/widgets/StarsRandomPositionInCircle.h"
#include "game/ui/widgets/TextLinkHandler.h"
#include "game/ui/widgets/TextStrikeLine.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

class UiKit : public EngineTest {
protected:
    Ref<Node> OnCanvas(std::string_view json) {
        const Ref<Node> node = Spawn(json, _canvas);
        // Several frames pass here, so a caller can read sizes and screen positions straight away.
        // An effect that starts on creation has already run for 0.05 s when the node is returned.
        runtime.RunFor(0.05);
        return node;
    }
    static Vector2 CentreOf(Node& node) { return UiRect::Of(node).ScreenCenter(); }

private:
    Ref<Node> _canvas = Spawn(R"({"Canvas":{}})");
};

TEST_F(UiKit, AButtonPlaysTheAnimationOfEachStateItEnters) {
    int buttons = 0;
    const auto button = [&](std::string_view pressedOnClick) {
        // Gives x of -300, 0 and 300 in turn. The buttons are 200 wide, so gaps of 100 stay
        // between them and a press on one cannot land on another that is still on the canvas.
        const int x = -300 + 300 * buttons++;
        return OnCanvas(
            fmt::format(R"({{"UiRect":{{"size":200,"pos":[{},0]}},"Image":{{}},"ExtendedButton":{{}},"ClipPlayer":{{}},
            "ExtendedButtonAnimator":{{"_useOnClickWithPressed":{},
              "_pressed":{{"type":"ScaleAnimation","_duration":0.2,"_forwardScale":1.5}},
              "_disabled":{{"type":"ScaleAnimation","_duration":0.2,"_forwardScale":0.5}}}}}})",
                        x, pressedOnClick));
    };
    const auto scale = [](const Ref<Node>& node) { return node->LocalScale().x; };

    // A click plays the pressed animation once it is released over the button.
    const Ref<Node> clicked = button("true");
    Input::SendPointerDown(0, CentreOf(*clicked));
    runtime.RunFor(0.3);
    EXPECT_EQ(scale(clicked), 1) << "not while the finger is down";
    Input::SendPointerUp(0, CentreOf(*clicked));
    runtime.RunFor(0.3);
    EXPECT_NEAR(scale(clicked), 1.5f, 1e-3f);

    // A press dragged off plays nothing; with presses followed, the finger going down plays it.
    const Ref<Node> dragged = button("true");
    Input::SendPointerDown(0, CentreOf(*dragged));
    runtime.RunFor(0.05);
    // The finger is 2000 away from the 200 wide face before it lifts, so the release makes no
    // click. The move gets frames of its own, so the button has seen it before the release
    // arrives.
    Input::SendPointerMove(0, CentreOf(*dragged) + Vector2(2000, 0));
    runtime.RunFor(0.05);
    Input::SendPointerUp(0, CentreOf(*dragged) + Vector2(2000, 0));
    runtime.RunFor(0.3);
    EXPECT_EQ(scale(dragged), 1);
    const Ref<Node> pressed = button("false");
    Input::SendPointerDown(0, CentreOf(*pressed));
    runtime.RunFor(0.3);
    EXPECT_NEAR(scale(pressed), 1.5f, 1e-3f);
    Input::SendPointerUp(0, CentreOf(*pressed));

    // Locking it plays the disabled one; the normal state has none, and entering it changes nothing.
    pressed->Require<ExtendedButton>().SetInteractable(false);
    runtime.RunFor(0.3);
    EXPECT_NEAR(scale(pressed), 0.5f, 1e-3f);
    pressed->Require<ExtendedButton>().SetInteractable(true);
    runtime.RunFor(0.3);
    EXPECT_NEAR(scale(pressed), 0.5f, 1e-3f);
}

// Held down, the button keeps its pressed look as the finger slides off, and tells its release; locking it still
// shows it locked.
TEST_F(UiKit, AButtonHeldDownStaysPressedOffItsFaceUntilReleasedOrLocked) {
    const Ref<Node> node =
        OnCanvas(R"({"UiRect":{"size":200},"Image":{},"ExtendedButton":{"_keepPressedWhileHeld":true}})");
    auto& button = node->Require<ExtendedButton>();
    std::vector<SelectionState> entered;
    for (const SelectionState state : {SelectionState::Normal, SelectionState::Pressed, SelectionState::Disabled})
        button.OnEntered(state).Subscribe(this, [&entered, state] { entered.push_back(state); });
    int released = 0;
    button.PointerUp.Subscribe(this, [&released](const PointerEvent&) { ++released; });
    // Reads the scale the button is drawn with, not the node's own scale. The 0.95 limit tells a
    // pressed look from a released one without fixing the depth of the squash.
    const auto squashed = [&] { return UiRect::Of(*node).drawScale.y < 0.95f; };
    const Vector2 centre = CentreOf(*node);
    const Vector2 outside = centre + Vector2(1000, 0);

    Input::SendPointerDown(0, centre);
    runtime.RunFor(0.3);
    Input::SendPointerMove(0, outside);
    runtime.RunFor(0.3);
    EXPECT_EQ(entered, (std::vector{SelectionState::Pressed, SelectionState::Pressed})) << "told again off its face";
    EXPECT_TRUE(squashed());
    Input::SendPointerUp(0, outside);
    runtime.RunFor(0.3);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(entered.back(), SelectionState::Normal);
    EXPECT_FALSE(squashed());

    entered.clear();
    Input::SendPointerDown(0, centre);
    runtime.RunFor(0.05);
    button.SetInteractable(false);
    runtime.RunFor(0.3);
    // The lock goes straight from Pressed to Disabled, with no Normal in between, though the
    // finger is still down.
    EXPECT_EQ(entered, (std::vector{SelectionState::Pressed, SelectionState::Disabled}));
    EXPECT_TRUE(button.Disabled());
    EXPECT_FALSE(squashed());
    Input::SendPointerUp(0, centre);
    runtime.RunFor(0.05);
    // The release is told on a locked button too: one from the first part and one from here make
    // 2.
    EXPECT_EQ(released, 2);
}

// Plain has no divider and sits between Rubies and Tickets. With Tickets hidden, Rubies becomes
// the last counter that has a divider and loses it, although Plain is still visible after it.
TEST_F(UiKit, ABarShowsDividersBetweenItsVisibleCountersOnly) {
    const Ref<Node> bar = OnCanvas(R"({"UiRect":{},"CurrencyBarDividers":{},"children":[
        {"name":"Coins","UiRect":{},"children":[{"name":"Divider","UiRect":{}}]},
        {"name":"Rubies","UiRect":{},"children":[{"name":"Divider","UiRect":{}}]},
        {"name":"Plain","UiRect":{}},
        {"name":"Tickets","UiRect":{},"children":[{"name":"Divider","UiRect":{}}]}]})");
    const auto shown = [&](const char* counter) {
        return bar->Find(counter + std::string("/Divider"))->IsActiveSelf();
    };
    EXPECT_TRUE(shown("Coins") && shown("Rubies") && !shown("Tickets")) << "none after the last";

    bar->Find("Tickets")->SetActive(false);
    runtime.RunFrame();
    EXPECT_TRUE(shown("Coins") && !shown("Rubies"));
    EXPECT_FALSE(shown("Tickets")) << "a hidden counter's divider is left as it was";
    bar->Find("Tickets")->SetActive(true);
    runtime.RunFrame();
    EXPECT_TRUE(shown("Coins") && shown("Rubies") && !shown("Tickets"));
}

TEST_F(UiKit, AStrikeLineCrossesTheGlyphsItsTextShows) {
    const Ref<Node> amount = OnCanvas(R"({"UiRect":{"size":[400,100],"pos":[100,50]},"Text":{"text":"500","size":60},
        "children":[{"name":"Line","UiRect":{},"Image":{},"TextStrikeLine":{"_text":"..","_thickness":6}}]})");
    Text& text = amount->Require<Text>();
    const UiRect& line = UiRect::Of(*amount->Find("Line"));
    // Box around the visible glyphs of the current layout. It starts inverted, at plus and minus
    // infinity, so the first glyph sets both corners. Text with no visible glyph would leave it
    // infinite, so it is called just while the text is "500".
    const auto ink = [&] {
        Vector2 min{Infinity}, max{-Infinity};
        for (const PlacedCharacter& c : text.GetLayout().characters)
            if (c.visible) min = glm::min(min, c.min), max = glm::max(max, c.max);
        return std::pair(min, max);
    };
    const auto [min, max] = ink();
    EXPECT_NEAR(line.SizeDelta().x, max.x - min.x + 8, 1e-3f) << "4 beyond the ink at both ends";
    EXPECT_EQ(line.SizeDelta().y, 6);
    // The line's position counts from the centre of the text's rect. The node's own offset of 100,
    // 50 is no part of it, so a line that added the offset would fail here.
    EXPECT_NEAR(line.AnchoredPosition().x, (min.x + max.x) / 2 - text.GetRect().LocalRect().Center().x, 1e-3f);
    EXPECT_NEAR(line.AnchoredPosition().y, (min.y + max.y) / 2 - text.GetRect().LocalRect().Center().y, 1e-3f);

    const float wide = line.SizeDelta().x;
    text.SetText("12 500");
    runtime.RunFrame();
    EXPECT_GT(line.SizeDelta().x, wide * 1.5f) << "a longer amount, a longer line";
    text.SetText("");
    runtime.RunFrame();
    EXPECT_EQ(line.SizeDelta(), Vector2(0, 0)) << "nothing to strike";

    // Here the line is a sibling of its text. It starts at size 50 and is collapsed to nothing,
    // since the glyph positions are local to the text node.
    const Ref<Node> astray = OnCanvas(R"({"UiRect":{"size":400},"children":[
        {"name":"Text","UiRect":{},"Text":{"text":"500"}},{"name":"Line","UiRect":{"size":50},"TextStrikeLine":{"_text":"../Text"}}]})");
    EXPECT_EQ(UiRect::Of(*astray->Find("Line")).SizeDelta(), Vector2(0, 0)) << "only a child of the text fits it";
}

TEST_F(UiKit, ACityBadgeGrowsWithItsNameUpToItsWidestPlateAndThenShrinksTheFont) {
    const Ref<Node> badge = OnCanvas(R"({"UiRect":{"size":[200,80]},"Image":{},
        "CityNameBadge":{"_plate":".","_text":"Label"},"children":[{"name":"Label","UiRect":{},"Text":{"size":30}}]})");
    CityNameBadge& plate = badge->Require<CityNameBadge>();
    Text& label = badge->Find("Label")->Require<Text>();
    // Measured at size 60 by a lambda that is called on the spot. It leaves the label at 60, and
    // the badge takes that as its full size instead of the 30 in the template, which is why 60 is
    // expected below.
    const float width = [&](const std::string& name) {
        label.SetFontSize(60);
        label.SetText(name);
        return label.PreferredWidth();
    }("NEW YORK CITY OF LIGHTS");
    ASSERT_GT(width, 320) << "the long name must overflow the widest plate";

    plate.SetText("NEW YORK CITY OF LIGHTS");
    // For example, a name 640 wide at size 60 would be set at 60 * 320 / 640 = 30.
    EXPECT_NEAR(label.FontSize(), 60 * 320 / width, 1e-3f) << "shrunk in the ratio of the widest plate to the name";
    EXPECT_EQ(UiRect::Of(*badge).SizeDelta(), Vector2(320, 80)) << "no wider than the widest plate";
    plate.SetText("X");
    EXPECT_EQ(label.FontSize(), 60) << "the set size again";
    EXPECT_EQ(UiRect::Of(*badge).SizeDelta(), Vector2(120, 80)) << "no narrower than the narrowest plate";
    plate.SetText("");
    EXPECT_FALSE(badge->IsActiveSelf()) << "no name, no badge";
}

TEST_F(UiKit, TheBonusTextCountsItsCoinsOrHoldsItsLabelUntilItIsTakenAway) {
    const Ref<Node> bonus =
        OnCanvas(R"({"UiRect":{"size":[400,200]},"NearCrashText":{"_text":"Text","_coinsText":"Coins"},
        "children":[{"name":"Text","UiRect":{},"Text":{}},{"name":"Coins","UiRect":{},"Text":{}}]})");
    NearCrashText& text = bonus->Require<NearCrashText>();
    Text& label = bonus->Find("Text")->Require<Text>();
    Text& coins = bonus->Find("Coins")->Require<Text>();
    EXPECT_EQ(label.Alpha(), 0);
    EXPECT_EQ(coins.Alpha(), 0);

    // In over 0.2 s, settled by 0.3, the count over the next second, then a second's hold and 0.3 s out.
    text.Show("Perfect Shot!", 25);
    EXPECT_EQ(coins.GetText(), "+0");
    runtime.RunFor(0.25);
    EXPECT_NEAR(label.Alpha(), 1, 1e-3f);
    // The checks fall at 0.25, 1.35, 2.25 and 2.65 s, against phase ends at 0.2, 1.3, 2.3 and 2.6
    // s. Each lies 0.05 s from its boundary, so a small change to a duration in the widget needs
    // these runs changed too.
    runtime.RunFor(1.1);
    EXPECT_EQ(coins.GetText(), "+25 <sprite=0>!");
    EXPECT_NEAR(coins.Alpha(), 1, 1e-3f);
    runtime.RunFor(0.9);
    EXPECT_NEAR(label.Alpha(), 1, 1e-3f) << "still held at 2.25 s";
    runtime.RunFor(0.4);
    EXPECT_NEAR(label.Alpha(), 0, 1e-3f);
    EXPECT_NEAR(label.GetNode().LocalScale().x, 1.2f, 1e-3f);

    // Held: no count, the coin line stays at "+0" until a payment, and it goes a second after it is taken away.
    text.ShowAndHold("Air Time!");
    // Longer than the 2.6 s of a whole ordinary run, so a label that is still opaque is not on
    // that timetable.
    runtime.RunFor(3);
    EXPECT_EQ(label.GetText(), "Air Time!");
    EXPECT_NEAR(label.Alpha(), 1, 1e-3f);
    EXPECT_EQ(coins.GetText(), "+0");
    text.UpdateCoins(7);
    EXPECT_EQ(coins.GetText(), "+7 <sprite=0>!");
    text.HideAnimated();
    runtime.RunFor(0.9);
    EXPECT_NEAR(label.Alpha(), 1, 1e-3f);
    runtime.RunFor(0.5);
    EXPECT_NEAR(label.Alpha(), 0, 1e-3f);
}

TEST_F(UiKit, StarsSpreadEvenlyOverTheirDisc) {
    std::string stars, paths;
    for (int i = 0; i < 400; ++i) {
        stars += fmt::format(R"({}{{"name":"S{}","UiRect":{{"size":4}}}})", i ? "," : "", i);
        paths += fmt::format(R"({}"S{}")", i ? "," : "", i);
    }
    const Ref<Node> sky = OnCanvas(R"({"UiRect":{"size":300},"StarsRandomPositionInCircle":{"_radius":120,"_stars":[)" +
                                   paths + R"(]},"children":[)" + stars + "]}");
    sky->Require<StarsRandomPositionInCircle>().PlaceRandomStars();
    int inner = 0;
    for (int i = 0; i < 400; ++i) {
        const float r = Length(UiRect::Of(*sky->Find(fmt::format("S{}", i))).AnchoredPosition());
        EXPECT_LE(r, 120.001f);
        inner += r < 60;
    }
    // A quarter of the area lies within half the radius.
    EXPECT_GT(inner, 60);
    EXPECT_LT(inner, 140);
}

TEST_F(UiKit, LayoutHelpersFitTheScreenAndTheirParents) {
    Screen::SetSize(1080, 2400);
    const Ref<Node> tall = OnCanvas(R"({"UiRect":{},"children":[
        {"name":"Picture","UiRect":{"size":[800,1000]},"FillScreenPicture":{"_followers":["../Star"]}},
        {"name":"Star","UiRect":{"size":10,"pos":[100,200]}},
        {"name":"Large","UiRect":{"size":[2000,3000]},"FillScreenPicture":{}},
        {"name":"Fitted","UiRect":{},"ReferenceHeightFitter":{}},
        {"name":"Half","UiRect":{"size":[1080,1200]},"children":[{"name":"Fitted","UiRect":{},"ReferenceHeightFitter":{}}]}]})");
    runtime.RunFrame();
    // Covering 1080 by 2400 from 800 by 1000 needs the larger of 1080 / 800 = 1.35 and 2400 / 1000
    // = 2.4, so the width becomes 1920 and spills over the sides. The star's y of 200 is scaled by
    // the same 2.4.
    EXPECT_NEAR(UiRect::Of(*tall->Find("Picture")).SizeDelta().y, 2400, 1e-2f) << "scaled by 2.4 to the screen";
    EXPECT_NEAR(UiRect::Of(*tall->Find("Picture")).SizeDelta().x, 1920, 1e-2f);
    EXPECT_NEAR(UiRect::Of(*tall->Find("Star")).AnchoredPosition().y, 480, 1e-2f) << "its follower keeps its place";
    EXPECT_EQ(UiRect::Of(*tall->Find("Large")).SizeDelta(), Vector2(2000, 3000)) << "never below its size";
    Node& half = *tall->Find("Half/Fitted");
    // The parent is 1200 high against a fixed height of 1920, which gives a scale of 0.625. The
    // width is divided by it, 1080 / 0.625 = 1728, so that the scaled child again measures 1080 by
    // 1200.
    EXPECT_NEAR(half.LocalScale().x, 0.625f, 1e-5f);
    EXPECT_NEAR(UiRect::Of(half).SizeDelta().x, 1728, 1e-2f);
    EXPECT_EQ(UiRect::Of(half).SizeDelta().y, 1920);

    Screen::SetSize(1280, 1920);
    const Ref<Node> wide = OnCanvas(R"({"UiRect":{"size":[1080,1920]},"children":[
        {"name":"Back","UiRect":{"anchor":"left","pivot":"left","size":100},"ScreenLeftInset":{}},
        {"name":"Row","UiRect":{"size":[500,100]},"children":[
          {"name":"Long","UiRect":{"size":[1000,50]},"ScaleToFitRoom":{"_linked":["../Short"]}},
          {"name":"Short","UiRect":{"size":[400,50]},"ScaleToFitRoom":{"_linked":["../Long"]}}]},
        {"name":"Column","UiRect":{"size":[200,600]},"VerticalLayoutGroup":{"spacing":20,"padding":[0,0,0,30]},
          "ColumnOverflowShift":{},"children":[{"UiRect":{}},{"UiRect":{}},{"UiRect":{}},{"UiRect":{}},{"UiRect":{}}]}]})");
    runtime.RunFrame();
    // The 1080 wide parent is centred on a 1280 wide screen, so its left edge lies 100 inside the
    // screen's. An inset of 38.3 from the screen is therefore -61.7 from the parent.
    EXPECT_NEAR(UiRect::Of(*wide->Find("Back")).AnchoredPosition().x, 38.3f - 100, 1e-3f) << "38.3 in from the screen";
    EXPECT_NEAR(wide->Find("Row/Long")->LocalScale().x, 0.5f, 1e-5f);
    EXPECT_NEAR(wide->Find("Row/Short")->LocalScale().x, 0.5f, 1e-5f) << "linked: both take the tighter fit";
    const auto bottom = [&] { return wide->Find("Column")->Require<VerticalLayoutGroup>().Padding().bottom; };
    // Five rows take 40 off the bottom padding of 30. Once one row is hidden and another
    // destroyed, three remain and the 30 returns, so neither kind of missing row is counted.
    EXPECT_EQ(bottom(), 30 - 40) << "two rows too many";
    wide->Find("Column")->Child(4)->SetActive(false);
    wide->Find("Column")->Child(3)->Destroy();
    runtime.RunFrame();
    EXPECT_EQ(bottom(), 30);
}

TEST_F(UiKit, FadedOutGraphicsAreLeftOutAndOnlyThoseAreBroughtBack) {
    const Ref<Node> panel = OnCanvas(R"({"UiRect":{},"CullFadedGraphics":{},"children":[
        {"name":"Group","UiRect":{},"CanvasGroup":{},"children":[{"name":"A","UiRect":{},"Image":{}},{"name":"B","UiRect":{},"Image":{}}]},
        {"name":"C","UiRect":{},"Image":{}}]})");
    const auto culled = [&](const char* path) { return panel->Find(path)->Require<Image>().culled; };
    CanvasGroup& group = panel->Find("Group")->Require<CanvasGroup>();
    group.SetAlpha(0);
    panel->Find("Group/B")->Require<Image>().culled = false;
    runtime.RunFrame();
    EXPECT_TRUE(culled("Group/A") && culled("Group/B"));
    EXPECT_FALSE(culled("C"));
    // C lies outside the faded group and is culled by the test, so the component has to remember
    // which graphics it culled itself instead of clearing the flag on whatever it finds visible.
    panel->Find("C")->Require<Image>().culled = true; // by someone else
    group.SetAlpha(1);
    runtime.RunFrame();
    EXPECT_FALSE(culled("Group/A") || culled("Group/B"));
    EXPECT_TRUE(culled("C")) << "not ours to bring back";
}

TEST_F(UiKit, ATappedLinkIsToldByItsId) {
    const Ref<Node> terms =
        OnCanvas(R"({"UiRect":{"size":[800,100]},"Text":{"text":"<link=terms>TERMS OF USE</link>","size":60},
        "TextLinkHandler":{}})");
    std::vector<std::string> clicked;
    terms->Require<TextLinkHandler>().OnClickedOnLinkEvent.Subscribe(
        &*terms, [&](const std::string& id) { clicked.push_back(id); });
    Input::SendPointerDown(0, CentreOf(*terms));
    runtime.RunFrame();
    Input::SendPointerUp(0, CentreOf(*terms));
    runtime.RunFrame();
    // 380 right of the centre is still inside the 800 wide rect, whose edge is at 400, but beyond
    // the glyphs. The tap reaches the text without touching the link.
    Input::SendPointerDown(0, CentreOf(*terms) + Vector2(380, 0));
    runtime.RunFrame();
    Input::SendPointerUp(0, CentreOf(*terms) + Vector2(380, 0));
    runtime.RunFrame();
    EXPECT_EQ(clicked, std::vector<std::string>{"terms"}) << "once, and not beside the link";
}

} // namespace
} // namespace Vostrelin
