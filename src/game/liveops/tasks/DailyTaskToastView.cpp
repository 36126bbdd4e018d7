/*
 * Shows one task's toast: the card slides and fades in, a gain bar and then the main bar run to
 * the new progress, and the card leaves after a hold. Bind stores the targets and PlayAsync runs
 * the phases; _playing and _gainApplied tell Bind whether to set the bars at once, leave them to
 * the coming phase or restart their tweens. Bind has to come before PlayAsync, because the bars
 * start from the fills it sets. Parts that are not assigned are skipped.
 */
#include "game/liveops/tasks/DailyTaskToastView.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/liveops/tasks/DailyTasksPopupViews.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(DailyTaskToastView);

namespace {

void SetPicture(const Ref<Image>& image, const Sprite& sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    // An image without a sprite is switched off, so that no blank box is drawn.
    image->SetEnabled(static_cast<bool>(sprite));
}

} // namespace

void DailyTaskToastView::Describe(Fields& f) {
    f.Optional("_canvasGroup", _canvasGroup);
    f.Optional("_body", _body);
    f.Optional("_icon", _icon);
    f.Optional("_completedMark", _completedMark);
    f.Optional("_title", _title);
    f.Optional("_progressFill", _progressFill);
    f.Optional("_progressGain", _progressGain);
    f.Optional("_progressLabel", _progressLabel);
    f.Optional("_boxIcon", _boxIcon);
    f.Optional("_boxAmount", _boxAmount);
    f("_slideFrom", _slideFrom);
    f("_slideInDuration", _slideInDuration);
    f("_slideOutDuration", _slideOutDuration);
    f("_holdDuration", _holdDuration);
    f("_gainDelay", _gainDelay);
    f("_gainDuration", _gainDuration);
    f("_fillDuration", _fillDuration);
    f("_gapDuration", _gapDuration);
    f("_labelScale", _labelScale);
    f("_labelScaleUpDuration", _labelScaleUpDuration);
    f("_labelScaleDownDuration", _labelScaleDownDuration);
}

std::string DailyTaskToastView::ProgressText(double amount, double target) {
    return DailyTaskRowView::Format(amount) + "/" + DailyTaskRowView::Format(target);
}

UiRect& DailyTaskToastView::Card() const {
    return _body ? *_body : UiRect::Of(GetNode());
}

void DailyTaskToastView::OnCreate() {
    // Taken before a slide moves the card, as both slides are measured from this height.
    _restY = Card().AnchoredPosition().y;
    _restCaptured = true;
    if (_canvasGroup) {
        _canvasGroup->SetAlpha(0);
        _canvasGroup->SetBlocksRaycasts(false);
    }
}

void DailyTaskToastView::OnDestroy() {
    StopTweens();
    _sequence.Kill();
}

void DailyTaskToastView::StopTweens() {
    _fillTween.Kill();
    _gainTween.Kill();
    _labelTween.Kill();
    // A label tween stopped halfway would otherwise leave the text enlarged.
    if (_progressLabel) _progressLabel->GetNode().SetLocalScale(Vector3(1));
}

void DailyTaskToastView::SetProgress(float ratio, double shown) {
    if (_progressFill) _progressFill->SetFillAmount(ratio);
    if (_progressLabel) _progressLabel->SetText(ProgressText(shown, _safeTarget));
    if (_completedMark) _completedMark->SetActive(ratio >= 1);
}

void DailyTaskToastView::Bind(const Sprite& icon, const std::string& title, double fromAmount, double amount,
                              double target, const Sprite& box, double boxAmount, bool completed) {
    SetPicture(_icon, icon);
    SetPicture(_boxIcon, box);
    if (_boxAmount) {
        // A single reward shows just its icon, without a number.
        _boxAmount->GetNode().SetActive(boxAmount > 1);
        _boxAmount->SetText(PriceFormatterUtility::FormatPrice(boxAmount, " "));
    }
    if (_title) _title->SetText(title);
    _targetCompleted = completed;
    _targetAmount = amount;
    // Keeps a target of 0 out of the divisions here and in the label.
    _safeTarget = target > 0 ? target : 1;
    // An amount of 12 for a target of 10 fills the bar to 1 and no further; the label gets the
    // real amount from _targetAmount.
    _targetRatio = std::clamp(static_cast<float>(amount / _safeTarget), 0.0f, 1.0f);
    // Before the toast plays, the bars jump to the old amount. While the card is still sliding in,
    // the stored targets are enough, since AnimateGain reads them later. After that the tweens are
    // restarted towards the new target.
    if (!_playing) {
        StopTweens();
        _gainApplied = false;
        const float from = std::clamp(static_cast<float>(fromAmount / _safeTarget), 0.0f, 1.0f);
        if (_progressGain) _progressGain->SetFillAmount(from);
        SetProgress(from, fromAmount);
    } else if (_gainApplied) {
        AnimateGain();
        AnimateFill();
    }
}

