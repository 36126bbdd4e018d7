#pragma once

#include "engine/ui/controls/Selectable.h"

#include <optional>
#include <string>

namespace Engine {

/// A control that is clicked. A click sounds "Click", unless its layout names another `sound`, or "" for none; one
/// that nothing listens to is silent.
class Button : public Selectable {
public:
    Button() : Selectable(0.1f) {}

    /// Pressed and released over it while it is interactable: a press that came while it was not, as while it was
    /// still locked, does not click it when the finger lifts.
    Event<> clicked;

    /// Clicks it as a tap would, for a key that stands for it; false, and nothing happens, while it is hidden or
    /// not interactable.
    bool Click();

    /// The sound of a click: the layout's, or else the default.
    const std::string& Sound() const { return _sound ? *_sound : _defaultSound; }
    /// What a click sounds when the layout names nothing, as a close button's "Back"; "" for none.
    void SetDefaultSound(std::string id) { _defaultSound = std::move(id); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void Describe(Fields& f) override;

private:
    void Raise();

    bool _pressTaken = false;
    std::optional<std::string> _sound;
    std::string _defaultSound = "Click";
};

} // namespace Engine
