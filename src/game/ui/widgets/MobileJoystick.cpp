/*
 * Turns a finger's drag, or the key axes when no finger is held, into an input vector of length 1
 * at most. A press claims the stick for one pointer, drags from that pointer set the input, and
 * its release resets the stick and reports the stroke. The ring's alpha eases towards a target on
 * each update, apart from the input.
 */
#include "game/ui/widgets/MobileJoystick.h"

#include "engine/platform/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {
namespace {
// Easing by fractions nears zero without quite reaching it, so a ring this faint counts as hidden.
constexpr float HiddenAlpha = 0.001f;
} // namespace

REGISTER_COMPONENT(MobileJoystick);

void MobileJoystick::Describe(Fields& f) {
    f("joystickBackground", _background);
    f("joystickHandle", _handle);
    f("backgroundUiGroup", _backgroundGroup);
    f("handleRange", _handleRange);
    f("deadZone", _deadZone);
    f("hideOnRelease", _hideOnRelease);
    f("inputRange", _inputRange);
    f("inactiveAlpha", _inactiveAlpha);
    f("fadeDuration", _fadeDuration);
}

void MobileJoystick::OnCreate() {
    _currentAlpha = _targetAlpha = _inactiveAlpha;
    _backgroundGroup->SetAlpha(_currentAlpha);
    ShowAtOnce(false);
    _homePosition = _background->AnchoredPosition();
}

void MobileJoystick::Update() {
    Fade();
    if (_locked) return;
    // Ends a stroke whose up event was not handled here, such as one lifted during a lock that
    // kept the input.
    if (_pointerId && !IsSteeringPointerDown()) Release();
    if (!_pointerId) SteerByKeys();
}

void MobileJoystick::Fade() {
    // Closes a share of the remaining gap: at 60 frames a second and a duration of 0.2, about a
    // twelfth per frame.
    _currentAlpha = Lerp(_currentAlpha, _targetAlpha, Time::UnscaledDeltaTime() / _fadeDuration);
    _backgroundGroup->SetAlpha(_currentAlpha);
    _background->GetNode().SetActive(_currentAlpha > HiddenAlpha);
}

void MobileJoystick::SteerByKeys() {
    const Vector2 axes = Input::Axes();
    if (axes != Vector2(0)) {
        _active = true;
        ForceInput(axes.x, axes.y);
    } else if (_active) {
        ResetJoystick();
    }
}

void MobileJoystick::OnPointerDown(const PointerEvent& event) {
    // A second finger is refused while the first is still down, but a stale id does not block a
    // new press.
    if (_locked || (_pointerId != event.pointerId && IsSteeringPointerDown())) return;
    _active = true;
    _pointerId = event.pointerId;
    _strokeReach = Vector2(0);
    _background->SetAnchoredPosition(_background->AnchoredPosition() + OffsetFromRing(event.position));
    if (_steering) {
        _targetAlpha = 1;
        ShowAtOnce(true);
    }
    OnDrag(event);
}

void MobileJoystick::OnDrag(const PointerEvent& event) {
    if (_locked || _pointerId != event.pointerId) return;
    const Vector2 offset = OffsetFromRing(event.position);
    _handle->SetAnchoredPosition(ClampMagnitude(offset, _handleRange));
    // The input outgrows the knob: a drag of 90 units gives about 0.5 with a range of 180, though
    // the knob stopped at 50.
    _input = Normalized(offset) * InverseLerp(_deadZone, _inputRange, Length(offset));
    if (Length(_input) > Length(_strokeReach)) _strokeReach = _input;
}

void MobileJoystick::OnPointerUp(const PointerEvent& event) {
    if (!_locked && _pointerId == event.pointerId) Release();
}

void MobileJoystick::Release() {
    // Read before the reset clears the pointer, so that only a finger's release raises the event.
    const bool stroked = _pointerId.has_value();
    ResetJoystick();
    _targetAlpha = _inactiveAlpha;
    ShowAtOnce(false);
    if (stroked) StrokeEnded.Raise(std::exchange(_strokeReach, Vector2(0)));
}

void MobileJoystick::ResetJoystick() {
    ForceInput(0, 0);
    _active = false;
    _pointerId.reset();
}

void MobileJoystick::ForceInput(float x, float y) {
    _input = ClampMagnitude(Vector2(x, y), 1);
    _handle->SetAnchoredPosition(_input * _handleRange);
}

void MobileJoystick::SetTargetAlpha(float alpha) {
    _targetAlpha = alpha;
    if (alpha > 0 && !_pointerId) _background->SetAnchoredPosition(_homePosition);
}

void MobileJoystick::SetSteering(bool steering) {
    if (std::exchange(_steering, steering) == steering) return;
    if (!steering) _targetAlpha = _locked ? 0 : _inactiveAlpha;
}

void MobileJoystick::SetLocked(bool locked, bool keepInput) {
    _locked = locked;
    // Leaves input, pointer and alpha as they are; Update does no steering until the stick is
    // unlocked.
    if (locked && keepInput) return;
    if (locked) {
        ResetJoystick();
        ShowAtOnce(false);
    }
    _targetAlpha = locked ? 0 : _inactiveAlpha;
}

void MobileJoystick::ShowAtOnce(bool shown) {
    if (_hideOnRelease) _backgroundGroup->SetAlpha(shown ? 1 : 0);
}

bool MobileJoystick::IsSteeringPointerDown() const {
    return std::ranges::any_of(Input::Touches(), [this](const Touch& touch) { return touch.id == _pointerId; });
}

Vector2 MobileJoystick::OffsetFromRing(Vector2 screenPoint) const {
    return _background->ScreenToLocal(screenPoint);
}

Vector2 MobileJoystick::RestingPoint() const {
    // The ring may have jumped to a finger, so its shift is undone: 30 units right of home at
    // scale 2 takes 60 pixels off.
    return _background->ScreenCenter() + (_homePosition - _background->AnchoredPosition()) * GetNode().WorldScale().x;
}

float MobileJoystick::ReachInPixels() const {
    return _inputRange * GetNode().WorldScale().x;
}

} // namespace Vostrelin
