/*
 * Runs a widget's showing and hiding through its handler, which keeps one cancellation source for
 * the change in progress. Each new request or reset cancels that source first, and destroying the
 * widget cancels it through a linked token. A handler needs `Setup` before its first change, since
 * it reads the widget's destroy token.
 */
#include "game/ui/locator/Widget.h"

#include "engine/animation/UiTweens.h"

namespace Vostrelin {

REGISTER_TYPE(VisibilityHandler, ActivationVisibilityHandler);
REGISTER_TYPE(VisibilityHandler, AlphaVisibilityHandler);

void VisibilityHandler::Reset() {
    // Cancelled first, so that a change still waiting does not undo the hidden state set next.
    _cancellationTokenSource.Cancel();
    OnReset();
}

Task<> VisibilityHandler::Change(bool show, CancellationToken ct) {
    // The old source must be cancelled before it is replaced, as nothing else here keeps hold of
    // it. The new token ends with the widget or with the caller's, whichever comes first.
    _cancellationTokenSource.Cancel();
    _cancellationTokenSource = CancellationSource::Linked({SourceWidget->DestroyCancellationToken(), ct});
    const CancellationToken token = _cancellationTokenSource.Token();
    return show ? OnShowAsync(token) : OnHideAsync(token);
}

void ActivationVisibilityHandler::Describe(Fields& f) {
    f("_preShowDelay", _preShowDelay);
    f("_preHideDelay", _preHideDelay);
}

void ActivationVisibilityHandler::OnReset() {
    if (SourceWidget) SourceWidget->GetNode().SetActive(false);
}

Task<> ActivationVisibilityHandler::SetActiveAfter(bool active, float delay, CancellationToken ct) {
    // The delay is counted in whole seconds: 0.5 waits not at all, 1.7 a second.
    const double seconds = std::trunc(delay);
    if (seconds > 0) co_await Delay(seconds, ct).Settled();
    // The settled wait does not report a cancellation, so the token is asked. This also covers a
    // token cancelled before a change without a delay.
    if (ct.IsCancelled()) co_return;
    if (SourceWidget) SourceWidget->GetNode().SetActive(active);
}

void AlphaVisibilityHandler::Describe(Fields& f) {
    f("_showingDuration", _showingDuration);
    f("_hidingDuration", _hidingDuration);
}

void AlphaVisibilityHandler::OnReset() {
    if (!SourceWidget || !SourceWidget->UiGroup()) return;
    // A fade still running would overwrite the alpha set below.
    Tweens::Kill(*SourceWidget->UiGroup());
    SourceWidget->UiGroup()->SetAlpha(0);
    SourceWidget->UiGroup()->SetInteractable(false);
}

Task<> AlphaVisibilityHandler::FadeTo(float alpha, float seconds, CancellationToken ct) {
    // Without a group there is nothing to fade, and the task ends with the widget unchanged.
    if (!SourceWidget || !SourceWidget->UiGroup()) co_return;
    CanvasGroup& group = *SourceWidget->UiGroup();
    group.SetInteractable(alpha > 0);
    Tweens::Kill(group);
    co_await Tweens::Fade(group, alpha, seconds).SetTarget(group).Await(ct);
}

void Widget::Describe(Fields& f) {
    f.Optional("_ignoreLocator", _ignoreLocator);
    f.Optional("_visibilityHandler", _visibilityHandler);
    f.Optional("_uiGroup", _uiGroup);
    f.Optional("_extraRects", _extraRects);
}

void Widget::OnCreate() {
    _destroyTokenSource = CancellationSource();
    // A handler chosen by the template gets its widget only here; the default one also gets it
    // when `Handler` makes it.
    Handler().Setup(*this);
}

VisibilityHandler& Widget::Handler() {
    if (!_visibilityHandler) {
        _visibilityHandler = std::make_shared<ActivationVisibilityHandler>();
        _visibilityHandler->Setup(*this);
    }
    return *_visibilityHandler;
}

void Widget::OnDestroy() {
    // Ends any change of visibility that is still running.
    _destroyTokenSource.Cancel();
}

void Widget::RebuildLayout() {
    UiComponentBase::RebuildLayout();
    for (const Ref<UiRect>& rect : _extraRects)
        if (rect) Layout::Rebuild(*rect);
}

} // namespace Vostrelin
