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
constexpr float SilentEnvelope = 0.001f;

Tween TweenSaturation(float to) {
    return Tweens::To<float>([] { return Rendering::Settings().saturation; },
                             [](float value) { Rendering::Settings().saturation = value; }, to, WastedFadeSeconds);
}

/// A sine from 0 to 1.
float Wave01(float radians) {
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
    f("_speedUpGroup", _speedUpGroup);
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

void PlayScreen::UpdateSpeedometerPreview() {
    const float dt = Time::UnscaledDeltaTime();
    const float step = _speedometerFadeSpeed * dt;
    _exitLock01 = MoveTowards(_exitLock01, _stallTutorial->IsExitLockRunning() ? 1 : 0, step);
    _speedUpGroup->SetAlpha(MoveTowards(_speedUpGroup->Alpha(), _nitroHintShownAt ? 1 : _exitLock01, step));

    _pulsePhase += dt * _pulseHz * 2 * Pi;
    const float pulse = _pulseScaleAmp * Wave01(_pulsePhase);
    _speedometerGroup->GetNode().SetLocalScale(
        Vector3((1 + _exitLockScaleBoost * _exitLock01) * (1 + pulse * _exitLock01)));
    _speedUpLabel->GetNode().SetLocalScale(Vector3(_nitroHintShownAt ? 1 + pulse : 1));
}

bool PlayScreen::CanShowNitroUseTutorial() const {
    return _enteredAt && _nitro->HasCharges() && !_nitro->HasUsedNitro() && !_levels->IsMultiplayerLevel() &&
           _tutorial->IsPending(TutorialIds::NitroUse) && !_tutorial->IsRunning();
}

void PlayScreen::RefreshNitroUseTutorial() {
    if (!_nitroHintShownAt && !CanShowNitroUseTutorial()) return;
    const TutorialSettings settings = _tutorial->SettingsOf(TutorialIds::NitroUse);
    const float now = Time::UnscaledNow();
    if (_nitroHintShownAt) {
        const bool lesson = _stallTutorial->IsRunning();
        const bool over = now - *_nitroHintShownAt >= settings.NitroUseVisibleSeconds;
        if (lesson || over || _nitro->HasUsedNitro() || !_nitro->HasCharges())
            SetNitroUseTutorialVisible(false, lesson);
    } else if (now - *_enteredAt >= settings.NitroUseStartDelaySeconds && !_tutorial->IsNitroUseOnCooldown() &&
               _levels->CurrentPig()->Velocity() <= std::max(0.0f, settings.NitroUseSpeedThreshold)) {
        SetNitroUseTutorialVisible(true);
    }
}

void PlayScreen::SetNitroUseTutorialVisible(bool visible, bool hideImmediately) {
    if (visible == _nitroHintShownAt.has_value()) return;
    _speedUpLabel->SetText(visible ? NitroUseTutorialText : DefaultSpeedUpText);
    _speedUpLabelImage->SetActive(!visible);
    if (visible) {
        _nitroHintShownAt = Time::UnscaledNow();
        _tutorial->StartNitroUseCooldown();
        _analytics->TrySendEvent(AnalyticsConstants::Events::Tutorial::NitroUseShown);
        return _nitroUseTutorialHand->Show();
    }
    _nitroHintShownAt.reset();
    _nitroUseTutorialHand->Hide();
    if (!hideImmediately) return;
    _speedUpGroup->SetAlpha(0);
    _nitroUseTutorialHand->GetNode().SetActive(false);
}

void PlayScreen::UpdateLowSpeedWarning(const PigController& pig) {
    if (_levels->CurrentLevelIndex() != 0) return;
    const float dt = Time::UnscaledDeltaTime();
    const float target = pig.Velocity() < _lowSpeedMaxVelocity ? pig.Stall01() : 0;
    _lowSpeedEnvelope = _tutorial->IsRunning() ? 0 : MoveTowards(_lowSpeedEnvelope, target, _lowSpeedFadeSpeed * dt);
    if (_lowSpeedEnvelope <= SilentEnvelope) {
        _lowSpeedBlinkPhase = 0;
        return _lowSpeedGroup->SetAlpha(0);
    }
    _lowSpeedBlinkPhase += dt * Lerp(_lowSpeedBlinkMinHz, _lowSpeedBlinkMaxHz, _lowSpeedEnvelope) * 2 * Pi;
    _lowSpeedGroup->SetAlpha(_lowSpeedEnvelope * (1 - Wave01(_lowSpeedBlinkPhase) * _lowSpeedBlinkDepth));
}

Task<> PlayScreen::ShowWastedAsync(std::string label, float holdSeconds, float scale) {
    const CancellationToken ct = DestroyToken();
    const std::string ownText = _wastedText->GetText();
    if (!label.empty()) _wastedText->SetText(label);
    Tweens::Fade(*_wastedGroup, 1, WastedFadeSeconds).From(0.0f);
    Tweens::Fade(*_wastedText, 1, WastedFadeSeconds).From(0.0f);
    Tweens::Scale(_wastedText->GetNode(), scale, WastedDropSeconds).From(2 * scale).SetEase(Ease::OutBounce);
    TweenSaturation(Grey).SetLink(*this);
    co_await Delay(holdSeconds, ct);

    Tweens::Fade(*_wastedGroup, 0, WastedFadeSeconds);
    Tweens::Fade(*_wastedText, 0, WastedFadeSeconds);
    TweenSaturation(0).SetDelay(WastedFadeSeconds).SetLink(*this);
    co_await Delay(WastedFadeSeconds, ct);
    _wastedText->SetText(ownText);
}

void PlayScreen::OnDestroy() {
    Rendering::Settings().saturation = 0; // The screen may go in the middle of the banner.
}

} // namespace Vostrelin
