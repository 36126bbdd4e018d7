#include "engine/platform/Input.h"

#include "engine/core/Time.h"
#include "engine/platform/InputState.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr float AxisUnitsPerSecond = 5;

InputState& State() {
    return GetSystem<InputState>();
}

size_t Bit(Key key) {
    return static_cast<size_t>(key);
}

std::span<const Touch> Visible() {
    const InputState& state = State();
    return state.filtering ? state.unclaimed : state.touches;
}

bool FirstTouchIs(Touch::Phase phase) {
    const std::span<const Touch> touches = Visible();
    return !touches.empty() && touches.front().phase == phase;
}

} // namespace

void InputState::Run(Phase phase) {
    if (phase != Phase::Input) return;

    pressed.reset();
    released.reset();
    text.clear();
    // Keys take a frame each, so a quick row of them can still be waiting when a finger comes down: the finger
    // waits for the frame after the last press or text sent before it, so that a tap on DONE right after typing
    // finds the field with all that was typed, and the screen as the text left it. A key let go holds nobody up.
    const auto holdsUp = [](const KeyEvent& event) { return event.down || !event.text.empty(); };
    // The first such event that this frame shows, or else the first still waiting.
    uint64_t holder = 0;
    while (!keyEvents.empty() && Apply(keyEvents.front())) {
        if (holder == 0 && holdsUp(keyEvents.front())) holder = keyEvents.front().order;
        keyEvents.pop_front();
    }
    if (const auto waiting = std::ranges::find_if(keyEvents, holdsUp); holder == 0 && waiting != keyEvents.end())
        holder = waiting->order;
    EaseAxes();

    const auto keysBefore = [holder](const PointerEvent& event) { return holder > 0 && holder < event.order; };
    std::erase_if(touches, [](const Touch& touch) { return touch.phase == Touch::Phase::Ended; });
    for (Touch& touch : touches)
        touch = {touch.id, Touch::Phase::Stationary, touch.position};
    while (!pointerEvents.empty() && !keysBefore(pointerEvents.front()) && Apply(pointerEvents.front()))
        pointerEvents.pop_front();
    if (!touches.empty()) pointer = touches.front().position;
    SetAsideClaimed();

    scroll = std::exchange(pendingScroll, 0);
}

void InputState::Take(Key key) {
    pressed[Bit(key)] = false;
}

bool InputState::Apply(const PointerEvent& event) {
    const auto touch = std::ranges::find(touches, event.id, &Touch::id);
    if (touch == touches.end()) {
        if (event.phase == Touch::Phase::Began) touches.push_back({event.id, event.phase, event.position});
        if (event.id == 0) pointer = event.position;
        return true;
    }
    // A touch keeps its beginning and its end, and their places, for a whole frame.
    if (touch->phase == Touch::Phase::Began || touch->phase == Touch::Phase::Ended) return false;
    touch->delta += event.position - touch->position;
    touch->position = event.position;
    touch->phase = event.phase == Touch::Phase::Ended ? Touch::Phase::Ended : Touch::Phase::Moved;
    return true;
}

bool InputState::Apply(const KeyEvent& event) {
    // A field reads the frame's text before its keys, so text typed after a key that this frame shows waits for the
    // next.
    if (!event.text.empty()) {
        if (pressed.any() || released.any()) return false;
        text += event.text;
        return true;
    }
    const size_t bit = Bit(event.key);
    if (pressed[bit] || released[bit]) return false;
    held[bit] = event.down;
    (event.down ? pressed : released)[bit] = true;
    return true;
}

void InputState::SetAsideClaimed() {
    std::erase_if(claimedIds, [&](int id) { return std::ranges::find(touches, id, &Touch::id) == touches.end(); });
    filtering = claim || !claimedIds.empty();
    if (!filtering) return;
    unclaimed.clear();
    for (const Touch& touch : touches) {
        // A new touch may reuse the id of one that has just ended.
        if (touch.phase == Touch::Phase::Began) std::erase(claimedIds, touch.id);
        if (touch.phase == Touch::Phase::Began && claim && claim(touch.position)) claimedIds.push_back(touch.id);
        if (std::ranges::find(claimedIds, touch.id) == claimedIds.end()) unclaimed.push_back(touch);
    }
}

void InputState::EaseAxes() {
    const auto either = [this](Key a, Key b) { return held[Bit(a)] || held[Bit(b)] ? 1.0f : 0.0f; };
    const Vector2 target{either(Key::Right, Key::D) - either(Key::Left, Key::A),
                         either(Key::Up, Key::W) - either(Key::Down, Key::S)};
    for (int axis = 0; axis < 2; ++axis)
        axes[axis] = MoveTowards(axes[axis], target[axis], AxisUnitsPerSecond * Time::UnscaledDeltaTime());
}

namespace Input {

std::span<const Touch> Touches() {
    return Visible();
}
Vector2 PointerPosition() {
    return State().pointer;
}
bool PointerPressed() {
    return FirstTouchIs(Touch::Phase::Began);
}
bool PointerHeld() {
    return !Visible().empty() && !PointerReleased();
}
bool PointerReleased() {
    return FirstTouchIs(Touch::Phase::Ended);
}
float Scroll() {
    return State().scroll;
}

bool KeyPressed(Key key) {
    return State().pressed[Bit(key)];
}
bool KeyHeld(Key key) {
    return State().held[Bit(key)];
}
bool KeyReleased(Key key) {
    return State().released[Bit(key)];
}
Vector2 Axes() {
    return State().axes;
}
bool BackPressed() {
    return KeyPressed(Key::Escape);
}
void TakeBack() {
    State().Take(Key::Escape);
}
const std::string& TypedText() {
    return State().text;
}

void SendPointerDown(int id, Vector2 position) {
    InputState& state = State();
    state.pointerEvents.push_back({id, Touch::Phase::Began, position, ++state.sent});
}
void SendPointerMove(int id, Vector2 position) {
    InputState& state = State();
    state.pointerEvents.push_back({id, Touch::Phase::Moved, position, ++state.sent});
}
void SendPointerUp(int id, Vector2 position) {
    InputState& state = State();
    state.pointerEvents.push_back({id, Touch::Phase::Ended, position, ++state.sent});
}
void SendScroll(float notches) {
    State().pendingScroll += notches;
}
void SendKey(Key key, bool down) {
    InputState& state = State();
    state.keyEvents.push_back({key, down, {}, ++state.sent});
}
void SendText(std::string_view text) {
    InputState& state = State();
    if (!text.empty()) state.keyEvents.push_back({Key{}, false, std::string(text), ++state.sent});
}

} // namespace Input
} // namespace Engine
