#pragma once

#include "game/common/Game.h"

namespace Engine {
class Button;
class Canvas;
} // namespace Engine

namespace Vostrelin {
class TutorialService;

/// Between the tutorial's dim and its hand.
inline constexpr int TutorialOverlayOrder = 310;

/// Puts a part of the interface in front of the tutorial's dim, for the eye and for input, or back.
void LiftAboveTutorial(Node& node, bool lifted, int order = TutorialOverlayOrder);

/// Names a real button for the tutorials, which can then point at it, lift it above their dim and hear it pressed.
/// A template sets `_buttonId`, and may set `_button`, `_rectTransform` (the hand's target) and `_overlayRoot`.
class TutorialButton final : public Component {
public:
    /// For a button whose template gives it no id; its hand points at `handTarget`, when given.
    static TutorialButton& Bind(Button& button, std::string buttonId, Container& services, Ref<Node> handTarget = {});

    const std::string& ButtonId() const { return _buttonId; }
    Node& HandTarget() const { return _rectTransform ? *_rectTransform : GetNode(); }
    bool IsUsable() const;
    /// A tutorial lifts `root` in place of the button, as the whole card that holds it.
    void SetOverlayRoot(Ref<Node> root) { _overlayRoot = std::move(root); }
    /// Lifted, the button draws and takes taps in front of the tutorial's dim, on a canvas of its own that goes
    /// when it is put back.
    void SetOverlay(bool active);

    Event<> Pressed;

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Start() override;
    void OnPressed();

    std::string _buttonId;
    Ref<Button> _button;
    Ref<Node> _rectTransform;
    Ref<Node> _overlayRoot;
    /// Present only while lifted.
    Ref<Canvas> _overlayCanvas;
    Injected<TutorialService> _tutorialService{*this};
    bool _isInTutorial = false;
};

} // namespace Vostrelin
