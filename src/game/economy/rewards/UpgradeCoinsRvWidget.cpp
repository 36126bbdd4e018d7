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
    f("_rvButton", _rvButton);
    f("_progressBar", _progressBar);
    f("_coinIcon", _coinIcon);
    f("_scaleRoot", _scaleRoot);
    f("_disabledCoinIcon", _disabledCoinIcon);
    f("_progressBarBg", _progressBarBg);
    f("_rewardText", _rewardText);
}

void UpgradeCoinsRvWidget::Show(double rewardAmount, float remainingLiveTimeSec, float totalLiveTimeSec) {
    if (remainingLiveTimeSec <= 0) return Hide();
    GetNode().SetActive(true);
    KillAnimations();
    Tweens::Scale(*_scaleRoot, 1.0f, PopSeconds).From(0.0f).SetEase(Ease::OutBack);
    Tweens::Scale(*_coinIcon, 1.15f, 0.5f).From(1.0f).SetEase(Ease::InOutSine).SetLoops(Tween::Forever, LoopType::Yoyo);
    _rewardText->SetText(PriceFormatterUtility::FormatPrice(rewardAmount));
    _rvButton->Setup(RVPlacement::UpgradeCoins, [this](bool rewarded) { OnRvFinished.Raise(rewarded); });

    _totalLiveTimeSec = totalLiveTimeSec;
    _progressExpirationUtc = _timeService->GetCurrentTimeUtc().AddSeconds(remainingLiveTimeSec);
    _pausedRemainingSec.reset();
    _isDraining = true;
    DrawRemaining(remainingLiveTimeSec);

    _lastDisabled.reset();
    RefreshDisabledLook();
    _timeService->OnSecondPassedOnce.Unsubscribe(this);
    _timeService->OnSecondPassedOnce.Subscribe(this, &UpgradeCoinsRvWidget::RefreshDisabledLook);
}

void UpgradeCoinsRvWidget::RefreshDisabledLook() {
    const bool disabled = _rvButton->IsInDisabledState();
    if (std::exchange(_lastDisabled, disabled) == disabled) return;
    _disabledCoinIcon->SetActive(disabled);
    _progressBarBg->SetActive(!disabled);
    _coinIcon->SetActive(!disabled);
}

void UpgradeCoinsRvWidget::SetPaused(bool paused) {
    if (paused == _pausedRemainingSec.has_value()) return;
    if (!paused) _progressExpirationUtc = _timeService->GetCurrentTimeUtc().AddSeconds(*_pausedRemainingSec);
    _pausedRemainingSec = paused ? std::optional(SecondsLeft()) : std::nullopt;
}

float UpgradeCoinsRvWidget::SecondsLeft() const {
    return std::max(0.0f,
                    static_cast<float>((_progressExpirationUtc - _timeService->GetCurrentTimeUtc()).TotalSeconds()));
}

void UpgradeCoinsRvWidget::Update() {
    if (!_isDraining) return;
    const float left = _pausedRemainingSec.value_or(SecondsLeft());
    DrawRemaining(left);
    if (left <= 0 && !_pausedRemainingSec) PlayDisappear();
}

void UpgradeCoinsRvWidget::DrawRemaining(float seconds) {
    _progressBar->SetFillAmount(_totalLiveTimeSec > 0 ? Clamp01(seconds / _totalLiveTimeSec) : 1);
}

void UpgradeCoinsRvWidget::PlayDisappear() {
    _isDraining = false;
    KillAnimations();
    Tweens::Scale(*_scaleRoot, 0.0f, PopSeconds).SetEase(Ease::InBack).SetLink(*this).OnComplete([this] { Hide(); });
}

void UpgradeCoinsRvWidget::Hide() {
    if (_timeService) _timeService->OnSecondPassedOnce.Unsubscribe(this);
    _isDraining = false;
    _pausedRemainingSec.reset();
    KillAnimations();
    GetNode().SetActive(false);
    _scaleRoot->SetLocalScale(VectorOne);
}

void UpgradeCoinsRvWidget::KillAnimations() {
    Tweens::Kill(*_scaleRoot);
    Tweens::Kill(*_coinIcon);
}

} // namespace Vostrelin
