#pragma once

#include "engine/animation/Tween.h"
#include "game/ui/popups/PopupView.h"

namespace Engine {
class CanvasGroup;
class Text;
} // namespace Engine

namespace Vostrelin {

class CurrencyDisplay;
class RvButton;

/// The chest's coins counting up, the video that multiplies them, and the counter that they fly to.
class BuffRevealPopupView final : public PopupView {
public:
    void Setup(double coinReward, float rvMultiplier);
    /// Fades in while the reward counts up.
    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override;
    void LockInput();
    Task<> PlayMultiplyAsync(double totalReward, CancellationToken ct);
    Task<> ShowCurrencyDisplayAsync(CancellationToken ct);
    /// The pause after the coins have landed.
    Task<> WaitBeforeAutoCloseAsync(CancellationToken ct) const { return Delay(_autoCloseDelay, ct); }
    Task<> HideCurrencyDisplayAsync(CancellationToken ct);
    Vector3 CoinSpawnPoint() const { return _coinIcon->Position(); }

    void Describe(Fields& f) override;

    Event<> OnTapToContinue;
    /// The video's reward was earned.
    Event<> OnMultiplierRv;

private:
    void OnCreate() override;
    void ForceHide();
    void CountUp(double from, double to, float duration, Ease ease);
    void Punch(Node& node) const;

    Ref<CanvasGroup> _canvasGroup;
    Ref<Button> _tapToContinueButton;
    Ref<RvButton> _multiplierRvButton;
    std::vector<Ref<Text>> _multipliedRewardTexts;
    Ref<Text> _coinRewardText;
    Ref<Node> _coinIcon;
    Ref<CurrencyDisplay> _currencyDisplay;
    std::shared_ptr<IAnimation> _currencyDisplayAnimation;
    float _fadeInDuration = 0.3f;
    float _fadeOutDuration = 0.2f;
    float _coinCountDuration = 1.5f;
    float _multiplyDuration = 1.2f;
    float _coinPunchStrength = 0.25f;
    float _autoCloseDelay = 0.8f;

    double _coinReward = 0;
    Tween _countTween;
    Vector3 _rvButtonScale = VectorOne; ///< as authored; a multiply shrinks the button away
};

} // namespace Vostrelin
