#pragma once

#include "engine/scene/Layers.h"
#include "game/common/Game.h"

namespace Engine {
class CanvasGroup;
class Text;
} // namespace Engine

namespace Vostrelin {

class AnalyticsService;
class LevelController;
class MobileJoystick;
class PigController;
class PopupService;
class TutorialScreen;
class TutorialService;
struct TutorialGate;

/// On the play screen: at the first stall with both wings, freezes time until the player has pushed the nose down.
class StallRecoveryTutorial final : public Component {
public:
    bool IsRunning() const { return _running; }
    /// From the rescue until the stick is the player's again.
    bool IsExitLockRunning() const { return _exitLockRunning; }
    void Describe(Fields& f) override;

private:
    void Update() override;
    bool IsArmed() const;
    bool IsGroundClose(const PigController& pig);

    Task<> RunAsync(CancellationToken ct);
    Task<> TeachAsync(Ref<PigController> pig, CancellationToken ct);
    Task<> WaitForPigPitchedDownAsync(Ref<PigController> pig, CancellationToken ct);
    Task<> TypeExitMessagesAsync(CancellationToken ct);
    Task<> LockJoystickAsync(CancellationToken ct);
    /// For the next showing of the lesson's labels.
    void RestoreHintTexts(std::string typewriterText);
    void CrossFadeUi(bool toTutorial);
    Task<> FadeGlowAsync(float alpha, CancellationToken ct);
    TutorialScreen& Screen() const;

    float _triggerStall01 = 0.6f;
    /// Of the joystick and the speedometer while the lesson runs: it must be above the tutorial's dim.
    int _joystickOverlayOrder = 200;
    float _handScale = 1.5f;
    float _exitMinSpeedStallMult = 1.35f;
    float _postTutorialHoldInputSeconds = 0.5f;
    float _postTutorialHoldPullY = 1;
    float _postTutorialJoystickLockSeconds = 3;
    float _typeCharSeconds = 0.03f;
    float _eraseCharSeconds = 0.012f;
    float _messageHoldSeconds = 0.4f;
    LayerMask _groundMask = LayerMask::Named("Ground");
    float _groundCheckDistance = 10;
    float _groundCheckInterval = 0.5f;
    std::vector<std::string> _exitMessages{"NICE SAVE!", "WATCH YOUR <COLOR=#FFFFFF>SPEED</COLOR>"};
    Ref<Text> _typewriterText;
    Ref<Text> _secondHintText;
    std::vector<Ref<CanvasGroup>> _speedometerGlowGroups;
    Ref<CanvasGroup> _mainUiGroup;
    Ref<CanvasGroup> _stallTutorialUiGroup;
    Ref<CanvasGroup> _speedometerGroup;

    Injected<TutorialService> _tutorial{*this};
    Injected<TutorialGate> _gate{*this};
    Injected<PopupService> _popups{*this};
    Injected<LevelController> _levels{*this};
    Injected<MobileJoystick> _joystick{*this};
    Injected<AnalyticsService> _analytics{*this};

    bool _running = false;
    bool _exitLockRunning = false;
    bool _groundClose = false;
    float _nextGroundCheckTime = 0;
};

} // namespace Vostrelin
