/*
 * Runs the lobby widget that offers coins for a video and closes itself at a deadline. `Show`
 * resets the look, starts the pop-in and pulse, and hands over to `StartDrain`, which turns the
 * remaining seconds into a UTC expiry time. `Update` then recomputes the bar from that time each
 * frame and plays the disappearance once it has passed. The `_isDraining` and `_isPaused` flags
 * decide whether `Update` does anything, and `Hide` clears both.
 */
#include "game/economy/rewards/UpgradeCoinsRvWidget.h"

#include "engine/animation/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/text/PriceFormatterUtility.h"
#include "game/device/time/TimeService.h"
#include "game/economy/rewards/RvButton.h"

namespace Vostrelin {

REGISTER_COMPONENT(UpgradeCoinsRvWidget);

namespace {
constexpr float PopSeconds = 0.3f;
}

void UpgradeCoinsRvWidget::Describe(Fields& f) {
    f.Optional("_rvButton", _rvButton);
    f.Optional("_progressBar", _progressBar);
    f.Optional("_coinIcon", _coinIcon);
    f("_scaleRoot", _scaleRoot);
    f.Optional("_disabledCoinIcon", _disabledCoinIcon);
    f.Optional("_progressBarBg", _progressBarBg);
    f.Optional("_rewardText", _rewardText);
}

void UpgradeCoinsRvWidget::OnCreate() {
    // The search takes in inactive children, so a button that starts switched off is found too.
    if (!_rvButton) _rvButton = GetNode().GetInChildren<RvButton>(Search::IncludeInactive);
}

void UpgradeCoinsRvWidget::OnDestroy() {
    if (_timeService) _timeService->OnSecondPassedOnce.Unsubscribe(this);
    _isDraining = false;
    KillAnimations();
}

void UpgradeCoinsRvWidget::Show(double rewardAmount, float remainingLiveTimeSec, float totalLiveTimeSec) {
    GetNode().SetActive(true);
    // A disappearance still under way would shrink the root against the pop-in and end in `Hide`.
    KillAnimations();
    Tweens::Scale(*_scaleRoot, 1.0f, PopSeconds).From(0.0f).SetEase(Ease::OutBack);
    if (_rewardText) _rewardText->SetText(PriceFormatterUtility::FormatPrice(rewardAmount, " "));
    if (_rvButton) _rvButton->Setup(RVPlacement::UpgradeCoins, [this](bool rewarded) { OnRvFinished.Raise(rewarded); });
    if (_coinIcon) {
        Tweens::Scale(*_coinIcon, 1.15f, 0.5f)
            .From(1.0f)
            .SetEase(Ease::InOutSine)
            .SetLoops(Tween::Forever, LoopType::Yoyo);
    }
    StartDrain(remainingLiveTimeSec, totalLiveTimeSec);

    // An empty value equals neither true nor false, so the refresh below sets the icons even if
    // the state is the same as at the last showing.
    _lastDisabled.reset();
    RefreshDisabledLook();
    if (!_timeService) return;
    // Dropping the old subscription first keeps a repeated `Show` from registering the handler
    // twice.
    _timeService->OnSecondPassedOnce.Unsubscribe(this);
    _timeService->OnSecondPassedOnce.Subscribe(this, &UpgradeCoinsRvWidget::RefreshDisabledLook);
}

void UpgradeCoinsRvWidget::StartDrain(float remainingSec, float totalSec) {
    _isDraining = _isPaused = false;
    _totalLiveTimeSec = totalSec;
    // Without a bar there is nothing to drain, and the offer stays until it is taken or put away.
    if (!_progressBar) return;
    // With 15 of 60 seconds left the bar starts at 0.25. A total of zero or less can't be divided
    // by, so the bar is full instead.
    _progressBar->SetFillAmount(totalSec > 0 ? Clamp01(remainingSec / totalSec) : 1);
    if (remainingSec > 0 && _timeService) {
        // Storing a moment rather than a countdown keeps the drain independent of the frame rate.
        _progressExpirationUtc = _timeService->GetCurrentTimeUtc().AddSeconds(remainingSec);
        _isDraining = true;
        return;
    }
    _progressBar->SetFillAmount(0);
    Hide();
}

void UpgradeCoinsRvWidget::RefreshDisabledLook() {
    const bool disabled = _rvButton && _rvButton->IsInDisabledState();
    if (std::exchange(_lastDisabled, disabled) == disabled) return;
    if (_disabledCoinIcon) _disabledCoinIcon->SetActive(disabled);
    if (_progressBarBg) _progressBarBg->SetActive(!disabled);
    if (_coinIcon) _coinIcon->SetActive(!disabled);
}

void UpgradeCoinsRvWidget::SetPaused(bool paused) {
    // The flag is stored even when nothing drains; a repeated value then stops here, so a second
    // pause can't overwrite the saved seconds.
    if (std::exchange(_isPaused, paused) == paused || !_isDraining || !_timeService) return;
    // Pausing with 12 seconds left and resuming half a minute later sets the expiry 12 seconds
    // after the resume.
    if (paused)
        _pausedRemainingSec = SecondsLeft();
    else
        _progressExpirationUtc = _timeService->GetCurrentTimeUtc().AddSeconds(_pausedRemainingSec);
}

// Never negative: a pause just after the expiry saves 0, and the first update after resuming ends
// the offer.
float UpgradeCoinsRvWidget::SecondsLeft() const {
    return std::max(0.0f,
                    static_cast<float>((_progressExpirationUtc - _timeService->GetCurrentTimeUtc()).TotalSeconds()));
}

void UpgradeCoinsRvWidget::Update() {
    if (!_isDraining || _isPaused) return;
    if (!_progressBar || !_timeService) {
        _isDraining = false;
        return;
    }
    const double left = (_progressExpirationUtc - _timeService->GetCurrentTimeUtc()).TotalSeconds();
    if (left <= 0) {
        _isDraining = false;
        _progressBar->SetFillAmount(0);
        PlayDisappear();
        return;
    }
    _progressBar->SetFillAmount(_totalLiveTimeSec > 0 ? Clamp01(static_cast<float>(left) / _totalLiveTimeSec) : 1);
}

void UpgradeCoinsRvWidget::PlayDisappear() {
    _isDraining = false;
    KillAnimations();
    Tweens::Scale(*_scaleRoot, 0.0f, PopSeconds).SetEase(Ease::InBack).SetLink(*this).OnComplete([this] { Hide(); });
}

void UpgradeCoinsRvWidget::Hide() {
    if (_timeService) _timeService->OnSecondPassedOnce.Unsubscribe(this);
    _isDraining = _isPaused = false;
    KillAnimations();
    GetNode().SetActive(false);
    // `PlayDisappear` leaves the root at scale zero, so it is restored once the node is inactive
    // and the change can't be seen.
    _scaleRoot->SetLocalScale(VectorOne);
}

void UpgradeCoinsRvWidget::KillAnimations() {
    if (_scaleRoot) Tweens::Kill(*_scaleRoot);
    if (_coinIcon) Tweens::Kill(*_coinIcon);
}

} // namespace Vostrelin
