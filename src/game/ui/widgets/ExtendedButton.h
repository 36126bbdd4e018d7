#pragma once

#include "engine/ui/controls/Button.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A button that announces every change of its look, and can stay pressed while the finger slides off. Its press is
/// silent unless its layout names a sound: what it sets off, a purchase or a claim, sounds for it.
class ExtendedButton : public Button {
public:
    ExtendedButton() { SetDefaultSound(""); }

    bool Disabled() const { return CurrentState() == SelectionState::Disabled; }

    /// Raised after each transition into that state.
    Event<>& OnEntered(SelectionState state) { return _entered.at(static_cast<size_t>(state)); }
    Event<const PointerEvent&> PointerUp;

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void Describe(Fields& f) override;

protected:
    void DoStateTransition(SelectionState state, bool instant) override;
    void OnDisable() override;

private:
    std::array<Event<>, static_cast<size_t>(SelectionState::Disabled) + 1> _entered;
    bool _keepPressedWhileHeld = false;
    bool _pointerDown = false;
};

} // namespace Vostrelin
