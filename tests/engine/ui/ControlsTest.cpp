/*
 * Drives buttons, lists, sliders, toggles and text fields as a player would, by taps, drags, keys
 * and typed text. A test lays out its controls from JSON with Show(), finds them by name, sends
 * input and lets frames run so that it takes effect, then checks clicks, sounds, values or focus.
 * The fixture holds one click counter, shared by the buttons a test watches. Several tests put
 * input or timing close together on purpose, so the order of calls and the pauses between them are
 * part of what is tested.
 */
#include "engine/audio/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/controls/Toggle.h"
#include "tests/engine/ui/InterfaceTest.h"

namespace Engine {
namespace {

class UiControlsTest : public InterfaceTest {
protected:
    // Counts the button's clicks in `clicks`, together with those of other watched buttons. Call
    // it once for a button, as each call subscribes anew.
    Button& Watch(std::string_view name) {
        auto& button = Find<Button>(name);
        button.clicked.Subscribe(this, [this] { ++clicks; });
        return button;
    }

    // Runs a frame after the press and another after the release, so the two are not handled in
    // the same frame.
    void Hit(Key key) {
        Input::SendKey(key, true);
        runtime.RunFrame();
        Input::SendKey(key, false);
        runtime.RunFrame();
    }

    // The text goes to whichever field has the focus and is lost when none has.
    void Type(std::string_view text) {
        Input::SendText(text);
        runtime.RunFrame();
    }

    int clicks = 0;
};

TEST_F(UiControlsTest, AButtonIsClickedOnlyWhenReleasedOverItWhileInteractable) {
    Show(R"({"name": "Group", "CanvasGroup": {}, "children": [{"name": "Go", "use": "ui/kit/button"}]})");
    Button& button = Watch("Go");
    Press(Find("Go").ScreenCenter());
    runtime.RunFor(0.3);
    EXPECT_LT(Find("Go").drawScale.y, 0.95f);
    // The finger is still down but off the button: the pressed look ends at once, and the later
    // release counts for nothing.
    MoveTo({5, 5});
    EXPECT_EQ(button.CurrentState(), SelectionState::Normal);
    Release();
    runtime.RunFor(1);
    EXPECT_EQ(Find("Go").drawScale, Vector2(1));
    EXPECT_EQ(clicks, 0);

    Tap("Go");
    EXPECT_EQ(clicks, 1);
    // The button's own setting is untouched; the group above it is enough to refuse the tap.
    Find<CanvasGroup>("Group").SetInteractable(false);
    Tap("Go");
    EXPECT_EQ(clicks, 1);
}

// A click sounds "Click", or what the layout names, or nothing for ""; a default set in code yields to the layout's.
// A press dragged off, a refused tap or key, and a button that nothing listens to are silent.
TEST_F(UiControlsTest, AButtonsClickSoundsWhatItsLayoutNames) {
    Show(R"({"name": "Plain", "use": "ui/kit/button", "UiRect": {"pos": [0, 400]}})");
    Show(R"({"name": "Leave", "use": "ui/kit/button", "Button": {"sound": "Back"}})");
    Show(R"({"name": "Buy", "use": "ui/kit/button", "UiRect": {"pos": [0, -400]}, "Button": {"sound": ""}})");
    Show(R"({"name": "Bare", "use": "ui/kit/button", "UiRect": {"pos": [0, -700]}})");
    // Bare is left out on purpose: with no listener, its tap below must make no sound.
    for (const std::string_view name : {"Plain", "Leave", "Buy"})
        Watch(name);
    // The history may already hold sounds, so `heard` returns just those played from here on.
    const size_t before = Audio::History().size();
    const auto heard = [&] {
        return std::vector<std::string>(Audio::History().begin() + before, Audio::History().end());
    };

    Tap("Plain");
    Tap("Leave");
    Tap("Buy");
    Tap("Bare");
    // Buy's click counts like the others although its empty sound name keeps it silent.
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Click", "Back"}));

    Press(Find("Plain").ScreenCenter());
    MoveTo({5, 5});
    Release();
    Find<Button>("Leave").SetInteractable(false);
    Tap("Leave");
    EXPECT_FALSE(Find<Button>("Leave").Click());
    EXPECT_EQ(heard().size(), 2u) << "only a click sounds";

    // Plain's layout names no sound, so its default becomes "Pop". Leave's layout names "Back",
    // which wins over the same default; the two clicks below therefore add "Pop" and then "Back".
    Find<Button>("Plain").SetDefaultSound("Pop");
    Find<Button>("Leave").SetDefaultSound("Pop");
    Find<Button>("Leave").SetInteractable(true);
    EXPECT_TRUE(Find<Button>("Plain").Click());
    Tap("Leave");
    EXPECT_EQ(heard(), (std::vector<std::string>{"Click", "Back", "Pop", "Back"}));
}

TEST_F(UiControlsTest, ADimCoversAButtonUntilItIsLifted) {
    Show(R"({"name": "Go", "use": "ui/kit/button", "set": {"Label": {"Text": {"text": "<b>GO</b>"}}}})");
    // Spawned with a canvas of its own, whose order of 100 puts it above the button.
    const Ref<Node> dim = Spawn(R"({"Canvas": {"order": 100}, "CanvasGroup": {}, "Image": {"style": "dim"}})");
    Node& go = Watch("Go").GetNode();
    Tap("Go");
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(Ui::TappableNodes().empty());
    // A covered text still counts as visible, and it is given without its markup: "<b>GO</b>"
    // reads as "GO".
    EXPECT_EQ(Ui::VisibleTexts().at(0).text, "GO");

    // A canvas on the button itself, with 200 over the dim's 100, raises the button above the
    // cover and makes it tappable again.
    auto& lift = go.Add<Canvas>();
    lift.sortingOrder = 200;
    Tap("Go");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Ui::TappableNodes(), std::vector{&go});

