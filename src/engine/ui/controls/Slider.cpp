/*
 * Keeps a number within a range and mirrors it in a fill and a handle. Pointer presses and drags
 * go through SetValue, which raises changed only if the stored value differs.
 * SetValueWithoutNotify does the storing and the drawing.
 */
#include "engine/ui/controls/Slider.h"

#include "engine/ui/Image.h"

namespace Engine {

REGISTER_COMPONENT(Slider);

void Slider::Describe(Fields& f) {
    Selectable::Describe(f);
    f("value", _value);
    f("min", _min);
    f("max", _max);
    f("wholeNumbers", _wholeNumbers);
    f.Optional("fill", _fill);
    f.Optional("handle", _handle);
}

void Slider::SetValue(float value) {
    const float old = _value;
    SetValueWithoutNotify(value);
    if (_value != old) changed.Raise(_value);
}

void Slider::SetValueWithoutNotify(float value) {
    // Clamping comes after rounding, so rounding cannot carry the value out of the range.
    _value = Clamp(_wholeNumbers ? RoundHalfEven(value) : value, _min, _max);
    const float share = NormalizedValue();
    if (_fill) _fill->SetFillAmount(share);
    if (_handle) _handle->SetAnchors({share, _handle->AnchorMin().y}, {share, _handle->AnchorMax().y});
}

void Slider::SetRange(float min, float max) {
    _min = min;
    _max = max;
    // A value of 8 in a new range of 0 to 5 becomes 5 and is announced; an unchanged one is still
    // redrawn for its new share.
    SetValue(_value);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    if (!IsInteractable()) return;
    // The handle's anchors are shares of its parent, so the pointer is measured against that same
    // rectangle.
    const UiRect& track = _handle ? *_handle->ParentRect() : GetRect();
    const Rect box = track.LocalRect();
    SetValue(Lerp(_min, _max, InverseLerp(box.x, box.XMax(), track.ScreenToLocal(event.position).x)));
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    SetValueWithoutNotify(_value);
}

} // namespace Engine
