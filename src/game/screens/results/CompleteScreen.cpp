/*
 * Plays the celebration of a cleared level and completes a task when the player, or a timer, moves
 * on. The entry runs its animations in sequence, then either a league toast or the continue
 * button. Both routes end in HandleContinueClicked, which completes the source behind
 * WaitForContinueAsync. The league service is optional, and trouble with its toast does not stop
 * the screen.
 */
#include "game/screens/results/CompleteScreen.h"

#include "engine/audio/Audio.h"
#include "game/device/review/RateUsService.h"
#include "game/leagues/WeeklyLeagueToastService.h"
#include "game/ui/widgets/ExtendedButton.h"

namespace Vostrelin {
namespace {

constexpr float FadeSeconds = 0.5f;
constexpr float ExitSeconds = 1;
// Upper limit on the wait for the toast, so that one which never finishes cannot hold the player
// here.
constexpr double ToastPatienceSeconds = 12;

} // namespace

REGISTER_COMPONENT(CompleteScreen);

void CompleteScreen::Describe(Fields& f) {
    ScreenView::Describe(f);
    f("_continueButton", _continueButton);
    f("_levelClearedText", _levelClearedText);
    f.Optional("_autoContinueDelay", _autoContinueDelay);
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
    DoFadeIn();
    Audio::Play("Win");
    co_await _showAnim->Forward(ct);
    co_await _levelClearedTextAnimation->Forward(ct);
    if (co_await PlayLeagueToastAsync(ct)) {
        // The toast took the place of the button: the screen goes on by itself.
        Services()->Resolve<RateUsService>().OnFlightResultShown();
        co_await Delay(_autoContinueDelay, ct);
        HandleContinueClicked();
        co_return;
    }
    co_await _continueButtonAnimation->Forward(ct);
    _continueButton->SetInteractable(true);
    Services()->Resolve<RateUsService>().OnFlightResultShown();
}

Task<bool> CompleteScreen::PlayLeagueToastAsync(CancellationToken ct) {
    auto* toasts = Services()->TryResolve<WeeklyLeagueToastService>();
    if (!toasts || !toasts->HasLevelCompleteToast()) co_return false;
    // Captures the animation and the token by value and not the screen, so the callback does not
    // depend on the screen's lifetime.
    const auto started = [text = _levelClearedTextAnimation, life = DestroyToken()] { text->Backward(life).Forget(); };
    const Task<> toast = toasts->PlayLevelCompleteAsync(_levelClearedText, started, ct);
    // Settled turns a failure into a value, so a broken toast is logged below and the screen still
    // goes on.
    const Outcome<bool> outcome = co_await WithTimeout(toast, ToastPatienceSeconds, ct).Settled();
    // Cancellation of the entry itself was absorbed by Settled too, and has to be raised again
    // here.
    ct.ThrowIfCancelled();
    if (!outcome.Succeeded() && !outcome.WasCancelled()) Log::Exception(outcome.Error());
    co_return true;
}

Task<> CompleteScreen::PlayExitAsync(CancellationToken ct) {
    return Delay(ExitSeconds, ct);
}

void CompleteScreen::DoFadeIn() {
    DoFadeUiGroup(1, FadeSeconds, {});
}

void CompleteScreen::DoFadeOut() {
    DoFadeUiGroup(0, FadeSeconds, {});
}

// Reached by a tap or by the automatic continue. Disabling the button and clearing its subscribers
// keeps a second tap from running this again, and TrySetResult tolerates a result already set.
void CompleteScreen::HandleContinueClicked() {
    _continueButton->SetInteractable(false);
    _continueButton->clicked.Clear();
    if (auto* toasts = Services()->TryResolve<WeeklyLeagueToastService>()) toasts->DismissLevelComplete();
    _completionSourceContinue.TrySetResult();
}

} // namespace Vostrelin