    lift.Destroy();
    // Destroy() takes effect at the end of the frame, so the button stays lifted until one has
    // run.
    runtime.RunFrame();
    EXPECT_EQ(Ui::HitTest(Find("Go").ScreenCenter()), dim.Get());
    // The dim is still there but lets hits through, so the same point now finds the button.
    dim->Require<CanvasGroup>().SetBlocksRaycasts(false);
    EXPECT_EQ(Ui::HitTest(Find("Go").ScreenCenter()), &go);
}

TEST_F(UiControlsTest, AButtonMayDestroyItselfInMidPress) {
    const Ref<Node> node = Show(R"({"name": "Go", "use": "ui/kit/button"})");
    Watch("Go");
    Press(Find("Go").ScreenCenter());
    // The button goes while the finger is still on it, so the release has to cope with a pressed
    // control that no longer exists.
    node->DestroyImmediate();
    Release();
    EXPECT_EQ(clicks, 0);
}

// A claim button that gives way to another in its place, as a free reward gives way to its video, and a popup whose
// button closes it over a button beneath: a quick finger's second tap reaches neither newcomer until it rests.
TEST_F(UiControlsTest, TheSecondTapOfADoubleTapDoesNotReachTheControlThatTookTheTappedOnesPlace) {
    Show(R"({"children": [
        {"name": "Beneath", "use": "ui/kit/button", "UiRect": {"size": [400, 160]}},
        {"name": "Claim", "use": "ui/kit/button", "UiRect": {"pos": [0, 300], "size": [400, 160]}},
        {"name": "Video", "use": "ui/kit/button", "active": false, "UiRect": {"pos": [0, 300], "size": [400, 160]}},
        {"name": "Popup", "Canvas": {"order": 100}, "children": [
            {"name": "Close", "use": "ui/kit/button", "UiRect": {"size": [300, 120]}}]}]})");
    std::vector<std::string> clicked;
    // Writes the name into `clicked` and then runs the optional step. The name is copied into a
    // std::string because the handler outlives the call that passed the view.
    const auto note = [&](std::string_view name, const std::function<void()>& then = {}) {
        Find<Button>(name).clicked.Subscribe(this, [&clicked, name = std::string(name), then] {
            clicked.push_back(name);
            if (then) then();
        });
    };
    note("Claim", [this] {
        Find("Claim").GetNode().SetActive(false);
        Find("Video").GetNode().SetActive(true);
    });
    note("Video");
    note("Close", [this] { canvas->FindDescendant("Popup")->SetActive(false); });
    note("Beneath");
    // Taken before the first tap, because the controls tapped here are switched off by their own
    // clicks while the later taps still go to the same places.
    const Vector2 claim = Find("Claim").ScreenCenter(), close = Find("Close").ScreenCenter();

    // At either place the first tap clicks and brings up a newcomer. The second comes 0.15 s later
    // and the third 0.3 s after that; both are withheld, so Video and Beneath are missing from the
    // list. The offset of (20, 10) stays well within the newcomers, which are 400 by 160.
    for (const Vector2& place : {claim, close}) {
        Tap(place);
        runtime.RunFor(0.15);
        Tap(place + Vector2(20, 10)); // a finger never lands twice on the same pixel
        runtime.RunFor(0.3);
        Tap(place); // still hammering: 0.3 s after the withheld tap
    }
    EXPECT_EQ(clicked, (std::vector<std::string>{"Claim", "Close"}));

    // Waits by the router's own constant, so the pause remains long enough if that value is
    // changed.
    runtime.RunFor(PointerRouter::DoubleTapSeconds + 0.05);
    Tap(claim);
    Tap(close);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Claim", "Close", "Video", "Beneath"}))
        << "once the finger has rested, the newcomers take taps";
}

