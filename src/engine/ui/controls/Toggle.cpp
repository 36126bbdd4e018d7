/*
 * Flips a flag on a click and shows the node that goes with it, raising changed only when SetOn
 * alters the flag.
 */
#include "engine/ui/controls/Toggle.h"

namespace Engine {

REGISTER_COMPONENT(Toggle);

void Toggle::Describe(Fields& f) {
    Selectable::Describe(f);
    f("isOn", _isOn);
    f.Optional("whenOn", _whenOn);
    f.Optional("whenOff", _whenOff);
}

void Toggle::SetOn(bool on) {
    if (on == _isOn) return;
    SetOnWithoutNotify(on);
    changed.Raise(on);
}

void Toggle::SetOnWithoutNotify(bool on) {
    _isOn = on;
    if (_whenOn) _whenOn->SetActive(on);
    if (_whenOff) _whenOff->SetActive(!on);
}

void Toggle::OnPointerClick(const PointerEvent& /*event*/) {
    if (IsInteractable()) SetOn(!_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Brings both nodes in line with the stored flag without raising changed.
    SetOnWithoutNotify(_isOn);
}

} // namespace Engine
