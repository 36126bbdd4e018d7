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
    f("_skipButton", _skipButton);
    f("_fadeDuration", _fadeDuration);
    f("_fadeTargetAlpha", _fadeTargetAlpha);
    f("_skipDelay", _skipDelay);
    f("_topHolder", _topHolder);
    f("_bottomHolder", _bottomHolder);
    f("_textHolder", _textHolder);
    f("_text", _text);
    f("_textShowAnimation", _textShowAnimation);
    f("_textHideAnimation", _textHideAnimation);
}

void TutorialScreen::OnCreate() {
    _skipButton->clicked.Subscribe(this, [this] { StepSkipped.Raise(); });
}

TutorialHand& TutorialScreen::Hand() const {
    return *_hand;
}

Task<> TutorialScreen::FadeDimAsync(float alpha, CancellationToken ct) {
    Tweens::Kill(*_blackFade);
    return Tweens::Fade(*_blackFade, alpha, _fadeDuration).SetUnscaled().Await(ct);
}

Task<> TutorialScreen::ShowAsync(CancellationToken ct) {
    GetNode().SetActive(true);
    return FadeDimAsync(_fadeTargetAlpha, ct);
}

Task<> TutorialScreen::HideOverlayAsync(CancellationToken ct) {
    return FadeDimAsync(0, ct);
}

Task<> TutorialScreen::HideAsync() {
    if (!_blackFade) co_return; // The scene has gone.
    const ScopeExit clear([this] { GetNode().SetActive(false); });
    _hand->Hide();
    HideSkipButton();
    ReturnBubble();
    co_await FadeDimAsync(0, {});
}

Task<> TutorialScreen::ApplyStepAsync(TutorialStepConfig step, Ref<Node> buttonTarget, CancellationToken ct,
                                      std::optional<Vector2> handPosition) {
    HideSkipButton();
    _skipButton->GetNode().SetActive(!step.canSkip); // Greyed for the whole step, so that no one looks for it.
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
    if (step.canSkip) OfferSkipAsync(_skipDelayCts.Restart(DestroyToken())).Forget();
}

Task<> TutorialScreen::HideStepAsync(CancellationToken ct) {
    _hand->Hide();
    HideSkipButton();
    if (_textHolder->IsActiveSelf()) co_await _textHideAnimation->Forward(ct);
    ReturnBubble();
}

Task<> TutorialScreen::ShowBubbleAsync(std::string text, Ref<Node> place, CancellationToken ct) {
    _textHolder->SetParent(place, Keep::LocalPose);
    UiRect::Of(*_textHolder).SetAnchoredPosition({0, 0});
    _textHolder->SetLocalScale(VectorZero);
    _textShowAnimation->Initialize(*_textHolder);
    _textHideAnimation->Initialize(*_textHolder);
    _text->SetText(std::move(text));
    _textHolder->SetActive(true);
    return _textShowAnimation->Forward(ct);
}

void TutorialScreen::ReturnBubble() {
    _textHolder->SetActive(false);
    _textHolder->SetParent(_bottomHolder, Keep::LocalPose);
}

void TutorialScreen::HideSkipButton() {
    _skipDelayCts.Cancel();
    _skipButton->SetInteractable(false);
    _skipButton->GetNode().SetActive(false);
}

Task<> TutorialScreen::OfferSkipAsync(CancellationToken ct) {
    co_await Delay(_skipDelay, ct);
    _skipButton->SetInteractable(true);
    _skipButton->GetNode().SetActive(true);
}

} // namespace Vostrelin