TEST_F(UiControlsTest, QuickTapsOnOneButtonAllClickAndAQuickTapElsewhereIsTaken) {
    Show(R"({"children": [
        {"name": "Buy", "use": "ui/kit/button", "UiRect": {"size": [400, 160]}},
        {"name": "Other", "use": "ui/kit/button", "UiRect": {"pos": [0, 300], "size": [400, 160]}}]})");
    Button& buy = Watch("Buy");
    Watch("Other");
    // A second handler under the same owner joins the one from Watch() and does not replace it:
    // the count still reaches 3. It shifts the button by 4 with each click, which must not make it
    // look like a newcomer.
    buy.clicked.Subscribe(this,
                          [this] { Find("Buy").SetAnchoredPosition(Find("Buy").AnchoredPosition() + Vector2(0, 4)); });
    for (int tap = 0; tap < 3; ++tap)
        Tap("Buy");
    EXPECT_EQ(clicks, 3) << "the same button, even moved a little by its own click";
    // This quick tap lands on another button that was there all along, so it is not held back.
    Tap("Other");
    EXPECT_EQ(clicks, 4);
}

// The normalised position is 1 at the top and 0 at the bottom: Last is masked at first and can be
// tapped once the list rests at 0.
TEST_F(UiControlsTest, DraggingAListScrollsItWithoutClickingAndItSpringsBack) {
    auto& list = Show(R"({"use": "ui/kit/scroll", "UiRect": {"size": [600, 400]}, "set": {"Content": {"children": [
        {"name": "First", "use": "ui/kit/button"}, {"UiRect": {"size": 300}}, {"name": "Last", "use": "ui/kit/button"}]}}})")
                     ->Require<ScrollView>();
    Watch("First");
    Watch("Last");
    Tap("Last");
    EXPECT_EQ(clicks, 0) << "it is masked";

    const Vector2 start = Find("First").ScreenCenter();
    Press(start);
    // Drags 20 steps of 12, 240 in all, far enough to pull the list beyond its end, where the
    // position falls below 0.
    for (int step = 1; step <= 20; ++step)
        MoveTo(start + Vector2(0, 12 * step));
    EXPECT_LT(list.VerticalNormalizedPosition(), -0.1f);
    Release();
    runtime.RunFor(2);
    EXPECT_NEAR(list.VerticalNormalizedPosition(), 0, 0.01f);
    // The press began on First and turned into a drag, so releasing it must not click.
    EXPECT_EQ(clicks, 0);
    Tap("Last");
    EXPECT_EQ(clicks, 1);

    // The wheel brings the list back to the top and stops there, without passing the end as a drag
    // does.
    Input::SendScroll(50);
    runtime.RunFrame();
    EXPECT_NEAR(list.VerticalNormalizedPosition(), 1, 0.001f);
    std::vector<float> reported;
    list.scrolled.Subscribe(this, [&](Vector2 position) { reported.push_back(position.y); });
    list.SetVerticalNormalizedPosition(0.5f);
    // Halfway means half of what does not fit into the view of 400: a content 1000 high would
    // stand at (1000 - 400) / 2 = 300.
    EXPECT_NEAR(list.Content().AnchoredPosition().y, (list.Content().Height() - 400) / 2, 0.01f);
    ASSERT_EQ(reported.size(), 1u) << "a position set by code is told at once";
    EXPECT_NEAR(reported[0], 0.5f, 0.001f);
    list.SetVerticalNormalizedPosition(0.5f);
    runtime.RunFrame();
    EXPECT_EQ(reported.size(), 1u) << "and only once, not again when the frame sees it, nor when it did not move";
}

