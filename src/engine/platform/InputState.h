#pragma once

#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"

#include <bitset>
#include <deque>
#include <variant>
#include <vector>

namespace Engine {

/// The state behind `Input`: what was sent since the last frame, and what this frame shows.
struct InputState final : System {
    struct PointerEvent {
        int id;
        Touch::Phase phase;
        Vector2 position;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };
    using Keys = std::bitset<32>;

    void Run(Phase phase) override;

    std::deque<PointerEvent> pointerEvents;
    std::deque<KeyEvent> keyEvents;
    std::string pendingText;
    float pendingScroll = 0;

    std::vector<Touch> touches;
    Vector2 pointer{0};
    Keys held, pressed, released;
    Vector2 axes{0};
    std::string text;
    float scroll = 0;

private:
    /// False when the event must wait for the next frame.
    bool Apply(const PointerEvent& event);
    bool Apply(const KeyEvent& event);
    void EaseAxes();
};

} // namespace Engine
