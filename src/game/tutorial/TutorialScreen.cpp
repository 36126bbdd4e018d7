/*
 * Runs the tutorial's layer: the dim, the text bubble, the hand and the skip button. `ShowAsync`
 * brings in the dim, `ApplyStepAsync` sets up one step and `HideStepAsync` takes it away, and
 * `HideAsync` fades out and resets everything. Skipping is offered only after a delay, and
 * `_canSkip` decides whether a press raises `StepSkipped`.
 */
#include "game/tutorial/TutorialScreen.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/tutorial/TutorialHand.h"
#include "game/tutorial/steps/TutorialConfig.h"

namespace Vostrelin {

REGISTER_COMPONENT(TutorialScreen);

void TutorialScreen::Describe(Fields& f) {
    f("_blackFade", _blackFade);
    f("_hand", _hand);
    f.Optional("_skipButton", _skipButton);
    f("_fadeDuration", _fadeDuration);
    f("_fadeTargetAlpha", _fadeTargetAlpha);
    f("_skipDelay", _skipDelay);
    f("_topHolder", _topHolder);
    f("_bottomHolder", _bottomHolder);
    f("_textHolder", _textHolder);
    f("_text", _text);
    f.Optional("_textShowAnimation", _textShowAnimation);
    f.Optional("_textHideAnimation", _textHideAnimation);
}

void TutorialScreen::OnCreate() {
    HideSkipButton();
    if (_skipButton) _skipButton->clicked.Subscribe(this, &TutorialScreen::OnSkipPressed);
    for (const auto& animation : {_textShowAnimation, _textHideAnimation})
        if (animation) animation->Initialize(*_textHolder);
}

void TutorialScreen::OnDestroy() {
    CancelSkipDelay();
}

TutorialHand& TutorialScreen::Hand() const {
    return *_hand;
}

Task<> TutorialScreen::FadeDimAsync(float alpha, CancellationToken ct) {
    // Only one fade may drive the dim; a new one takes over from the alpha that the old one
    // reached.
    Tweens::Kill(*_blackFade);
    return Tweens::Fade(*_blackFade, alpha, _fadeDuration).SetUnscaled().Await(ct);
}

Task<> TutorialScreen::ShowAsync(CancellationToken ct) {
    GetNode().SetActive(true);
    return FadeDimAsync(_fadeTargetAlpha, ct);
}

// Clears only the dim: the node stays active, and the bubble and the hand stay as they are.
Task<> TutorialScreen::HideOverlayAsync(CancellationToken ct) {
    return FadeDimAsync(0, ct);
}

Task<> TutorialScreen::HideAsync() {
    if (!_blackFade) co_return; // The scene has gone.
    // Runs on every way out of the coroutine, so the screen is reset and switched off even if the
    // fade does not finish.
    const ScopeExit clear([this] {
        Clear();
        GetNode().SetActive(false);
    });
    HideHand();
    CancelSkipDelay();
    HideSkipButton();
    co_await FadeDimAsync(0, {});
}

void TutorialScreen::Clear() {
    Tweens::Kill(*_blackFade);
    _blackFade->SetAlpha(0);
    ReturnBubble();
    HideSkipButton();
    HideHand();
    CancelSkipDelay();
}

void TutorialScreen::HideHand() {
    _hand->Hide();
}

void TutorialScreen::ShowHandSwipe(Ref<Node> placeTo, float scale) {
    // Comes before the placement, because `ShowSwipe` moves the hand to its own configured
    // position.
    _hand->ShowSwipe(scale);
    if (placeTo) _hand->PlaceTo(*placeTo, false);
}

// The step is taken by value because the coroutine goes on using it after suspending. An explicit
// `handPosition` wins over the button, and with neither the hand is hidden even if the step asks
// for it.
Task<> TutorialScreen::ApplyStepAsync(TutorialStepConfig step, Ref<Node> buttonTarget, CancellationToken ct,
                                      std::optional<Vector2> handPosition) {
    // Disables skipping before the bubble's animation, so a press meant for the previous step
    // cannot skip this one.
    PrepareSkipButton(step.canSkip);
    if (step.text.empty())
        ReturnBubble();
    else
        co_await ShowBubbleAsync(step.text, step.textPosition == TextPosition::Top ? _topHolder : _bottomHolder, ct);

    if (step.showHand && (handPosition || buttonTarget)) {
        if (handPosition)
            _hand->PlaceAt(*handPosition);
        else
            _hand->PlaceTo(*buttonTarget);
        _hand->Show();
    } else {
        _hand->Hide();
    }
    // The delay counts from the end of the bubble's animation: with an animation of 0.5 s and a
    // delay of 2 s, skipping opens about 2.5 s into the step.
    RestartSkipDelay(step.canSkip);
}

Task<> TutorialScreen::HideStepAsync(CancellationToken ct) {
    if (!_hand) co_return; // The scene has gone.
    _hand->Hide();
    HideSkipButton();
    if (_textHolder->IsActiveSelf() && _textHideAnimation) co_await _textHideAnimation->Forward(ct);
    ReturnBubble();
}

Task<> TutorialScreen::ShowBubbleAsync(std::string text, Ref<Node> place, CancellationToken ct) {
    for (const auto& animation : {_textShowAnimation, _textHideAnimation})
        if (animation) animation->Initialize(*_textHolder);
    // The bubble is one node shared by both places, so it is moved under the chosen holder and
    // then centred on its anchor there.
    _textHolder->SetParent(place, Keep::LocalPose);
    UiRect::Of(*_textHolder).SetAnchoredPosition({0, 0});
    _text->SetText(std::move(text));
    _textHolder->SetActive(true);
    if (!_textShowAnimation) co_return;
    // Hidden by its scale until the show animation takes over; without that animation the method
    // has already returned and the scale is untouched.
    _textHolder->SetLocalScale(VectorZero);
    co_await _textShowAnimation->Forward(ct);
}

void TutorialScreen::ReturnBubble() {
    // Brings the hide animation to its end state at once, whether it was cut short or never
    // played.
    if (_textHideAnimation) _textHideAnimation->Skip(AnimationState::Forward);
    _textHolder->SetActive(false);
    _textHolder->SetParent(_bottomHolder, Keep::LocalPose);
}

void TutorialScreen::PrepareSkipButton(bool canSkip) {
    _canSkip = false;
    CancelSkipDelay();
    if (!_skipButton) return;
    _skipButton->SetInteractable(false);
    _skipButton->GetNode().SetActive(!canSkip); // Greyed for the whole step, so that no one looks for it.
}

void TutorialScreen::RestartSkipDelay(bool canSkip) {
    _canSkip = false;
    CancelSkipDelay();
    if (canSkip) {
        HideSkipButton();
        // The wait is not awaited, so the step's setup can finish. The new token lets
        // `CancelSkipDelay` or the destruction of this component end it.
        OfferSkipAsync(_skipDelayCts.Restart(DestroyToken())).Forget();
    } else if (_skipButton) {
        _skipButton->SetInteractable(false);
        _skipButton->GetNode().SetActive(true);
    }
}

void TutorialScreen::HideSkipButton() {
    _canSkip = false;
    if (!_skipButton) return;
    _skipButton->SetInteractable(false);
    _skipButton->GetNode().SetActive(false);
}

void TutorialScreen::CancelSkipDelay() {
    _skipDelayCts.Cancel();
}

void TutorialScreen::OnSkipPressed() {
    // `_canSkip` is checked apart from the button's own state, so a click that arrives outside the
    // offered time is ignored.
    if (_canSkip) StepSkipped.Raise();
}

Task<> TutorialScreen::OfferSkipAsync(CancellationToken ct) {
    co_await Delay(_skipDelay, ct);
    // The button is optional; without one `_canSkip` stays false and the step cannot be skipped
    // from here.
    if (!_skipButton) co_return;
    _skipButton->GetNode().SetActive(true);
    _skipButton->SetInteractable(true);
    _canSkip = true;
}

} // namespace Vostrelin