TEST_F(UiControlsTest, TogglesFlipAndSlidersFollowTheFinger) {
    Show(
        R"({"VerticalLayoutGroup": {}, "children": [{"use": "ui/kit/toggle"}, {"use": "ui/kit/slider", "Slider": {"max": 10, "wholeNumbers": true}}]})");
    Tap("Toggle");
    EXPECT_TRUE(Find<Toggle>("Toggle").IsOn());
    EXPECT_FALSE(canvas->FindDescendant("Off")->IsActive());

    // The press alone sets the value, before any movement: the middle of a range up to 10 is 5.
    // Dragging on towards the right end brings it to 10.
    Press(Find("Slider").ScreenCenter());
    EXPECT_EQ(Find<Slider>("Slider").Value(), 5);
    MoveTo({539, 0});
    EXPECT_EQ(Find<Slider>("Slider").Value(), 10);
}

TEST_F(UiControlsTest, AFieldEditsWholeCharactersWithinItsRules) {
    auto& field = Show(R"({"use": "ui/kit/input", "TextInput": {"characterLimit": 5}})")->Require<TextInput>();
    field.acceptsCharacter = [](char32_t character) { return character != U'!'; };
    std::string submitted;
    field.submitted.Subscribe(this, [&](const std::string& text) { submitted = text; });
    // Nothing has the focus yet, so none of this may turn up in the field later.
    Type("unheard");
    Tap("Input");
    // The "!" is refused and takes up none of the limit, and "é" counts as one character though it
    // is two bytes in UTF-8. Five characters thus fit: "Héllo".
    Type("Hé!llo there");
    EXPECT_EQ(field.GetText(), "Héllo");

    // Home and two steps right put the caret behind "é". Backspace removes the whole character and
    // leaves "Hllo", and the "a" typed there makes "Hallo".
    for (const Key key : {Key::Home, Key::Right, Key::Right, Key::Backspace})
        Hit(key);
    Type("a");
    Hit(Key::Enter);
    EXPECT_EQ(submitted, "Hallo");
    EXPECT_FALSE(field.IsFocused());

    // A listener that rewrites the text must not leave the caret beyond it.
    field.SetText("");
    // Uses the silent setter, since SetText() would notify this same listener again.
    field.changed.Subscribe(this, [&] { field.SetTextWithoutNotify("x"); });
    Tap("Input");
    Type("abc");
    // After "abc" became "x", the caret may stand at 1 at most; typing once more would go wrong if
    // it were still at 3.
    Type("d");
    EXPECT_EQ(field.GetText(), "x");
    Tap(Vector2(5, 5));
    EXPECT_FALSE(field.IsFocused());
}

// A field that selects on focus: what it refuses leaves the selection, what it takes or an erase replaces it all, and
// moving the caret keeps the text.
TEST_F(UiControlsTest, AFieldThatSelectsOnFocusIsTypedOverWhole) {
    auto& field = Show(R"({"use": "ui/kit/input", "TextInput": {"text": "Player_0042", "selectAllOnFocus": true}})")
                      ->Require<TextInput>();
    field.acceptsCharacter = [](char32_t character) { return character != U' '; };
    const Node& selection = Find<UiRect>("Selection").GetNode();
    Tap("Input");
    EXPECT_TRUE(field.IsAllSelected());
    EXPECT_TRUE(selection.IsActiveSelf());
    Type(" ");
    EXPECT_TRUE(field.IsAllSelected()) << "nothing taken";
    // The first letter replaces the selected text and the rest follow it, so the old name is gone
    // and the selection with it.
    Type("Oink");
    EXPECT_EQ(field.GetText(), "Oink");
    EXPECT_FALSE(field.IsAllSelected());
    EXPECT_FALSE(selection.IsActiveSelf());

    Tap(Vector2(5, 5));
    Tap("Input");
    // Taking the focus again selected the whole text anew, so one Backspace empties the field.
    Hit(Key::Backspace);
    EXPECT_EQ(field.GetText(), "");

    field.SetText("Snout");
    Tap(Vector2(5, 5));
    Tap("Input");
    // Left drops the selection and steps back from the end, not to the start: the caret stands
    // between "u" and "t", and "y" gives "Snouyt".
    Hit(Key::Left);
    Type("y");
    EXPECT_EQ(field.GetText(), "Snouyt");
}

