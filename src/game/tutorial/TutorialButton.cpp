/*
 * Links a real button to the tutorials under an id. `Start` registers it with the service,
 * `SetOverlay` raises it above the dim and puts it back, and `OnPressed` passes its clicks on.
 */
#include "game/tutorial/TutorialButton.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "game/tutorial/TutorialService.h"

namespace Vostrelin {

void LiftAboveTutorial(Node& node, bool lifted, int order) {
    // Only lifting may add a canvas; putting back a node that has none does nothing.
    Canvas* const canvas = lifted ? &node.GetOrAdd<Canvas>() : node.Get<Canvas>();
    if (!canvas) return;
    canvas->overrideSorting = lifted;
    canvas->sortingOrder = order;
}

REGISTER_COMPONENT(TutorialButton);

TutorialButton& TutorialButton::Bind(Button& button, std::string buttonId, Container& services, Ref<Node> handTarget) {
    auto& bound = button.GetNode().GetOrAdd<TutorialButton>();
    bound._buttonId = std::move(buttonId);
    if (handTarget) bound._rectTransform = std::move(handTarget);
    // Injected by hand, since the component may have just been added in code.
    services.Inject(bound);
    return bound;
}

void TutorialButton::Describe(Fields& f) {
    f("_buttonId", _buttonId);
    f.Optional("_button", _button);
    f.Optional("_rectTransform", _rectTransform);
    f.Optional("_overlayRoot", _overlayRoot);
}

void TutorialButton::OnCreate() {
    if (!_button) _button = GetNode().Require<Button>();
    _button->clicked.Subscribe(this, &TutorialButton::OnPressed);
}

void TutorialButton::Start() {
    if (_tutorialService) _tutorialService->Register(*this);
}

bool TutorialButton::IsUsable() const {
    return IsActiveAndEnabled() && _button->IsInteractable();
}

void TutorialButton::SetOverlay(bool active) {
    const bool wasLifted = std::exchange(_isInTutorial, active);
    Node& root = _overlayRoot ? *_overlayRoot : GetNode();
    // Only a change of state acts, so repeated calls do not stack canvases. The root is looked up
    // anew each time, so it should stay the same while lifted.
    if (active && !wasLifted) {
        // A root with a canvas of its own keeps it, and only its sorting is lifted.
        if (!root.Get<Canvas>()) _overlayCanvas = Ref<Canvas>(root.Add<Canvas>());
        LiftAboveTutorial(root, true);
    } else if (!active && wasLifted) {
        // `_overlayCanvas` is set only when the canvas was added here, so a canvas that belongs to
        // the root is never destroyed.
        if (_overlayCanvas)
            _overlayCanvas->DestroyImmediate();
        else
            LiftAboveTutorial(root, false);
        _overlayCanvas = nullptr;
    }
}

void TutorialButton::OnPressed() {
    // A press made while a tutorial holds the button does not count as the player's own use, but
    // `Pressed` is raised either way.
    if (!_isInTutorial && !_buttonId.empty() && _tutorialService) _tutorialService->MarkButtonUsed(_buttonId);
    Pressed.Raise();
}

} // namespace Vostrelin
