/*
 * Drives the overlays that guide or warn the player in flight: the label at the speedometer, the
 * nitro hint, the low-speed blink and the banner shown over a grey scene. The exit lock of the
 * stall lesson and the nitro hint share one label, so its text, alpha and scale depend on which of
 * them is active. RefreshNitroUseTutorial decides when the hint starts and ends,
 * SetNitroUseTutorialVisible makes the switch, and UpdateSpeedometerPreview animates the result.
 * Timing of the hints uses unscaled time, so slow motion does not stretch them.
 */
#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/render/Rendering.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/flight/PigController.h"
#include "game/flight/nitro/NitroService.h"
#include "game/levels/LevelController.h"
#include "game/screens/play/PlayScreen.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"
#include "game/tutorial/lessons/StallRecoveryTutorial.h"

namespace Vostrelin {
namespace {

constexpr char DefaultSpeedUpText[] = "SPEED ";
constexpr char NitroUseTutorialText[] = "USE NITRO!";
constexpr float WastedFadeSeconds = 0.25f;
constexpr float WastedDropSeconds = 1;
constexpr float Grey = -100;
// At or below this the warning counts as off, and its blink starts over.
constexpr float SilentEnvelope = 0.001f;

// Reads and writes the global render settings, which outlive the screen; a tween cut short would
// leave its last value there.
Tween TweenSaturation(float to) {
    return Tweens::To<float>([] { return Rendering::Settings().saturation; },
                             [](float value) { Rendering::Settings().saturation = value; }, to, WastedFadeSeconds);
}

/// A sine from 0 to 1.
float Wave01(float radians) {
    // Phase 0 gives 0.5, not 0, so a wave that starts over begins halfway up.
    return std::sin(radians) * 0.5f + 0.5f;
}

} // namespace

void PlayScreen::DescribeHints(Fields& f) {
    f("_lowSpeedGroup", _lowSpeedGroup);
    f("_lowSpeedMaxVelocity", _lowSpeedMaxVelocity);
    f("_lowSpeedFadeSpeed", _lowSpeedFadeSpeed);
    f("_lowSpeedBlinkMinHz", _lowSpeedBlinkMinHz);
    f("_lowSpeedBlinkMaxHz", _lowSpeedBlinkMaxHz);
    f("_lowSpeedBlinkDepth", _lowSpeedBlinkDepth);
    f("_stallTutorial", _stallTutorial);
    f("_speedometerGroup", _speedometerGroup);
    f("_speedUpLabel", _speedUpLabel);
    f("_speedUpLabelImage", _speedUpLabelImage);
    f("_nitroUseTutorialHand", _nitroUseTutorialHand);
    f("_speedometerFadeSpeed", _speedometerFadeSpeed);
    f("_pulseHz", _pulseHz);
    f("_pulseScaleAmp", _pulseScaleAmp);
    f("_exitLockScaleBoost", _exitLockScaleBoost);
    f("_wastedGroup", _wastedGroup);
    f("_wastedText", _wastedText);
}

// Takes the current scales as the base, so it must run before UpdateSpeedometerPreview has changed
// them.
void PlayScreen::SetupSpeedometerOverlay() {
    if (!_speedometerGroup) return;
    _speedometerBaseScale = _speedometerGroup->GetNode().LocalScale();
    _speedometerGroup->SetAlpha(1);
    _speedometerGroup->SetBlocksRaycasts(true);
    _speedometerGroup->ignoreParentGroups = false;
    if (_speedUpLabel) {
        _speedUpLabel->SetText(DefaultSpeedUpText);
        _speedUpLabelBaseScale = _speedUpLabel->GetNode().LocalScale();
    }
    if (_speedUpLabelImage) _speedUpLabelImage->SetActive(true);
    // Cleared first, so that without a label the group is null and the later checks skip it.
    _speedUpGroup = nullptr;
    if (!_speedUpLabel) return;
    _speedUpGroup = _speedUpLabel->GetNode().GetOrAdd<CanvasGroup>();
    _speedUpGroup->SetAlpha(0);
    // The label is an overlay: even at full alpha it must not take touches from the controls
    // beneath it.
    _speedUpGroup->SetInteractable(false);
    _speedUpGroup->SetBlocksRaycasts(false);
}

void PlayScreen::UpdateSpeedometerPreview() {
    if (!_speedometerGroup) return;
    const float dt = Time::UnscaledDeltaTime();
    const float step = _speedometerFadeSpeed * dt;
    const bool locked = _stallTutorial && _stallTutorial->IsExitLockRunning();
    _exitLock01 = MoveTowards(_exitLock01, locked ? 1 : 0, step);
    // The nitro hint holds the label at full alpha; otherwise the label follows the exit lock, and
    // fades away once both have ended.
    if (_speedUpGroup)
        _speedUpGroup->SetAlpha(MoveTowards(_speedUpGroup->Alpha(), _nitroHintShownAt ? 1 : _exitLock01, step));

    _pulsePhase += dt * _pulseHz * 2 * Pi;
    const float pulse = Wave01(_pulsePhase);
    // The lock enlarges the dial and also scales the pulse, so without a lock the dial rests at
    // its base size. With the defaults, at full lock and the top of the wave, the factor is 1.12 *
    // 1.06, about 1.19.
    _speedometerGroup->GetNode().SetLocalScale(_speedometerBaseScale * (1 + _exitLockScaleBoost * _exitLock01) *
                                               (1 + _pulseScaleAmp * _exitLock01 * pulse));
    if (_speedUpLabel)
        _speedUpLabel->GetNode().SetLocalScale(_nitroHintShownAt ? _speedUpLabelBaseScale * (1 + _pulseScaleAmp * pulse)
                                                                 : _speedUpLabelBaseScale);
}

// Besides choosing the moment, this proves that the entry time and the current pig exist, which
// RefreshNitroUseTutorial relies on when it dereferences both.
bool PlayScreen::CanShowNitroUseTutorial() const {
    return _enteredAt && _levels->CurrentPig() && _nitro->HasCharges() && !_nitro->HasUsedNitro() &&
           !_levels->IsMultiplayerLevel() && _tutorial->IsPending(TutorialIds::NitroUse) && !_tutorial->IsRunning();
}

void PlayScreen::RefreshNitroUseTutorial() {
    if (!_nitroHintShownAt && !CanShowNitroUseTutorial()) return;
    const float now = Time::UnscaledNow();
    if (_nitroHintShownAt) {
        // Nitro used or charges gone: the hint has no more to teach and may fade out.
        if (_nitro->HasUsedNitro() || !_nitro->HasCharges()) return SetNitroUseTutorialVisible(false);
        // The stall lesson needs the same label for its exit lock, so the hint gives it up at once
        // instead of fading.
        if (_stallTutorial && _stallTutorial->IsRunning()) return SetNitroUseTutorialVisible(false, true);
        if (now - *_nitroHintShownAt >= _tutorial->NitroUseVisibleSeconds()) SetNitroUseTutorialVisible(false);
    } else if (now - *_enteredAt >= _tutorial->NitroUseStartDelaySeconds() && !_tutorial->IsNitroUseOnCooldown() &&
               _levels->CurrentPig()->Velocity() <= _tutorial->NitroUseSpeedThreshold()) {
        SetNitroUseTutorialVisible(true);
    }
}

void PlayScreen::SetNitroUseTutorialVisible(bool visible, bool hideImmediately) {
    // Lets callers repeat a request each frame: the cooldown and the analytics event happen once
    // per showing.
    if (visible == _nitroHintShownAt.has_value()) return;
    if (visible) {
        _nitroHintShownAt = Time::UnscaledNow();
        _tutorial->StartNitroUseCooldown();
        _analytics->TrySendEvent(AnalyticsConstants::Events::Tutorial::NitroUseShown);
    } else {
        _nitroHintShownAt.reset();
    }
    if (_speedUpLabel) {
        _speedUpLabel->SetText(visible ? NitroUseTutorialText : DefaultSpeedUpText);
        // Drops whatever part of the pulse was applied last.
        if (!visible) _speedUpLabel->GetNode().SetLocalScale(_speedUpLabelBaseScale);
    }
    if (_speedUpLabelImage) _speedUpLabelImage->SetActive(!visible);
    if (visible) {
        if (_nitroUseTutorialHand) _nitroUseTutorialHand->Show();
        return;
    }
    if (_nitroUseTutorialHand) _nitroUseTutorialHand->Hide();
    // On an ordinary hide the alpha is left to UpdateSpeedometerPreview, which brings it down over
    // the next frames.
    if (!hideImmediately) return;
    if (_speedUpGroup) _speedUpGroup->SetAlpha(0);
    if (_nitroUseTutorialHand) _nitroUseTutorialHand->GetNode().SetActive(false);
}

void PlayScreen::UpdateLowSpeedWarning(const PigController& pig) {
    // The warning belongs to the first level; on others the group is left untouched.
    if (!_lowSpeedGroup || _levels->CurrentLevelIndex() != 0) return;
    const float dt = Time::UnscaledDeltaTime();
    const float target = pig.Velocity() < _lowSpeedMaxVelocity ? pig.Stall01() : 0;
    // A running tutorial cuts the warning to 0 in one frame, while other changes are gradual.
    _lowSpeedEnvelope = _tutorial->IsRunning() ? 0 : MoveTowards(_lowSpeedEnvelope, target, _lowSpeedFadeSpeed * dt);
    if (_lowSpeedEnvelope <= SilentEnvelope) {
        _lowSpeedBlinkPhase = 0;
        return _lowSpeedGroup->SetAlpha(0);
    }
    // Adding to a phase keeps the blink smooth while its rate changes; computing it from total
    // time would make it jump. At envelope 0.5 the default rate is 2.75 Hz.
    _lowSpeedBlinkPhase += dt * Lerp(_lowSpeedBlinkMinHz, _lowSpeedBlinkMaxHz, _lowSpeedEnvelope) * 2 * Pi;
    // At full envelope the default depth swings the alpha between 0.4 and 1.
    _lowSpeedGroup->SetAlpha(_lowSpeedEnvelope * (1 - Wave01(_lowSpeedBlinkPhase) * _lowSpeedBlinkDepth));
}

// The hold is counted from the start, fade-in included. With the defaults the fade-out begins at
// 0.75 s and ends at 1 s, just as the bouncing drop finishes.
Task<> PlayScreen::ShowWastedAsync(std::string label, float holdSeconds, float scale) {
    const CancellationToken ct = DestroyToken();
    // Filled when a label replaces the template's text, so that the next banner without a label
    // finds the template again.
    std::optional<std::string> ownText;
    if (!label.empty() && _wastedText) {
        ownText = _wastedText->GetText();
        _wastedText->SetText(label);
    }
    if (_wastedGroup) Tweens::Fade(*_wastedGroup, 1, WastedFadeSeconds).From(0.0f);
    if (_wastedText) {
        Tweens::Fade(*_wastedText, 1, WastedFadeSeconds);
        Tweens::Scale(_wastedText->GetNode(), scale, WastedDropSeconds).From(2 * scale).SetEase(Ease::OutBounce);
    }
    TweenSaturation(Grey).SetLink(*this);
    co_await Delay(holdSeconds, ct);

    if (_wastedGroup) Tweens::Fade(*_wastedGroup, 0, WastedFadeSeconds);
    if (_wastedText) Tweens::Fade(*_wastedText, 0, WastedFadeSeconds);
    // Colour returns after the banner has faded, so the task ends while the scene is still grey
    // and the saturation tween runs on for another quarter of a second.
    TweenSaturation(0).SetDelay(WastedFadeSeconds).SetLink(*this);
    co_await Delay(WastedFadeSeconds, ct);
    if (ownText && _wastedText) _wastedText->SetText(*ownText);
}

void PlayScreen::OnDestroy() {
    Rendering::Settings().saturation = 0; // The screen may go in the middle of the banner.
}

} // namespace Vostrelin
