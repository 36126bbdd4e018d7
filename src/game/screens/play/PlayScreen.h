/*
 * Holds the state of the in-flight interface and declares its methods, those for nitro hints,
 * warnings and the banner being defined in PlayScreenHints.cpp. Services come in through the
 * Injected members, while the references to nodes, texts and groups may be null, so the hint code
 * tests them before use. The hints keep their progress between frames in the timestamps, phases
 * and 0 to 1 ramps at the end of the class. Base scales have to be captured before the first pulse
 * is drawn.
 */
#pragma once

#include "game/common/IGameState.h"
#include "game/ui/screens/ScreenView.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class AnalyticsService;
class BoostButton;
class Giant;
class LevelController;
class MobileJoystick;
class NearCrashService;
class NearCrashText;
class NitroService;
class PigController;
class StallRecoveryTutorial;
class TutorialHand;
class TutorialService;
class WindBoostService;

/// The interface of a flight: speed, progress, nitro, bonus call-outs, warnings and hints.
class PlayScreen final : public StateScreen<PlayState> {
public:
    /// The fade starts at once.
    void DoFadeMainCanvas(float alpha, float duration);
    void ResetGiant();
    bool WasNitroUsed() const { return _wasNitroUsed; }
    /// The share of the course flown, to two decimals.
    float FlyDistanceFill() const;
    /// Drops a banner over a scene that turns grey. An empty label is the template's own.
    Task<> ShowWastedAsync(std::string label = {}, float holdSeconds = 0.75f, float scale = 1);

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    Task<> PlayEnterAsync(CancellationToken ct) override;
    Task<> PlayExitAsync(CancellationToken ct) override;

    void SubscribeBonusTexts();
    void ChangeSpeed(const PigController& pig);
    void ChangeDistance(const PigController& pig);
    float ProgressAt(const Vector3& position) const;
    void FetchGiant();
    void UpdateGiantIcon();
    void ChangeBoost(float boostEnergy01);
    void UpdateBoostButton(int charges);
    void HandleBoostTap();

    // PlayScreenHints.cpp
    void DescribeHints(Fields& f);
    void SetupSpeedometerOverlay();
    void UpdateSpeedometerPreview();
    bool CanShowNitroUseTutorial() const;
    void RefreshNitroUseTutorial();
    // Asking for the state it is already in does nothing; `hideImmediately` counts only when
    // hiding and skips the fade.
    void SetNitroUseTutorialVisible(bool visible, bool hideImmediately = false);
    void UpdateLowSpeedWarning(const PigController& pig);

    Ref<Text> _textSpeed;
    std::vector<Ref<Node>> _arrowSpeed;
    float _minArrowAngle = 135;
    float _maxArrowAngle = -75;
    float _lerpAngleVisualSpeed = 10;
    Ref<Text> _textPercent;
    Ref<Image> _fillAmountDistance;
    Ref<Node> _pigIcon;
    Ref<Node> _giantIcon;
    Ref<Image> _giantIconImage;
    Ref<BoostButton> _boostButton;
    std::vector<Ref<Image>> _boostImage;
    Ref<NearCrashText> _nearCrashText;
    Ref<CanvasGroup> _mainCanvasGroup;

    Ref<CanvasGroup> _lowSpeedGroup;
    // At this speed or above the warning fades out, whatever the pig's stall value.
    float _lowSpeedMaxVelocity = 60;
    // Envelope change per second: at 2, going from hidden to full takes half a second.
    float _lowSpeedFadeSpeed = 2;
    float _lowSpeedBlinkMinHz = 1.5f;
    float _lowSpeedBlinkMaxHz = 4;
    // Share of the warning's alpha that the blink takes away at its deepest: 0.6 leaves 40%.
    float _lowSpeedBlinkDepth = 0.6f;
    Ref<StallRecoveryTutorial> _stallTutorial;
    Ref<CanvasGroup> _speedometerGroup;
    // Not among the described fields: SetupSpeedometerOverlay gets it from the label's node, and
    // it stays null without a label.
    Ref<CanvasGroup> _speedUpGroup;
    Ref<Text> _speedUpLabel;
    Ref<Node> _speedUpLabelImage;
    Ref<TutorialHand> _nitroUseTutorialHand;
    // Alpha per second for the label, and also the rate of `_exitLock01`: at 4, a full change
    // takes a quarter of a second.
    float _speedometerFadeSpeed = 4;
    float _pulseHz = 2.6f;
    float _pulseScaleAmp = 0.06f;
    float _exitLockScaleBoost = 0.12f;
    Ref<CanvasGroup> _wastedGroup;
    Ref<Text> _wastedText;

    Injected<LevelController> _levels{*this};
    Injected<NitroService> _nitro{*this};
    Injected<NearCrashService> _nearCrash{*this};
    Injected<WindBoostService> _windBoost{*this};
    Injected<MobileJoystick> _joystick{*this};
    Injected<TutorialService> _tutorial{*this};
    Injected<AnalyticsService> _analytics{*this};

    Ref<Giant> _giant;
    bool _isGiantFetched = false;
    int _lastDisplayedVelocity = 0;
    int _lastDisplayedPercent = 0;
    float _currentArrowAngle = 0;
    bool _wasNitroUsed = false;
    /// In unscaled seconds; empty before the entry and after the exit.
    std::optional<float> _enteredAt;
    /// Likewise; empty while the hint is hidden.
    std::optional<float> _nitroHintShownAt;
    // The pulses multiply these stored scales instead of the current ones, so the growth does not
    // pile up from frame to frame.
    Vector3 _speedometerBaseScale{1};
    Vector3 _speedUpLabelBaseScale{1};
    // Ramp from 0 to 1 while the stall lesson's exit lock runs, and back down after it.
    float _exitLock01 = 0;
    float _pulsePhase = 0;
    // Smoothed strength of the low-speed warning; it sets both the brightness and the rate of the
    // blink.
    float _lowSpeedEnvelope = 0;
    float _lowSpeedBlinkPhase = 0;
};

} // namespace Vostrelin
