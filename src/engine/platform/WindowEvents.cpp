/*
 * Drains SDL's event queue and turns each event of interest into a call on the input or the
 * application. Mouse and touch both end as pointer calls in frame pixels, by way of the window's
 * conversion, while keys are looked up in a table by their place on the keyboard. Typed text
 * travels apart from the key presses. An exception costs only the event that raised it.
 */
#include "engine/platform/WindowEvents.h"

#include "engine/core/ScopeExit.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {
namespace {

constexpr int MouseTouchId = 0;

/// By place on the keyboard, so that WASD works with every layout.
constexpr std::pair<SDL_Scancode, Key> Keys[] = {
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_KP_ENTER, Key::Enter},
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_F1, Key::F1},
    {SDL_SCANCODE_F3, Key::F3},
};

/// The windowing library reports a key held down as a press again and again, and so too a quick row of strikes whose
/// releases came at the very moment of the next press. For the keys that edit a text each such press is a strike, or
/// a cleared field would lose one character of many; the others act once for as long as they are held.
constexpr Key StruckAgainWhenRepeated[] = {Key::Backspace, Key::Delete, Key::Left, Key::Right};

void OnKey(const SDL_KeyboardEvent& event) {
    const bool down = event.state == SDL_PRESSED;
    // A repeat sends another press with no release between, and returns before the paste check, so
    // holding Ctrl+V pastes once.
    if (event.repeat) {
        for (const auto& [scancode, key] : Keys)
            if (scancode == event.keysym.scancode &&
                std::ranges::find(StruckAgainWhenRepeated, key) != std::end(StruckAgainWhenRepeated))
                Input::SendKey(key, true);
        return;
    }
    // Matched by the letter that the layout gives, not by place as in the table. Press and release
    // go out together, because the release of V is not in the table and would never end the paste.
    if (down && event.keysym.sym == SDLK_v && (event.keysym.mod & KMOD_CTRL)) {
        Input::SendKey(Key::Paste, true);
        Input::SendKey(Key::Paste, false);
    }
    for (const auto& [scancode, key] : Keys)
        if (scancode == event.keysym.scancode) Input::SendKey(key, down);
}

void OnMouseButton(const SDL_MouseButtonEvent& event, const Window& window) {
    // SDL also reports touches as mouse events under this id. The finger events bring them
    // already, so without this check one tap would press twice.
    if (event.which == SDL_TOUCH_MOUSEID) return;
    if (event.button == SDL_BUTTON_MIDDLE) return Input::SendKey(Key::MiddleMouse, event.state == SDL_PRESSED);
    if (event.button != SDL_BUTTON_LEFT) return;
    const auto send = event.state == SDL_PRESSED ? Input::SendPointerDown : Input::SendPointerUp;
    send(MouseTouchId, window.ToFrame({event.x, event.y}));
}

void OnFinger(const SDL_TouchFingerEvent& event, const Window& window) {
    const auto send = event.type == SDL_FINGERDOWN ? Input::SendPointerDown
                      : event.type == SDL_FINGERUP ? Input::SendPointerUp
                                                   : Input::SendPointerMove;
    // SDL gives touches as shares of the window, from 0 to 1, while the conversion expects window
    // coordinates: in a window of 540 by 960, (0.5, 0.25) becomes (270, 240). The mask keeps the
    // low 31 bits of the 64-bit finger id, so the result fits an int and is not negative.
    send(static_cast<int>(event.fingerId & INT32_MAX), window.ToFrame(Vector2(event.x, event.y) * window.Size()));
}

void OnWindow(const SDL_WindowEvent& event) {
    Application& application = Application::Current();
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED: return application.SetPaused(true);
    case SDL_WINDOWEVENT_RESTORED:
    // A minimized window may come back straight to its maximized state, so this has to end the
    // pause as well.
    case SDL_WINDOWEVENT_MAXIMIZED: return application.SetPaused(false);
    case SDL_WINDOWEVENT_FOCUS_GAINED: return application.SetFocused(true);
    case SDL_WINDOWEVENT_FOCUS_LOST: return application.SetFocused(false);
    default: return;
    }
}

void Dispatch(const SDL_Event& event, const Window& window) {
    switch (event.type) {
    case SDL_QUIT: return Application::Current().Quit();
    case SDL_WINDOWEVENT: return OnWindow(event.window);
    case SDL_KEYDOWN:
    case SDL_KEYUP: return OnKey(event.key);
    case SDL_TEXTINPUT: return Input::SendText(event.text.text);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return OnMouseButton(event.button, window);
    // The precise value keeps the fractions of a step that smooth wheels and touchpads report.
    case SDL_MOUSEWHEEL: return Input::SendScroll(event.wheel.preciseY);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return OnFinger(event.tfinger, window);
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            Input::SendPointerMove(MouseTouchId, window.ToFrame({event.motion.x, event.motion.y}));
        return;
    default: return;
    }
}

} // namespace

void PumpWindowEvents(const Window& window) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
        // Caught inside the loop, so that the events still queued behind a failing one are handled
        // in the same call.
        try {
            Dispatch(event, window);
        } catch (...) {
            LogCurrentException();
        }
    }
}

} // namespace Engine
