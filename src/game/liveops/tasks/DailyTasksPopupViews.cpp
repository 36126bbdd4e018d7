/*
 * Turns plain values into the look of the daily tasks popup: row states, bars, labels, the box and
 * the height of the frame. Callers decide what is claimed or claimable and pass it in. Bind and
 * PlayClaimFadeAsync share _fading, so a row can be bound again while its highlight is still
 * fading. The scroll methods depend on order: the rows are laid out first, then measured, then the
 * frame and the scrolling are fitted to them. Widget references are optional, and a missing one is
 * skipped.
 */
#include "game/liveops/tasks/DailyTasksPopupViews.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/NumberFormat.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LinearLayoutGroup.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/common/text/TextExtensions.h"
#include "game/swag/info/SwagBoxInfoBubble.h"
#include "game/swag/info/SwagBoxInfoButton.h"

#include <cmath>

namespace Vostrelin {

REGISTER_COMPONENT(DailyTaskRowView);
REGISTER_COMPONENT(DailyTasksPopupView);

namespace {

// An empty sprite is hidden through alpha, which leaves the image's node active.
void SetPicture(const Ref<Image>& image, const Sprite& sprite) {
    if (!image) return;
    image->SetSprite(sprite);
    image->SetAlpha(sprite ? 1 : 0);
}

void Show(const Ref<Node>& node, bool shown) {
    if (node) node->SetActive(shown);
}

} // namespace

void DailyTaskRowView::Describe(Fields& f) {
    f.Optional("_defaultRow", _defaultRow);
    f.Optional("_clickableRow", _clickableRow);
    f.Optional("_icon", _icon);
    f.Optional("_title", _title);
    f.Optional("_progressRoot", _progressRoot);
    f.Optional("_progressFill", _progressFill);
    f.Optional("_progressLabel", _progressLabel);
    f.Optional("_claimReward", _claimReward);
    f.Optional("_rewardReceived", _rewardReceived);
    f.Optional("_rewardIcon", _rewardIcon);
    f.Optional("_rewardAmount", _rewardAmount);
    f.Optional("_claimButton", _claimButton);
    f.Optional("_claimedMark", _claimedMark);
    f.Optional("_progressMark", _progressMark);
    f.Optional("_rays", _rays);
    f("_claimFadeDuration", _claimFadeDuration);
}

// For example, 2.5 is written with its decimal, while 1500 is written as 1500.
std::string DailyTaskRowView::Format(double value) {
    // Whole numbers from a thousand on, written plainly as the progress label has them.
    return FormatNumber(value, value >= 1000 ? "0" : "0.##");
}

// Claimable and claimed come from the caller and are not derived from the amounts. At most one
// should be true: claimable shows the button, claimed the received mark, and neither leaves the
// progress bar.
void DailyTaskRowView::Bind(const Sprite& icon, const std::string& title, double amount, double target,
                            const Sprite& rewardIcon, double rewardValue, bool claimed, bool claimable) {
    SetPicture(_icon, icon);
    SetPicture(_rewardIcon, rewardIcon);
    if (_title) _title->SetText(title);
    // A target of zero or less becomes 1, which avoids a division by zero and also appears in the
    // label.
    const double safeTarget = target > 0 ? target : 1;
    // The bar is clamped but the label is not: 15 of 10 fills the bar and still reads 15/10.
    const float ratio = std::clamp(static_cast<float>(amount / safeTarget), 0.0f, 1.0f);
    if (_progressFill) _progressFill->SetFillAmount(ratio);
    Show(_progressMark, ratio >= 1);
    if (_progressLabel) _progressLabel->SetText(Format(amount) + "/" + Format(safeTarget));
    if (_rewardAmount)
        _rewardAmount->SetText(rewardValue > 0 ? PriceFormatterUtility::FormatPrice(rewardValue, " ") : "");
    Show(_claimedMark, claimed);
    // A running fade owns the rays and both row backgrounds. Switching them here would cut it
    // short, so they are left to its exit step.
    if (!_fading) {
        Show(_rays, ratio >= 1 && !claimed);
        Show(_clickableRow, claimable);
        Show(_defaultRow, !claimable);
    }
    Show(_claimReward, claimable);
    Show(_rewardReceived, claimed);
    Show(_progressRoot, !claimable && !claimed);
    if (_claimButton) {
        _claimButton->GetNode().SetActive(claimable);
        _claimButton->SetInteractable(claimable);
    }
}

// Rows can be given a new action, so the old subscription goes first; otherwise one press would
// run both.
void DailyTaskRowView::SetClaimAction(std::function<void()> action) {
    if (!_claimButton) return;
    _claimButton->clicked.Unsubscribe(this);
    _claimButton->clicked.Subscribe(this, std::move(action));
}

// Without a reward icon the row's own node stands in, so the result is never empty.
Ref<Node> DailyTaskRowView::RewardAnchor() const {
    return _rewardIcon ? Ref<Node>(_rewardIcon->GetNode()) : Ref<Node>(GetNode());
}

// Returns at once when a fade is already running or the highlight is not showing, so a second call
// cannot start a rival animation.
Task<> DailyTaskRowView::PlayClaimFadeAsync(CancellationToken ct) {
    if (_fading || !_clickableRow || !_clickableRow->IsActiveSelf()) co_return;
    _fading = true;
    const bool rays = _rays && _rays->IsActiveSelf();
    // Runs on normal completion and also when the wait ends by cancellation or an exception, so
    // the row never stays half faded. Alphas return to 1 because Bind only toggles the nodes; left
    // at 0, a highlight shown again later would be invisible.
    const ScopeExit ended([this] {
        _fading = false;
        if (_clickableRow) {
            _clickableRow->GetOrAdd<CanvasGroup>().SetAlpha(1);
            _clickableRow->SetActive(false);
        }
        if (_rays) {
            _rays->GetOrAdd<CanvasGroup>().SetAlpha(1);
            _rays->SetActive(false);
        }
        if (_defaultRow) _defaultRow->GetOrAdd<CanvasGroup>().SetAlpha(1);
    });
    TweenSequence fade = Tweens::Sequence().SetLink(*this).SetUnscaled();
    // The highlight, the rays and the plain row share one duration and run together as a
    // cross-fade.
    fade.Append(Tweens::Fade(_clickableRow->GetOrAdd<CanvasGroup>(), 0, _claimFadeDuration).SetEase(Ease::OutQuad));
    if (rays) fade.Join(Tweens::Fade(_rays->GetOrAdd<CanvasGroup>(), 0, _claimFadeDuration).SetEase(Ease::OutQuad));
    if (_defaultRow) {
        CanvasGroup& plain = _defaultRow->GetOrAdd<CanvasGroup>();
        // Made transparent before it is activated, so the plain row does not flash at full
        // strength over the highlight.
        plain.SetAlpha(0);
        _defaultRow->SetActive(true);
        fade.Join(Tweens::Fade(plain, 1, _claimFadeDuration).SetEase(Ease::OutQuad));
    }
    co_await fade.Await(ct);
}

void DailyTasksPopupView::Describe(Fields& f) {
    AnimatedPopupView::Describe(f);
    f.Optional("_frame", _frame);
    f.Optional("_tasksRoot", _tasksRoot);
    f.Optional("_tasksScroll", _tasksScroll);
    f.Optional("_rowPrefab", _rowPrefab);
    f.Optional("_overallProgress", _overallProgress);
    f.Optional("_overallFill", _overallFill);
    f.Optional("_overallLabel", _overallLabel);
    f.Optional("_overallClaimReward", _overallClaimReward);
    f.Optional("_overallRewardReceived", _overallRewardReceived);
    f.Optional("_timerLabel", _timerLabel);
    f.Optional("_boxIcon", _boxIcon);
    f.Optional("_boxAmount", _boxAmount);
    f.Optional("_boxButton", _boxButton);
    f.Optional("_boxCheckmark", _boxCheckmark);
    f.Optional("_boxInfo", _boxInfo);
    f.Optional("_boxInfoBubble", _boxInfoBubble);
    f.Optional("_visuals", _visuals);
}

// Takes the template's picture and frame height before anything changes them. SetBoxIcon falls
// back to the first, and UpdateScrollEnabled uses the second as its upper limit; read later, that
// limit could already have shrunk.
void DailyTasksPopupView::OnCreate() {
    AnimatedPopupView::OnCreate();
    if (_boxIcon) _defaultBoxIcon = _boxIcon->GetSprite();
    if (_frame) _frameHeight = _frame->SizeDelta().y;
}

Task<> DailyTasksPopupView::ShowAsync(CancellationToken ct) {
    if (!_animator) {
        co_await PopupView::ShowAsync(ct);
        co_return;
    }
    _animator->SetEnabled(false);
    _animator->Rebind();
    _animator->SetEnabled(true);
    _animator->Play("Open", 0);
    // The first pose shows at once, before the frame that plays on.
    _animator->Evaluate(0);
    // The task ends with the "Open" state, so whoever awaits the show continues after the
    // animation.
    co_await WaitForStateAsync("Open", ct);
}

// Without an animator this goes straight to PopupView, matching the path that ShowAsync takes.
Task<> DailyTasksPopupView::HideAsync(CancellationToken ct) {
    if (!_animator) {
        co_await PopupView::HideAsync(ct);
        co_return;
    }
    co_await AnimatedPopupView::HideAsync(ct);
}

// Drops fractions of a second and has no days: 3545 seconds give "59m 5s", 3661 give "1h 1m", and
// 90061 give "25h 1m".
std::string DailyTasksPopupView::FormatTimer(TimeSpan remaining) {
    if (remaining <= TimeSpan::Zero()) return "0m";
    const auto seconds = static_cast<int64_t>(remaining.TotalSeconds());
    if (seconds >= 3600) return fmt::format("{}h {}m", seconds / 3600, seconds / 60 % 60);
    return fmt::format("{}m {}s", seconds / 60, seconds % 60);
}

void DailyTasksPopupView::SetTimer(TimeSpan remaining) {
    if (_timerLabel) _timerLabel->SetText(FormatTimer(remaining));
}

// With no tasks the bar is empty instead of dividing by zero; 3 of 4 fills it to 0.75.
void DailyTasksPopupView::SetOverall(int completed, int total) {
    if (_overallFill)
        _overallFill->SetFillAmount(
            total < 1 ? 0 : std::clamp(static_cast<float>(completed) / static_cast<float>(total), 0.0f, 1.0f));
    if (_overallLabel) _overallLabel->SetText(fmt::format("{}/{}", completed, total));
}

void DailyTasksPopupView::SetBoxIcon(const Sprite& sprite) {
    if (_boxIcon) _boxIcon->SetSprite(sprite ? sprite : _defaultBoxIcon);
}

std::string DailyTasksPopupView::FormatBoxAmount(double amount) {
    // The whole amount, never shortened: the box tells exactly what it holds.
    return FormatNumber(amount, "0");
}

void DailyTasksPopupView::SetBoxAmount(double amount) {
    if (!_boxAmount) return;
    // A single box shows no number; the label appears from 2 on.
    _boxAmount->GetNode().SetActive(amount > 1);
    _boxAmount->SetText(FormatBoxAmount(amount));
}

void DailyTasksPopupView::SetBoxInfo(std::optional<SwagBoxType> boxType, const SwagBoxService& swagBoxService) {
    if (_boxInfo) _boxInfo->Bind(boxType, swagBoxService, _boxInfoBubble);
}

bool DailyTasksPopupView::CloseBoxInfo() {
    return _boxInfoBubble && _boxInfoBubble->CloseIfOpen();
}

void DailyTasksPopupView::SetBoxClaimable(bool claimable) {
    if (!_boxButton) return;
    _boxButton->GetNode().SetActive(claimable);
    _boxButton->SetInteractable(claimable);
}

// Button, received mark and progress are alternatives, chosen as in a row's Bind.
void DailyTasksPopupView::SetDayRewardState(bool claimable, bool claimed) {
    if (_overallClaimReward) {
        _overallClaimReward->GetNode().SetActive(claimable);
        _overallClaimReward->SetInteractable(claimable);
    }
    Show(_overallRewardReceived, claimed);
    Show(_boxCheckmark, claimed);
    Show(_overallProgress, !claimable && !claimed);
}

// While enabled, these two components set the rows' places and the list's height. Both must be off
// for rows to be moved by hand or by a tween without being put back.
void DailyTasksPopupView::SetLayoutEnabled(bool enabled) {
    if (!_tasksRoot) return;
    if (auto* group = _tasksRoot->GetNode().Get<VerticalLayoutGroup>()) group->SetEnabled(enabled);
    if (auto* fitter = _tasksRoot->GetNode().Get<ContentSizeFitter>()) fitter->SetEnabled(enabled);
}

void DailyTasksPopupView::RebuildLayout() {
    if (_tasksRoot) Layout::Rebuild(*_tasksRoot);
}

void DailyTasksPopupView::UpdateScrollEnabled() {
    if (!_tasksScroll || !_tasksRoot) return;
    // The list stretches with the frame: the frame gives up the room that the rows leave empty, and takes it back
    // as they grow, never beyond its own height.
    if (_frame) {
        // With a 900 frame, a 600 viewport and 450 of rows, 150 is spare and the frame shrinks to
        // 750. If the rows then grow to 800 in the 450 viewport, spare is -350, and the resulting
        // 1100 is capped at 900.
        const float spare = _tasksScroll->Viewport().Height() - _tasksRoot->Height();
        _frame->SetSizeAlong(1, std::min(_frameHeight, _frame->SizeDelta().y - spare));
        // The viewport must take its new height before the comparison below reads it.
        Layout::Rebuild(*_frame);
    }
    // One unit of tolerance keeps rounding from turning on scrolling for rows that fit.
    const bool scrolls = _tasksRoot->Height() > _tasksScroll->Viewport().Height() + 1;
    _tasksScroll->vertical = scrolls;
    _tasksScroll->SetEnabled(scrolls);
}

void DailyTasksPopupView::RefreshScroll() {
    if (!_tasksScroll) return RebuildLayout();
    // Read before the rebuild, which may move the list, and put back after it. It is a fraction of
    // the scroll range, not a distance.
    const float position = _tasksScroll->VerticalNormalizedPosition();
    RebuildLayout();
    _tasksScroll->SetVerticalNormalizedPosition(position);
    UpdateScrollEnabled();
}

// The rebuild comes first so that the top is that of the new rows, not of the old height.
void DailyTasksPopupView::ResetScroll() {
    RebuildLayout();
    if (!_tasksScroll) return;
    PinScrollTop();
    UpdateScrollEnabled();
}

void DailyTasksPopupView::PinScrollTop() {
    if (!_tasksScroll) return;
    // Leftover momentum would otherwise carry the list away from the top again.
    _tasksScroll->StopMovement();
    _tasksScroll->SetVerticalNormalizedPosition(1);
}

} // namespace Vostrelin
