/*
 * Drives the debug menu as a player would, with keys and fingers sent to Input, and checks what it
 * shows, which callbacks it runs and what input it leaves for the game. Each test adds sections to
 * the menu, shows it and runs a frame, and then finds rows by their label through PlaceOf.
 * Sections start closed, so a row has no place until its section's title has been tapped. Places
 * are in screen pixels with y growing upwards, so a rectangle's y is its lower edge.
 */
#include "engine/ui/debug/DebugMenu.h"

#include "engine/platform/InputState.h"
#include "tests/engine/ui/InterfaceTest.h"

namespace Engine {
namespace {

class DebugMenuTest : public InterfaceTest {
protected:
    DebugMenu& Menu() { return GetSystem<DebugMenu>(); }

    // Tap runs two frames, one for the press and one for the release, so a row that this tap
    // reveals can be looked up by the next TapRow. The ASSERT leaves only this helper: a missing
    // row is reported and the calling test goes on without the tap.
    void TapRow(std::string_view label) {
        const auto place = Menu().PlaceOf(label);
        ASSERT_TRUE(place) << label;
        Tap(place->Center());
    }

    // The key is down for one frame and up for the next, so a second Hit of the same key counts as
    // a new press.
    void Hit(Key key) {
        Input::SendKey(key, true);
        runtime.RunFrame();
        Input::SendKey(key, false);
        runtime.RunFrame();
    }
};

TEST_F(DebugMenuTest, OpensOnlyByTheToggleInputItWasGiven) {
    Menu().AddSection("Money");
    Hit(Key::F1);
    Hit(Key::MiddleMouse);
    EXPECT_FALSE(Menu().IsShown());

    Menu().SetToggleInput({.key = Key::F1, .middleMouse = true, .threeFingerTap = true});
    Hit(Key::F1);
    EXPECT_TRUE(Menu().IsShown());
    Hit(Key::MiddleMouse);
    EXPECT_FALSE(Menu().IsShown());
    // All three fingers go down before the single frame runs, at x 100, 140 and 180, so the menu
    // meets them together and not as three separate touches.
    for (int finger = 0; finger < 3; ++finger)
        Input::SendPointerDown(finger, {100.0f + finger * 40, 500});
    runtime.RunFrame();
    EXPECT_TRUE(Menu().IsShown());
}

TEST_F(DebugMenuTest, RowsRunWhenTappedAndDynamicRowsOnlyWhileShown) {
    int taps = 0;
    int asked = 0;
    bool on = false;
    DebugSection& section = Menu().AddSection("Money");
    section.AddButton("Add", [&] { ++taps; });
    section.AddToggle("Switch", [&] { return on; }, [&](bool value) { on = value; });
    section.AddDynamicInfo([&] { return fmt::format("asked {}", ++asked); });
    Menu().AddSection("Time");
    Menu().Show();
    runtime.RunFrame();
    EXPECT_EQ(asked, 0) << "a closed section asks nothing";
    EXPECT_FALSE(Menu().PlaceOf("Add"));

    TapRow("Money");
    TapRow("Add");
    TapRow("Switch");
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(on);
    // How often a shown row is asked is left open; what matters is that it is asked once its
    // section is open.
    EXPECT_GT(asked, 0);

    Menu().Hide();
    // Counted after Hide, so that the calls made while the panel was shown don't matter and any
    // later one fails the test.
    const int before = asked;
    runtime.RunFrame();
    runtime.RunFrame();
    EXPECT_EQ(asked, before) << "a hidden panel asks nothing";
}

TEST_F(DebugMenuTest, ARowTooNarrowForItsLabelGrowsLinesRatherThanCuttingIt) {
    int taps = 0;
    int switches = 0;
    bool on = false;
    DebugSection& section = Menu().AddSection("Offers");
    section.AddButton("Short", [] {});
    // A run of 40 letters has no space to break at, so labels joined from it by single spaces wrap
    // into one line for each run: three for the button, two for the toggle.
    const std::string longLabel(40, 'W');
    section.AddButton(longLabel + " " + longLabel + " " + longLabel, [&] { ++taps; });
    section.AddToggle(
        "Switch " + longLabel + " " + longLabel, [&] { return on; },
        [&](bool value) {
            on = value;
            ++switches;
        });
    Menu().Show();
    runtime.RunFrame();
    TapRow("Offers");
    runtime.RunFrame();
    const auto shortPlace = Menu().PlaceOf("Short");
    const auto longPlace = Menu().PlaceOf(longLabel + " " + longLabel + " " + longLabel);
    ASSERT_TRUE(shortPlace && longPlace);
    EXPECT_FLOAT_EQ(longPlace->width, shortPlace->width) << "both span the row";
    EXPECT_GT(longPlace->height, 2.5f * shortPlace->height) << "three lines of text";
    // A tenth of the height above the lower edge falls within the lowest of three lines, well away
    // from the centre that other taps use.
    Tap({longPlace->Center().x, longPlace->y + longPlace->height * 0.1f});
    EXPECT_EQ(taps, 1) << "its lowest line is still the button";

    const auto switchPlace = Menu().PlaceOf("Switch " + longLabel + " " + longLabel);
    ASSERT_TRUE(switchPlace);
    EXPECT_GT(switchPlace->height, 1.5f * shortPlace->height) << "two lines beside its box";
    Tap(switchPlace->Center());
    EXPECT_TRUE(on) << "a tap on the label switches it";
    EXPECT_EQ(switches, 1);

    // A finger that scrolls the page from the label leaves the switch as it was, at the press and at the release.
    const Vector2 from = Menu().PlaceOf("Switch " + longLabel + " " + longLabel)->Center();
    Press(from);
    EXPECT_EQ(switches, 1) << "a press alone switches nothing";
    // Four steps of 15 pixels take the finger 60 pixels down, a frame for each, so that the
    // movement is seen as a drag before the release.
    for (int move = 1; move <= 4; ++move)
        MoveTo(from + Vector2(0, -15.0f * move));
    Release();
    EXPECT_TRUE(on);
    EXPECT_EQ(switches, 1) << "a drag is no tap";
}

TEST_F(DebugMenuTest, ADynamicRowWithNothingToSayLeavesNoGap) {
    std::string said;
    DebugSection& section = Menu().AddSection("Probe");
    section.AddButton("First", [] {});
    section.AddDynamicInfo([&] { return said; });
    section.AddButton("Second", [] {});
    section.AddButton("Third", [] {});
    Menu().Show();
    runtime.RunFrame();
    TapRow("Probe");
    runtime.RunFrame();
    // Measures from lower edge to lower edge, which for rows of equal height is one row's step.
    // Second and Third have nothing between them and so give the plain step to compare with. Both
    // labels must be on show, as the places are used unchecked.
    const auto gap = [&](std::string_view upper, std::string_view lower) {
        return Menu().PlaceOf(upper)->y - Menu().PlaceOf(lower)->y;
    };
    EXPECT_FLOAT_EQ(gap("First", "Second"), gap("Second", "Third"));
    // The row's callback holds this string by reference, so the change reaches it without touching
    // the section.
    said = "running";
    runtime.RunFrame();
    runtime.RunFrame();
    EXPECT_GT(gap("First", "Second"), gap("Second", "Third")) << "a line once it has one";
}

TEST_F(DebugMenuTest, TouchesOnThePanelAreItsOwnAndTheRestReachTheGame) {
    Menu().AddSection("Money");
    Menu().Show();
    runtime.RunFrame();
    const auto area = Menu().Area();
    ASSERT_TRUE(area);
    EXPECT_GT(area->XMax(), Screen::Size().x - 1) << "it stands top right";
    EXPECT_GT(area->YMax(), Screen::Size().y - 1);

    Press(area->Center());
    EXPECT_TRUE(Input::Touches().empty());
    EXPECT_FALSE(Input::PointerPressed());
    Release();

    // Halfway between the bottom of the screen and the panel's lower edge, in line with the panel
    // but outside it.
    const Vector2 below{area->Center().x, area->y / 2};
    Press(below);
    EXPECT_EQ(Input::Touches().size(), 1u);
    Release();

    Menu().Hide();
    // The area was measured before hiding, so this is the very point whose press the panel kept to
    // itself above.
    Press(area->Center());
    EXPECT_EQ(Input::Touches().size(), 1u) << "a hidden panel claims nothing";
    Release();
}

TEST_F(DebugMenuTest, AListOfChoicesOpenPastThePanelsBottomKeepsEveryTouchOnItFromTheGame) {
    // Enough rows before the selector to bring it down to the panel's bottom edge, so that its list opens below it.
    DebugSection& probe = Menu().AddSection("Probe");
    probe.AddButton("Row", [] {});
    Menu().Show();
    runtime.RunFrame();
    TapRow("Probe");
    runtime.RunFrame();
    const Rect area = *Menu().Area();
    const float rowStep = Menu().PlaceOf("Probe")->y - Menu().PlaceOf("Row")->y;
    // Fillers take the place of Row and those below it, leaving the selector's lower edge between
    // one and two steps above the panel's. With 400 pixels below Row and a step of 45, say, 400 /
    // 45 gives 8 and so 7 fillers, and the selector ends 400 - 7 * 45 = 85 pixels above the edge.
    const int fillers = static_cast<int>((Menu().PlaceOf("Row")->y - area.y) / rowStep) - 1;
    Menu().Hide();
    // The measured section has to go, or its title would push Quality and the rows under it lower
    // than was reckoned.
    Menu().RemoveSection(probe);

    int chosen = -1;
    DebugSection& section = Menu().AddSection("Quality");
    for (int row = 0; row < fillers; ++row)
        section.AddButton(fmt::format("Filler {}", row), [] {});
    section.AddSelector(
        "Level", {"Low", "Medium", "High", "Ultra", "Extreme", "Insane"}, [&] { return chosen; },
        [&](int value) { chosen = value; });
    Menu().Show();
    runtime.RunFrame();
    TapRow("Quality");
    runtime.RunFrame();
    const auto selector = Menu().PlaceOf("Level");
    ASSERT_TRUE(selector);
    ASSERT_GT(selector->y, area.y) << "the selector itself is on the panel";
    Tap(selector->Center());
    runtime.RunFrame();
    const auto last = Menu().PlaceOf("Insane");
    ASSERT_TRUE(last) << "the list is open";
    ASSERT_LT(last->Center().y, area.y) << "and reaches out below the panel";

    Press(last->Center());
    EXPECT_TRUE(Input::Touches().empty()) << "the press is the panel's";
    EXPECT_FALSE(Input::PointerPressed());
    // Lifted at the place measured while the list was open. Release would take the position from
    // Input, which has just reported no touch.
    Input::SendPointerUp(0, last->Center());
    runtime.RunFrame();
    EXPECT_TRUE(Input::Touches().empty()) << "and so is its release";
    EXPECT_FALSE(Input::PointerReleased());
    // Choices are numbered from 0, so the last of the six is 5.
    EXPECT_EQ(chosen, 5);
    runtime.RunFrame();
    EXPECT_TRUE(Input::Touches().empty());
}

// The panel is in front of everything: Escape closes its open list first, then the panel, and only then reaches the
// game.
TEST_F(DebugMenuTest, EscapeClosesThePanelsListThenThePanelBeforeTheGameSeesIt) {
    int backs = 0;
    const auto escape = [&] {
        Input::SendKey(Key::Escape, true);
        runtime.RunFrame();
        // Read in the frame where the key goes down, and added as 0 or 1, so backs counts the
        // presses that got through to the game.
        backs += Input::BackPressed();
        Input::SendKey(Key::Escape, false);
        runtime.RunFrame();
        runtime.RunFrame();
    };
    DebugSection& section = Menu().AddSection("Popups");
    section.AddListPicker("Open", [] { return std::vector<std::string>{"Shop", "Settings"}; }, [](int) {});
    Menu().Show();
    runtime.RunFrame();
    TapRow("Popups");
    TapRow("Open");
    runtime.RunFrame();
    ASSERT_TRUE(Menu().PlaceOf("Settings")) << "the list is open";

    escape();
    EXPECT_TRUE(Menu().IsShown());
    EXPECT_FALSE(Menu().PlaceOf("Settings")) << "the list closed";
    escape();
    EXPECT_FALSE(Menu().IsShown());
    EXPECT_EQ(backs, 0) << "the game saw neither press";
    escape();
    EXPECT_EQ(backs, 1) << "with the panel closed the game has the key";
}

TEST_F(DebugMenuTest, KeepsTheOrderOfSectionsAndDropsRemovedOnes) {
    const DebugSection& first = Menu().AddSection("First");
    Menu().AddSection("Second");
    Menu().AddSection("Urgent", 1);
    Menu().RemoveSection(first);
    std::vector<std::string> titles;
    for (const auto& section : Menu().Sections())
        titles.push_back(section->Title());
    // Urgent came last but was given 1, and stands ahead of Second, which was given no number.
    EXPECT_EQ(titles, (std::vector<std::string>{"Urgent", "Second"}));
}

TEST_F(DebugMenuTest, SubPagesAreFilledAfreshEachTimeTheyOpen) {
    int fills = 0;
    DebugSection& section = Menu().AddSection("Tools");
    // The number in the text tells which filling is on show: a page kept from its first opening
    // would still read "filled 1" after the second.
    section.AddSubPage("More", [&](DebugPage& page) { page.AddInfo(fmt::format("filled {}", ++fills)); });
    Menu().Show();
    runtime.RunFrame();
    TapRow("Tools");
    TapRow("More");
    runtime.RunFrame();
    EXPECT_TRUE(std::ranges::count(Menu().ShownTexts(), std::string("filled 1")));
    TapRow("< Back");
    runtime.RunFrame();
    TapRow("More");
    runtime.RunFrame();
    EXPECT_TRUE(std::ranges::count(Menu().ShownTexts(), std::string("filled 2")));
}

} // namespace
} // namespace Engine
