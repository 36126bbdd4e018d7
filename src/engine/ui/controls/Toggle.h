#pragma once

#include "engine/ui/controls/Selectable.h"

namespace Engine {

/// A switch that a tap flips. It shows one of two nodes.
class Toggle : public Selectable {
public:
    Toggle() : Selectable(0.06f) {}

    bool IsOn() const { return _isOn; }
    void SetOn(bool on);
    void SetOnWithoutNotify(bool on);

    Event<bool> changed;

    void OnPointerClick(const PointerEvent& event) override;
    void Describe(Fields& f) override;

protected:
    void OnEnable() override;

private:
    bool _isOn = false;
    Ref<Node> _whenOn;
    Ref<Node> _whenOff;
};

} // namespace Engine
