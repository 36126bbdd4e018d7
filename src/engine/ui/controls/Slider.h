#pragma once

#include "engine/ui/controls/Selectable.h"

namespace Engine {

class Image;

/// A value in a range, shown by a filled image and a handle, and set by dragging. Not interactable, it is a bar.
class Slider : public Selectable, public DragHandler {
public:
    float Value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    float NormalizedValue() const { return InverseLerp(_min, _max, _value); }

    Event<float> changed;

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void Describe(Fields& f) override;

protected:
    void OnEnable() override;

private:
    float _value = 0;
    float _min = 0;
    float _max = 1;
    bool _wholeNumbers = false;
    Ref<Image> _fill;
    Ref<UiRect> _handle;
};

} // namespace Engine
