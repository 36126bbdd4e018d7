/*
 * Plays a popup's animations and turns presses of its close buttons into `CloseRequested`. Closing
 * has two separate switches: `_closeEnabled` makes requests do nothing, while
 * `SetCloseInteractable` changes the buttons themselves. `CanCloseNow` takes both into account.
 */
#include "game/ui/popups/PopupView.h"

#include "engine/ui/controls/Button.h"

#include <algorithm>
#include <array>

namespace Vostrelin {

REGISTER_COMPONENT(PopupView);

void PopupView::Describe(Fields& f) {
    f.Optional("_closeButton", _closeButton);
    f.Optional("_outsideCloseButton", _outsideCloseButton);
    f("_showAnimation", _showAnimation);
}

void PopupView::OnCreate() {
    InitializeAnimation();
    for (const Ref<Button>& button : {_closeButton, _outsideCloseButton}) {
        if (!button) continue;
        button->SetDefaultSound("Back");
        button->clicked.Subscribe(this, &PopupView::RequestClose);
    }
}

void PopupView::InitializeAnimation() {
    if (_showAnimation) _showAnimation->Initialize(GetNode());
}

// Without an animation the task ends at once, so callers can await it either way.
Task<> PopupView::ShowAsync(CancellationToken ct) {
    if (_showAnimation) co_await _showAnimation->Forward(ct);
}

Task<> PopupView::HideAsync(CancellationToken ct) {
    if (_showAnimation) co_await _showAnimation->Backward(ct);
}

void PopupView::RequestClose() {
    if (_closeEnabled) CloseRequested.Raise();
}

bool PopupView::CanCloseNow() const {
    if (!_closeEnabled) return false;
    // One usable button is enough: with `_closeButton` on an inactive node and
    // `_outsideCloseButton` active and interactable, the answer is true.
    return std::ranges::any_of(std::array{_closeButton, _outsideCloseButton}, [](const Ref<Button>& button) {
        return button && button->GetNode().IsActive() && button->IsInteractable();
    });
}

void PopupView::SetCloseInteractable(bool interactable) {
    for (const Ref<Button>& button : {_closeButton, _outsideCloseButton})
        if (button) button->SetInteractable(interactable);
}

} // namespace Vostrelin
