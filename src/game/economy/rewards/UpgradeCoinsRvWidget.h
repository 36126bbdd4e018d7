#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class RvButton;
class TimeService;

/// The lobby's short-lived offer of coins for a video. It leaves by itself when its bar has drained.
class UpgradeCoinsRvWidget : public Component {
public:
    void Show(double rewardAmount, float remainingLiveTimeSec, float totalLiveTimeSec);
    /// Time spent paused does not count.
    void SetPaused(bool paused);
    void PlayDisappear();
    void Hide();
    Ref<Node> CoinIconTransform() const { return _coinIcon; }

    Event<bool> OnRvFinished;

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Update() override;
    void StartDrain(float remainingSec, float totalSec);
    /// The appearing, disappearing and pulsing animations.
    void KillAnimations();
    /// Whether a video can be had is asked once a second, and the look changes only when the answer does.
    void RefreshDisabledLook();
    float SecondsLeft() const;

    Ref<RvButton> _rvButton;
    Ref<Image> _progressBar;
    Ref<Node> _coinIcon;
    Ref<Node> _scaleRoot;
    Ref<Node> _disabledCoinIcon;
    Ref<Node> _progressBarBg;
    Ref<Text> _rewardText;

    Injected<TimeService> _timeService{*this};
    DateTime _progressExpirationUtc;
    float _totalLiveTimeSec = 0;
    float _pausedRemainingSec = 0;
    bool _isDraining = false;
    bool _isPaused = false;
    std::optional<bool> _lastDisabled;
};

} // namespace Vostrelin
