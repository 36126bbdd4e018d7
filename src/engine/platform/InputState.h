#pragma once

#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"

#include <bitset>
#include <deque>
#include <functional>
#include <variant>
#include <vector>

namespace Engine {

/// The state behind `Input`: what was sent since the last frame, and what this frame shows.
struct InputState final : System {
    struct PointerEvent {
        int id;
        Touch::Phase phase;
        Vector2 position;
        /// When it was sent, among the key events too.
        uint64_t order = 0;
    };
    /// A key going down or up, or, when `text` is not empty, what was typed: one queue, so that they keep their order.
    struct KeyEvent {
        Key key;
        bool down;
        std::string text;
        uint64_t order = 0;
    };
    using Keys = std::bitset<32>;

    void Run(Phase phase) override;
    /// Keeps this frame's press of the key from whoever looks after: an overlay in front has answered it. The key
    /// still shows held.
    void Take(Key key);

    std::deque<PointerEvent> pointerEvents;
    std::deque<KeyEvent> keyEvents;
    uint64_t sent = 0;
    float pendingScroll = 0;

    /// Every touch, also those that an overlay claimed.
    std::vector<Touch> touches;
    /// Set by an overlay while it is shown: a touch that begins where it answers true is the overlay's, and stays out
    /// of `Input::Touches` for its whole life.
    std::function<bool(Vector2)> claim;
    std::vector<int> claimedIds;
    /// What the game sees while some touch is claimed or could be.
    std::vector<Touch> unclaimed;
    bool filtering = false;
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
    void SetAsideClaimed();
};

} // namespace Engine
