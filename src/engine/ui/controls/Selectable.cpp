/*
 * Turns pointer events and the interactable flags into a state, and the state into a squash. The
 * events only record _held and _pointerInside; RefreshState then works the state out afresh, and
 * DoStateTransition sets the depth to aim for. Unless the change is instant, the control hands
 * itself to the UiSystem, and Animate moves the depth there step by step.
 */
#include "engine/ui/controls/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void Selectable::Describe(Fields& f) {
    f("interactable", _interactable);
    f("squash", _squash);
    f("greyWhenDisabled", _greyWhenDisabled);
}

void Selectable::SetInteractable(bool interactable) {
    if (std::exchange(_interactable, interactable) != interactable) RefreshState();
}

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowInteraction(GetNode());
}

SelectionState Selectable::CurrentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    // Sliding off a held control releases its look, and sliding back presses it again, as _held
    // lasts until the pointer is lifted.
    return _held && _pointerInside ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::RefreshState(bool instant) {
    if (IsActiveAndEnabled()) DoStateTransition(CurrentState(), instant);
}

void Selectable::OnPointerDown(const PointerEvent& /*event*/) {
    _held = true;
    _pointerInside = true;
    RefreshState();
}

void Selectable::OnPointerUp(const PointerEvent& /*event*/) {
    _held = false;
    RefreshState();
}

void Selectable::OnPointerExit(const PointerEvent& /*event*/) {
    _pointerInside = false;
    RefreshState();
}

void Selectable::OnPointerEnter(const PointerEvent& /*event*/) {
    _pointerInside = true;
    RefreshState();
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    // Only its own flag greys it: a whole popup is often locked for a moment, and should not flash.
    if (auto* face = GetNode().Get<Image>()) face->SetLooksDisabled(_greyWhenDisabled && !_interactable);
    _targetDepth = state == SelectionState::Pressed ? _squash : 0;
    if (instant) {
        _depth = _targetDepth;
        _depthSpeed = 0;
        // No time passes, but the call writes the settled depth into the draw scale.
        Animate(0);
    } else if (_depth != _targetDepth) {
        GetSystem<UiSystem>().Animate(*this);
    }
}

bool Selectable::Animate(float seconds) {
    // A spring that overshoots a little on the way back.
    constexpr float Stiffness = 900;
    constexpr float Damping = 26;
    constexpr float LongestStep = 1.0f / 50;
    // A long frame counts as a fiftieth of a second, as a larger step could make the stiff spring
    // swing out of control.
    const float step = std::min(seconds, LongestStep);
    // From rest towards 0.1 in a sixtieth of a second, the speed becomes 1.5 and the depth 0.025.
    _depthSpeed += ((_targetDepth - _depth) * Stiffness - _depthSpeed * Damping) * step;
    _depth += _depthSpeed * step;
    const bool resting = std::abs(_depth - _targetDepth) < 0.001f && std::abs(_depthSpeed) < 0.02f;
    if (resting) _depth = _targetDepth;
    // A depth of 0.1 draws at 0.96 of the width and 0.9 of the height.
    GetRect().drawScale = {1 - _depth * 0.4f, 1 - _depth};
    return !resting;
}

void Selectable::OnEnable() {
    DoStateTransition(CurrentState(), true);
}

void Selectable::OnDisable() {
    _held = false;
    _targetDepth = 0;
    if (_depth != 0) GetSystem<UiSystem>().Animate(*this);
}

} // namespace Engine
