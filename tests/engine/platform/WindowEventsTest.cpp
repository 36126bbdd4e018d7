/*
 * Puts SDL events into the queue by hand, lets PumpWindowEvents take them, and checks what reaches
 * the text field, the scroll view, Input and the Application's callbacks. The helpers turn screen
 * points of the interface into the coordinates that SDL reports, and most of them pump right after
 * pushing. HoldAndRepeat only queues, so its events share a frame with whatever is pumped next. A
 * separate test checks that a hidden window leaves a termination signal alone.
 */
#include "engine/platform/WindowEvents.h"

#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/TextInput.h"
#include "tests/engine/ui/InterfaceTest.h"

#include <SDL.h>

#include <csignal>
#include <cstdlib>

namespace Engine {
namespace {

/// The desktop's own events, queued as the windowing library would queue them, and taken by the game's pump.
class WindowEventsTest : public InterfaceTest {
protected:
    // The frame must follow the pump, since the interface acts on the input while the frame runs.
    void Pump() {
        PumpWindowEvents(window);
        runtime.RunFrame();
    }

    /// A point of the screen, from the bottom left, in the window's own coordinates from the top left.
    Vector2 InWindow(Vector2 screenPoint) const {
        // The frame's offset leads from the game's area to the whole window, then y is flipped and
        // pixels are scaled to window units. With no offset, 540 x 960 units and twice as many
        // pixels, (100, 200) becomes (100, 1720) in pixels and (50, 860) in units.
        const FrameArea frame = window.Frame();
        const Vector2 pixel = screenPoint + Vector2(frame.x, frame.y);
        return Vector2(pixel.x, Vector2(window.PixelSize()).y - pixel.y) * window.Size() / Vector2(window.PixelSize());
    }

    void Mouse(Uint32 type, Vector2 screenPoint) {
        const Vector2 point = InWindow(screenPoint);
        SDL_Event event{};
        // Motion and button are different members of one union, so only the one that belongs to
        // the type may be filled.
        if (type == SDL_MOUSEMOTION) {
            event.motion = {.type = type, .x = int(point.x), .y = int(point.y)};
        } else {
            event.button = {.type = type,
                            .button = SDL_BUTTON_LEFT,
                            .state = Uint8(type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED),
                            .clicks = 1,
                            .x = int(point.x),
                            .y = int(point.y)};
        }
        SDL_PushEvent(&event);
        Pump();
    }
    void Click(std::string_view name) {
        // Taken once, so that the release falls on the point of the press even if the press moves
        // or resizes the control.
        const Vector2 centre = Find(name).ScreenCenter();
        Mouse(SDL_MOUSEBUTTONDOWN, centre);
        Mouse(SDL_MOUSEBUTTONUP, centre);
    }
    /// A finger, with the mouse press that the desktop makes of it, which must not count twice.
    void Finger(Uint32 type, Vector2 screenPoint) {
        // SDL gives finger positions as shares of the window from 0 to 1, not in window units.
        const Vector2 share = InWindow(screenPoint) / window.Size();
        SDL_Event event{};
        event.tfinger = {.type = type, .touchId = 1, .fingerId = 7, .x = share.x, .y = share.y, .pressure = 1};
        SDL_PushEvent(&event);
        const Vector2 point = InWindow(screenPoint);
        // SDL_PushEvent copies the event, so the same variable can be refilled. The mouse id marks
        // this press as made from a touch, which is how it can be told from a real one.
        event.button = {.type = type == SDL_FINGERDOWN ? Uint32(SDL_MOUSEBUTTONDOWN) : Uint32(SDL_MOUSEBUTTONUP),
                        .which = SDL_TOUCH_MOUSEID,
                        .button = SDL_BUTTON_LEFT,
                        .state = Uint8(type == SDL_FINGERDOWN ? SDL_PRESSED : SDL_RELEASED),
                        .x = int(point.x),
                        .y = int(point.y)};
        SDL_PushEvent(&event);
        Pump();
    }
    void TypeText(const char* text) {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        // The event starts zeroed and its last byte is left alone, so the text stays terminated
        // even when it is cut to fit.
        std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
        SDL_PushEvent(&event);
        Pump();
    }
    void Stroke(SDL_Scancode key) {
        // Press and release arrive in the same frame, so a key that is already up again when the
        // frame runs must still count.
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.key = {.type = type, .state = Uint8(type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED)};
            event.key.keysym = {.scancode = key, .sym = SDL_GetKeyFromScancode(key)};
            SDL_PushEvent(&event);
        }
        Pump();
    }
    /// A press and the presses that the windowing library marks as repeats of it, then the release, in one frame.
    void HoldAndRepeat(SDL_Scancode key, int repeats) {
        // With 10 repeats this queues twelve events: press 0 is the real one, 1 to 10 are marked
        // as repeats and 11 is the release.
        for (int press = 0; press <= repeats + 1; ++press) {
            const bool up = press > repeats;
            SDL_Event event{};
            event.key = {.type = up ? Uint32(SDL_KEYUP) : Uint32(SDL_KEYDOWN),
                         .state = Uint8(up ? SDL_RELEASED : SDL_PRESSED),
                         .repeat = Uint8(press > 0 && !up)};
            event.key.keysym = {.scancode = key, .sym = SDL_GetKeyFromScancode(key)};
            SDL_PushEvent(&event);
        }
    }
    void WindowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.window = {.type = SDL_WINDOWEVENT, .event = Uint8(id)};
        SDL_PushEvent(&event);
        Pump();
    }