void DailyTaskToastView::AnimateGain() {
    if (!_progressGain) return;
    _gainTween.Kill();
    // Starts from the current fill, so a restart goes on from where the bar stands instead of
    // jumping back.
    _gainTween = Tweens::Value(_progressGain->FillAmount(), _targetRatio, _gainDuration,
                               [this](float fill) { _progressGain->SetFillAmount(fill); })
                     .SetEase(Ease::OutQuad)
                     .SetLink(*this)
                     .SetUnscaled();
}

void DailyTaskToastView::AnimateFill() {
    // Without a main bar there is nothing to run, so the label and the mark get their final values
    // at once.
    if (!_progressFill) {
        if (_progressLabel) _progressLabel->SetText(ProgressText(_targetAmount, _safeTarget));
        if (_completedMark) _completedMark->SetActive(_targetCompleted);
        return;
    }
    // The gain bar may be on its way to the same target: only the main bar and the label start again.
    _fillTween.Kill();
    _labelTween.Kill();
    if (_progressLabel)
        _labelTween = Tweens::Scale(_progressLabel->GetNode(), _labelScale, _labelScaleUpDuration)
                          .SetEase(Ease::OutQuad)
                          .SetUnscaled();
    // The label counts with the bar in whole steps: at a target of 10, a fill of 0.57 shows 5.
    _fillTween = Tweens::Value(_progressFill->FillAmount(), _targetRatio, _fillDuration,
                               [this](float fill) { SetProgress(fill, std::floor(_safeTarget * fill)); })
                     .SetEase(Ease::OutQuad)
                     .SetLink(*this)
                     .SetUnscaled()
                     .OnComplete([this] {
                         // The count above follows the clamped fill and is rounded down, so the
                         // exact amount is written at the end: 12 for a target of 10 counts to 10
                         // and then shows 12.
                         _progressFill->SetFillAmount(_targetRatio);
                         if (_progressLabel) {
                             _progressLabel->SetText(ProgressText(_targetAmount, _safeTarget));
                             // The tween that enlarges the label may still run and would work
                             // against the one that shrinks it.
                             _labelTween.Kill();
                             _labelTween = Tweens::Scale(_progressLabel->GetNode(), 1.0f, _labelScaleDownDuration)
                                               .SetEase(Ease::OutQuad)
                                               .SetUnscaled();
                         }
                         if (_completedMark) _completedMark->SetActive(_targetCompleted);
                     });
}

Task<> DailyTaskToastView::PlayAsync(CancellationToken ct) {
    UiRect& rect = Card();
    // Covers a play before OnCreate has stored the height; a captured height is not overwritten,
    // since the card may stand elsewhere by now.
    if (!_restCaptured) {
        _restY = rect.AnchoredPosition().y;
        _restCaptured = true;
    }
    GetNode().SetActive(true);
    _playing = true;
    co_await PlayOnceAsync(ct);
    Hide();
    // The pause comes after hiding and before the task ends, so a caller that awaits one toast
    // after another gets a gap between them.
    if (_gapDuration > 0) co_await DelayRealtime(_gapDuration, ct);
}

Task<> DailyTaskToastView::PlayOnceAsync(CancellationToken ct) {
    UiRect& rect = Card();
    // However it ends, the toast no longer plays: a bind from here on sets the bars at once.
    const ScopeExit ended([this] {
        _playing = false;
        _gainApplied = false;
    });
    _sequence.Kill();
    if (_canvasGroup) _canvasGroup->SetAlpha(0);
    // Puts the card at its starting offset even if an earlier play ended halfway.
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, _restY + _slideFrom});
    TweenSequence in = Tweens::Sequence().SetLink(*this).SetUnscaled();
    if (_canvasGroup) in.Append(Tweens::Fade(*_canvasGroup, 1, _slideInDuration));
    // Joined to the fade, so the card moves and appears together; without a canvas group the slide
    // runs alone.
    in.Join(Tweens::AnchoredMoveY(rect, _restY, _slideInDuration).SetEase(Ease::OutBack));
    _sequence = in;
    co_await in.Await(ct);
    // From here on a Bind restarts the bars itself, as the gain phase will not read the targets
    // again.
    _gainApplied = true;
    AnimateGain();
    co_await DelayRealtime(_gainDuration, ct);
    // The delay counts from the end of the gain bar's run, which leaves both bars visible side by
    // side before the main one follows.
    co_await DelayRealtime(_gainDelay, ct);
    AnimateFill();
    // A fixed wait in real time, matching the unscaled tweens. A Bind during it restarts the bars
    // but does not lengthen the hold.
    co_await DelayRealtime(_fillDuration + _holdDuration, ct);
    TweenSequence out = Tweens::Sequence().SetLink(*this).SetUnscaled();
    if (_canvasGroup) out.Append(Tweens::Fade(*_canvasGroup, 0, _slideOutDuration));
    out.Join(Tweens::AnchoredMoveY(rect, _restY + _slideFrom, _slideOutDuration).SetEase(Ease::InBack));
    _sequence = out;
    co_await out.Await(ct);
}

// Ends a running slide and the bar tweens before switching the node off, so that none of them goes
// on changing a hidden card.
void DailyTaskToastView::Hide() {
    _sequence.Kill();
    StopTweens();
    if (_canvasGroup) _canvasGroup->SetAlpha(0);
    GetNode().SetActive(false);
}

} // namespace Vostrelin