TEST_F(UiControlsTest, AnEmptyFieldsCaretStandsWhereTheTypedTextWillBegin) {
    Show(R"({"use": "ui/kit/input", "set": {"Placeholder": {"Text": {"text": "Type your code"}}}})");
    // Gives the world x at which a text's first character begins. It needs at least one laid-out
    // character, so Label is asked only after something has been typed.
    const auto startOf = [&](std::string_view name) {
        const Text& text = Find<Text>(name);
        return text.GetNode().TransformPoint({text.GetLayout().characters.at(0).origin.x, 0, 0}).x;
    };
    Tap("Input");
    runtime.RunFrame();
    const float caret = Find<UiRect>("Caret").GetNode().Position().x;
    EXPECT_LE(caret, startOf("Placeholder") + 1) << "the caret stands inside the hint";
    Type("W");
    EXPECT_NEAR(startOf("Label"), caret, 1);
}

TEST_F(UiControlsTest, AFieldTakesKeysAndTextInTheOrderTypedWithinAFrame) {
    auto& field = Show(R"({"use": "ui/kit/input"})")->Require<TextInput>();
    Tap("Input");
    Type("Bobby");
    // Faster than the frames: two strikes of Backspace, then a letter, then Left and another letter.
    for (int strike = 0; strike < 2; ++strike) {
        Input::SendKey(Key::Backspace, true);
        Input::SendKey(Key::Backspace, false);
    }
    // After the two strikes "Bobby" is "Bob", then "!" is added, Left steps before it and "?" goes
    // in between: "Bob?!". Taking the text ahead of the keys would end in "Bobby", and the keys
    // ahead of the text in "Bo!?b".
    Input::SendText("!");
    Input::SendKey(Key::Left, true);
    Input::SendKey(Key::Left, false);
    Input::SendText("?");
    runtime.RunFor(0.5);
    EXPECT_EQ(field.GetText(), "Bob?!");
}

TEST_F(UiControlsTest, TextTypedBeforeATapElsewhereReachesTheFieldFirst) {
    // A name cleared with a row of quick strikes, a new one typed and DONE tapped at once: the keys wait a frame
    // each, and the tap must wait behind them rather than leave the field before the name has reached it.
    const Ref<Node> form = Show(R"({"name": "Form", "children": [
        {"use": "ui/kit/input", "UiRect": {"pos": [0, 200]}},
        {"name": "Done", "use": "ui/kit/button", "UiRect": {"pos": [0, -200], "size": [400, 160]}}]})");
    auto& field = form->FindDescendant("Input")->Require<TextInput>();
    std::string named;
    Button& doneButton = Watch("Done");
    doneButton.clicked.Subscribe(this, [&] { named = field.GetText(); });
    // As a form does, DONE waits for a name.
    field.changed.Subscribe(this, [&](const std::string& text) { doneButton.SetInteractable(!text.empty()); });
    Tap("Input");
    Type("Player_5273");
    // Eleven strikes for the eleven characters of "Player_5273".
    for (int strike = 0; strike < 11; ++strike) {
        Input::SendKey(Key::Backspace, true);
        Input::SendKey(Key::Backspace, false);
    }
    Input::SendText("Zed");
    const Vector2 done = Find("Done").ScreenCenter();
    // Sent straight to Input with no frame in between, so the tap stands in line behind the
    // strikes and the text.
    Input::SendPointerDown(0, done);
    Input::SendPointerUp(0, done);
    runtime.RunFor(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(named, "Zed") << "DONE saw the field as it was when tapped";
    EXPECT_EQ(field.GetText(), "Zed");
    EXPECT_FALSE(field.IsFocused());
}

} // namespace
} // namespace Engine
