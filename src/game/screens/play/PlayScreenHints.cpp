#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/render/Rendering.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/screens/play/PlayScreen.h"
#include "game/tutorial/TutorialService.h"

namespace Vostrelin {
namespace {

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
    f("_wastedGroup", _wastedGroup);
    f("_wastedText", _wastedText);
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
    Tweens::Scale(_wastedText->GetNode(), scale, WastedDropSeconds).From(2 * scale).SetEase(Ease::OutBounce);
    TweenSaturation(Grey).SetLink(*this);
    co_await Delay(holdSeconds, ct);

    Tweens::Fade(*_wastedGroup, 0, WastedFadeSeconds);
    TweenSaturation(0).SetDelay(WastedFadeSeconds).SetLink(*this);
    co_await Delay(WastedFadeSeconds, ct);
    _wastedText->SetText(ownText);
}

void PlayScreen::OnDestroy() {
    Rendering::Settings().saturation = 0; // The screen may go in the middle of the banner.
}

} // namespace Vostrelin
