#pragma once

#include "engine/ui/PointerHandler.h"
#include "game/common/Game.h"

namespace Engine {
class CanvasGroup;
class UiRect;
} // namespace Engine

namespace Vostrelin {
/// The floating stick that steers the pig: its ring jumps under the finger, and the knob follows the drag. While no
/// finger steers, the arrow keys and WASD do. It lies under every screen, but its ring shows only while a flight is
/// steered: elsewhere (the pet room, the lobby) a press still reaches the stick and brings up no ring.
class MobileJoystick : public Component, public PointerHandler, public DragHandler {
public:
    /// No longer than 1; y is upward.
    Vector2 Direction() const { return _input; }
    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    bool IsActive() const { return _active; }

    /// Fades the ring; one that appears with no finger on it returns home first.
    void SetTargetAlpha(float alpha);
    /// A flight is under way: a press brings the ring up under the finger. Turned off, the ring fades out.
    void SetSteering(bool steering);
    bool IsSteering() const { return _steering; }
    /// With `keepInput`, the stick stays as it is held.
    void SetLocked(bool locked, bool keepInput = false);
    void ForceInput(float x, float y);
    void ResetJoystick();
    /// Canvas units, at least 10.
    void SetHandleRange(float range) { _handleRange = std::max(10.0f, range); }
    /// Canvas units, from 0 to 1.
    void SetDeadZone(float zone) { _deadZone = Clamp01(zone); }

    /// Raised as a finger leaves the stick, with the furthest that its stroke pushed it: a flick whose moves and lift
    /// come in one frame has left the stick at rest before anyone reads it.
    Event<Vector2> StrokeEnded;

    /// The ring's home on screen, and the drag that gives full input.
    Vector2 RestingPoint() const;
    float ReachInPixels() const;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Update() override;
    void Fade();
    void SteerByKeys();
    void Release();
    /// With `_hideOnRelease`, a press shows the ring at once and a release or a lock hides it at once; the fade takes
    /// over from its own alpha on the next frame.
    void ShowAtOnce(bool shown);
    bool IsSteeringPointerDown() const;
    Vector2 OffsetFromRing(Vector2 screenPoint) const;

    Ref<UiRect> _background;
    Ref<UiRect> _handle;
    Ref<CanvasGroup> _backgroundGroup;
    // In canvas units. The knob stops at its range while the input grows on to `_inputRange`.
    float _handleRange = 50;
    float _deadZone = 0.1f;
    float _inputRange = 180;
    float _inactiveAlpha = 0.3f;
    float _fadeDuration = 0.2f;
    bool _hideOnRelease = true;

    Vector2 _input{0};
    Vector2 _strokeReach{0};
    bool _active = false;
    bool _locked = false;
    bool _steering = false;
    /// Empty while the keys steer, or nothing does.
    std::optional<int> _pointerId;
    Vector2 _homePosition{0};
    float _currentAlpha = 0;
    float _targetAlpha = 0;
};

} // namespace Vostrelin
