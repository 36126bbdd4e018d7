/*
 * Animates the loading bar and the overlay, and shows the user id and version. A single tween
 * moves the bar at a time, and _currentTarget holds where the bar is heading, not where it stands.
 * The group, the texts and the button are optional, so each use checks for them, while the bar is
 * required.
 */
#include "game/boot/preloader/PreloaderView.h"

#include "engine/animation/UiTweens.h"
#include "engine/platform/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"

namespace Vostrelin {

REGISTER_COMPONENT(PreloaderView);

void PreloaderView::Describe(Fields& f) {
    f.Optional("_canvasGroup", _canvasGroup);
    f("_progressBar", _progressBar);
    f("_fadeDuration", _fadeDuration);
    f.Optional("_userIdText", _userIdText);
    f.Optional("_versionText", _versionText);
    f.Optional("_copyUserIdButton", _copyUserIdButton);
}

void PreloaderView::OnCreate() {
    if (_copyUserIdButton) _copyUserIdButton->clicked.Subscribe(this, &PreloaderView::CopyUserId);
}

void PreloaderView::OnDestroy() {
    _progressTween.Kill();
    if (_copyUserIdButton) _copyUserIdButton->clicked.Unsubscribe(this);
}

void PreloaderView::SetProgressImmediate(float progress) {
    _progressTween.Kill();
    _currentTarget = progress;
    _progressBar->SetValue(progress);
}

void PreloaderView::TweenProgress(float progress, float duration) {
    // Compared with the target, not with the visible position: while the bar slides from 0 to 0.6,
    // a call with 0.5 is ignored.
    if (progress > _currentTarget) MoveBar(progress, duration);
}

void PreloaderView::TweenToFull(float duration, Tween::Callback onComplete) {
    // Goes round the check in TweenProgress, so that the callback gets its tween even when the
    // target is already 1.
    MoveBar(1, duration).OnComplete(std::move(onComplete));
}

Tween PreloaderView::MoveBar(float progress, float duration) {
    _currentTarget = progress;
    // The old tween must stop first, or two would set the same slider to different values.
    _progressTween.Kill();
    return _progressTween = Tweens::Slide(*_progressBar, progress, duration).SetEase(Ease::OutSine).SetUnscaled();
}

// Without a group the overlay switches on and off without fading.
void PreloaderView::ShowImmediate() {
    if (_canvasGroup) _canvasGroup->SetAlpha(1);
}

void PreloaderView::FadeIn() {
    if (_canvasGroup) Tweens::Fade(*_canvasGroup, 1, _fadeDuration).From(0.0f).SetUnscaled();
}

void PreloaderView::FadeOut(Tween::Callback onComplete) {
    // With nothing to fade, the callback runs at once, inside this call, so that the closing of
    // the screen still completes.
    if (!_canvasGroup) return onComplete();
    Tweens::Fade(*_canvasGroup, 0, _fadeDuration).SetUnscaled().OnComplete(std::move(onComplete));
}

void PreloaderView::SetUserInfo(const std::string& userId, const std::string& version) {
    // Kept even when there is no text to show it, because the copy button reads it from here.
    _userId = userId;
    if (_userIdText) _userIdText->SetText("User ID:\n" + userId);
    if (_versionText) _versionText->SetText(version);
}

void PreloaderView::CopyUserId() {
    if (!_userId.empty()) Application::Current().SetClipboard(_userId);
}

} // namespace Vostrelin
