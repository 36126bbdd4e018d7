/*
 * Runs one popup from invisible to shown and back to inactive, calling the subclass's hooks
 * between the steps. Input is held off by `_animationGate` until the open has finished, and again
 * from the moment a close begins. `_revealing`, `_openFailed` and `_closing` let the two flows
 * overlap: a close asked for during the reveal waits for its end, and the open does not give input
 * back to a popup that is closing.
 */
#include "game/ui/popups/PopupController.h"

#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/ui/CanvasGroup.h"

namespace Vostrelin {

void PopupController::Describe(Fields& f) {
    f.Optional("_animationGate", _animationGate);
    f.Optional("_view", _view);
    f("_openSound", _openSound);
    f("_closeSound", _closeSound);
    if (!f.IsReading()) return;
    // Nearly every popup has both on its root, so its template need not say so.
    if (!_animationGate) _animationGate = GetNode().Get<CanvasGroup>();
    // Inactive children are searched too, since a template may keep its view switched off.
    if (!_view) _view = GetNode().GetInChildren<PopupView>(Search::IncludeInactive);
    f.Require(static_cast<bool>(_animationGate), "a popup needs a CanvasGroup on its root, or an _animationGate");
}

void PopupController::Close() {
    _handle.Close();
}

void PopupController::CompleteWith(std::any result) {
    // The result goes in before the close, because closing offers an empty one and the first to
    // arrive is kept.
    if (_handle._state) _handle._state->result.TrySetResult(std::move(result));
    Close();
}

Task<> PopupController::StandAsideAsync(PopupHandle other) {
    constexpr float FadeSeconds = 0.15f;
    const CancellationToken ct = DestroyToken();
    CanvasGroup* root = GetNode().Get<CanvasGroup>();
    if (!root) co_return;
    // Input stops before the fade, so a popup on its way out takes no taps.
    _animationGate->SetInteractable(false);
    co_await Tweens::Fade(*root, 0, FadeSeconds).SetUnscaled().Await(ct);
    co_await other.Closed().WithCancellation(ct);
    // This popup may have begun to close while `other` was open; fading it back in would then work
    // against its hide animation.
    if (_closing) co_return;
    co_await Tweens::Fade(*root, 1, FadeSeconds).SetUnscaled().Await(ct);
    ct.ThrowIfCancelled();
    if (!_closing) _animationGate->SetInteractable(true);
}

void PopupController::SetRootAlpha(float alpha) {
    if (auto* group = GetNode().Get<CanvasGroup>()) group->SetAlpha(alpha);
}

Task<> PopupController::OpenAsync(CancellationToken ct) {
    _revealing = true;
    // The outcome is held rather than thrown at once, so that `_revealing` is cleared on failure
    // as well; a waiting `CloseAsync` would otherwise not go on.
    const Outcome<> revealed = co_await RevealAsync(ct).Settled();
    _revealing = false;
    _openFailed = !revealed.Succeeded();
    revealed.Rethrow();

    co_await OnPostShow(ct);
    // A close may have started during `OnPostShow`, which runs after `_revealing` is cleared and
    // so does not hold it back.
    if (!_closing) _animationGate->SetInteractable(true);
}

Task<> PopupController::RevealAsync(CancellationToken ct) {
    GetNode().SetActive(true);
    // Activated at alpha 0, so the popup can be filled and go through a late update before a frame
    // shows it.
    SetRootAlpha(0);
    _animationGate->SetInteractable(false);
    co_await OnShow(ct);
    co_await AfterLateUpdate(ct);
    SetRootAlpha(1);
    Audio::Play(_openSound);
    if (!_view) co_return;
    // Subscribed before the show animation, so a close button can be heard during it; `CloseAsync`
    // then waits for the reveal.
    _view->CloseRequested.Subscribe(this, &PopupController::Close);
    co_await _view->ShowAsync(ct);
}

Task<> PopupController::CloseAsync(CancellationToken ct) {
    // Set before the first await, so that a second close request finds `IsClosing` true and does
    // not run this flow again.
    _closing = true;
    _animationGate->SetInteractable(false);
    if (_revealing) {
        Log::Info("[PopupController] '{}' close requested while it is still opening — waits for the open animation.",
                  TypeName(typeid(*this)));
        co_await WaitWhile([this] { return _revealing; }, ct);
        if (_openFailed) co_return; // The failed open flow removes the popup.
    }
    Audio::Play(_closeSound);
    // From here further presses on the view's close buttons have no effect.
    if (_view) _view->CloseRequested.Unsubscribe(this, &PopupController::Close);
    co_await OnPreHide(ct);
    if (_view) co_await _view->HideAsync(ct);
    co_await OnHide(ct);
    GetNode().SetActive(false);
}

} // namespace Vostrelin
