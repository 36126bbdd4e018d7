#include "game/screens/results/CompleteScreen.h"

#include "engine/audio/Audio.h"
#include "game/device/review/RateUsService.h"
#include "game/ui/widgets/ExtendedButton.h"

namespace Vostrelin {
namespace {

constexpr float FadeSeconds = 0.5f;
constexpr float ExitSeconds = 1;

} // namespace

REGISTER_COMPONENT(CompleteScreen);

void CompleteScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_continueButton", _continueButton);
    f("_showAnim", _showAnim);
    f("_levelClearedTextAnimation", _levelClearedTextAnimation);
    f("_continueButtonAnimation", _continueButtonAnimation);
}

void CompleteScreen::Construct() {
    for (const auto& animation : {_showAnim, _levelClearedTextAnimation, _continueButtonAnimation})
        animation->Initialize(GetNode());
    _continueButton->clicked.Subscribe(this, &CompleteScreen::HandleContinueClicked);
}

Task<> CompleteScreen::PlayEnterAsync(CancellationToken ct) {
    DoFadeUiGroup(1, FadeSeconds, {});
    Audio::Play("Win");
    co_await _showAnim->Forward(ct);
    co_await _levelClearedTextAnimation->Forward(ct);
    // TODO(leagues): a pending league toast takes the text's place, and the screen then continues by itself.
    co_await _continueButtonAnimation->Forward(ct);
    _continueButton->SetInteractable(true);
    Services()->Resolve<RateUsService>().OnFlightResultShown();
}

Task<> CompleteScreen::PlayExitAsync(CancellationToken ct) {
    return Delay(ExitSeconds, ct);
}

void CompleteScreen::DoFadeOut() {
    DoFadeUiGroup(0, FadeSeconds, {});
}

void CompleteScreen::HandleContinueClicked() {
    _continueButton->SetInteractable(false);
    _completionSourceContinue.TrySetResult();
}

} // namespace Vostrelin
