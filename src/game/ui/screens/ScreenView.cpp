/*
 * Wraps the enter and exit animations of a concrete screen in one fixed sequence. Showing closes
 * the gate, activates the node, plays the entrance and reopens the gate; hiding closes it again
 * before the exit.
 */
#include "game/ui/screens/ScreenView.h"

#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/controls/Button.h"

namespace Vostrelin {

void ScreenView::Describe(Fields& f) {
    // Optional here, but `OnCreate` throws when it is empty and says what to assign.
    f.Optional("_animationGate", _animationGate);
}

void ScreenView::OnCreate() {
    if (const Ref<Button> back = BackButton()) back->SetDefaultSound("Back");
    if (_animationGate) return;
    throw MissingReference(
        fmt::format("{} ({}): ScreenView._animationGate is not assigned. Assign the screen's root {} "
                    "so the base class can gate input during enter/exit animations.",
                    TypeName(typeid(*this)), GetNode().Name(), Type::Of<CanvasGroup>().Name()));
}

Task<> ScreenView::ShowAsync(CancellationToken ct) {
    SetGateInteractive(false);
    GetNode().SetActive(true);
    co_await PlayEnterAsync(ct);
    SetGateInteractive(true);
    // Not reached if the entrance is cancelled or fails: the gate then stays closed and the screen
    // does not count as shown.
    _shown = true;
    OnShown();
}

Task<> ScreenView::HideAsync(CancellationToken ct) {
    _shown = false;
    _hiding = true;
    // Clears the mark on a cancelled exit too; otherwise a show waiting on `IsHiding` would wait
    // on.
    const ScopeExit hidden([this] { _hiding = false; });
    SetGateInteractive(false);
    co_await PlayExitAsync(ct);
    GetNode().SetActive(false);
}

void ScreenView::EnableInteractions(bool enable) {
    _animationGate->SetInteractable(enable);
}

void ScreenView::SetGateInteractive(bool interactive) {
    if (!_animationGate) return;
    _animationGate->SetInteractable(interactive);
    _animationGate->SetBlocksRaycasts(interactive);
}

void ScreenView::DoFadeUiGroup(float targetAlpha, float duration, CancellationToken ct) {
    if (_animationGate) Tweens::Fade(*_animationGate, targetAlpha, duration).SetUnscaled().Await(ct).Forget();
}

} // namespace Vostrelin