    Window window{{.width = 540, .height = 960, .hidden = true, .verticalSync = false}};
};

TEST(HiddenWindow, LeavesATerminationToEndTheProcess) {
    // In this style the child starts the test program afresh instead of going on from a fork of a
    // process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto showAndTerminate = [] {
        const Window window{{.width = 90, .height = 160, .hidden = true, .verticalSync = false}};
        std::raise(SIGTERM);
        // Reached only if the signal was taken for an ordinary quit event; the process would then
        // exit normally and the expectation fail.
        std::exit(0);
    };
    EXPECT_EXIT(showAndTerminate(), testing::KilledBySignal(SIGTERM), "");
}

TEST_F(WindowEventsTest, TheMouseTypingAndTheWindowReachTheInterface) {
    // Drops what creating the window has queued, so that the test sees only its own events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Show(R"({"VerticalLayoutGroup": {"spacing": 20}, "UiRect": {"size": [800, 1400]}, "children": [
        {"use": "ui/kit/input"},
        {"use": "ui/kit/scroll", "UiRect": {"size": [600, 400]}, "set": {"Content": {"children": [
            {"HorizontalLayoutGroup": {}, "ContentSizeFitter": {"width": true, "height": true}, "children": [
                {"name": "First", "use": "ui/kit/button"}, {"use": "ui/kit/button"}]},
            {"UiRect": {"size": 600}}]}}}]})");
    ASSERT_EQ(Place("Input").z, 700);

    auto& field = Find<TextInput>("Input");
    std::string submitted;
    field.submitted.Subscribe(this, [&](const std::string& text) { submitted = text; });
    // No field has the focus yet, so this text must go nowhere; it would otherwise show in what is
    // submitted.
    TypeText("lost");
    Click("Input");
    EXPECT_TRUE(field.IsFocused());
    TypeText("Hé");
    TypeText("llo!");
    Stroke(SDL_SCANCODE_BACKSPACE);
    Stroke(SDL_SCANCODE_HOME);
    Stroke(SDL_SCANCODE_DELETE);
    Stroke(SDL_SCANCODE_RETURN);
    // "Héllo!" loses its last character to Backspace, then its first to Home and Delete. The
    // accented letter takes two bytes and must come through whole.
    EXPECT_EQ(submitted, "éllo");
    EXPECT_FALSE(field.IsFocused());
    Finger(SDL_FINGERDOWN, Find("Input").ScreenCenter());
    // The finger and the mouse press made of it were pumped together and still count as one touch.
    EXPECT_EQ(Input::Touches().size(), 1u);
    Finger(SDL_FINGERUP, Find("Input").ScreenCenter());
    EXPECT_TRUE(field.IsFocused());
    Stroke(SDL_SCANCODE_RETURN);

    // A quick row of Backspaces can reach the game as one press and its repeats: each is a strike, so the field is
    // cleared and the new name typed at once stands alone in it.
    field.SetText("");
    Click("Input");
    TypeText("Player_5273");
    // The first press and ten repeats make eleven strikes, one for each character of
    // "Player_5273".
    HoldAndRepeat(SDL_SCANCODE_BACKSPACE, 10);
    TypeText("Zed");
    runtime.RunFor(1);
    EXPECT_EQ(field.GetText(), "Zed");
    // A held Escape goes back once.
    int backs = 0;
    HoldAndRepeat(SDL_SCANCODE_ESCAPE, 5);
    // The first pass takes the queued Escape events; the others would catch a repeat that is
    // reported in a later frame.
    for (int frame = 0; frame < 10; ++frame) {
        Pump();
        backs += Input::BackPressed();
    }
    EXPECT_EQ(backs, 1);
    Stroke(SDL_SCANCODE_RETURN);

    auto& list = Find<ScrollView>("Scroll");
    const float before = list.VerticalNormalizedPosition();
    const Vector2 start = Find("First").ScreenCenter();
    // The drag starts on a button inside the list, which must not keep the list from moving.
    Mouse(SDL_MOUSEBUTTONDOWN, start);
    // Ten moves of 25 with a frame for each, so that the list follows a drag of 250 rather than
    // one jump.
    for (int step = 1; step <= 10; ++step)
        Mouse(SDL_MOUSEMOTION, start + Vector2(0, 25 * step));
    EXPECT_LT(list.VerticalNormalizedPosition(), before - 0.1f) << "the mouse drags the list";
    Mouse(SDL_MOUSEBUTTONUP, start + Vector2(0, 250));

    Application& application = Application::Current();
    int pauses = 0;
    int focusChanges = 0;
    application.OnPause.Subscribe(this, [&](bool) { ++pauses; });
    application.OnFocus.Subscribe(this, [&](bool) { ++focusChanges; });
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // Losing the focus is reported on its own and does not pause the game.
    EXPECT_EQ(std::pair(pauses, focusChanges), std::pair(0, 1));
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(application.IsPaused());
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    // The count takes in both calls, one for the pause and one for the return; neither event
    // touches the focus.
    EXPECT_EQ(std::pair(pauses, focusChanges), std::pair(2, 1));
}

} // namespace
} // namespace Engine
