#pragma once

#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiComponent.h"

namespace Engine {

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

/// A control with a visual state. It squashes while pressed, and its node's image turns grey while it is disabled.
/// Subclasses that override a hook call the one here.
class Selectable : public UiComponent, public PointerHandler {
public:
    /// Its own flag.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Its own flag and those of the canvas groups above it.
    bool IsInteractable() const;
    SelectionState CurrentState() const;
    /// The share of its height that a press takes away; 0 leaves it still under the finger.
    float Squash() const { return _squash; }
    void SetSquash(float squash) { _squash = squash; }
    /// Shows the current state again, as after a change in a canvas group above.
    void RefreshState(bool instant = false);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void Describe(Fields& f) override;

protected:
    explicit Selectable(float squash = 0) : _squash(squash) {}

    virtual void DoStateTransition(SelectionState state, bool instant);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    /// Moves the squash on by unscaled seconds; false once it is at rest.
    bool Animate(float seconds);

    bool _interactable = true;
    bool _greyWhenDisabled = true;
    float _squash; ///< The share of its height that a press takes away.
    bool _held = false;
    bool _pointerInside = false;
    float _depth = 0;
    float _depthSpeed = 0;
    float _targetDepth = 0;
};

} // namespace Engine
