#include "game/ui/screens/ScreenView.h"

#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Vostrelin {

void ScreenView::Describe(Fields& f) {
    f("_animationGate", _animationGate);
}

Task<> ScreenView::ShowAsync(CancellationToken ct) {
    SetGateInteractive(false);
    GetNode().SetActive(true);
    co_await PlayEnterAsync(ct);
    SetGateInteractive(true);
    _shown = true;
    OnShown();
}

Task<> ScreenView::HideAsync(CancellationToken ct) {
    _shown = false;
    _hiding = true;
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
