#pragma once

#include "game/ui/animations/IAnimation.h"

namespace Engine {
class Button;
class CanvasGroup;
class Text;
} // namespace Engine

namespace Vostrelin {

class TutorialHand;
struct TutorialStepConfig;

/// The tutorials' overlay: a dim, a bubble, a hand and a skip button. It is active only while one shows.
class TutorialScreen final : public Component {
public:
    /// Activates the overlay and fades the dim in.
    Task<> ShowAsync(CancellationToken ct);
    /// Fades only the dim out.
    Task<> HideOverlayAsync(CancellationToken ct);
    /// Fades everything out, then clears and deactivates the overlay however that ends.
    Task<> HideAsync();
    /// At once: no dim, no bubble, no skip button, no hand.
    void Clear();
    void HideHand();
    /// The hand swipes, at that scale, over `placeTo` when given.
    void ShowHandSwipe(Ref<Node> placeTo = {}, float scale = 1);

    Task<> ApplyStepAsync(TutorialStepConfig step, Ref<Node> buttonTarget, CancellationToken ct,
                          std::optional<Vector2> handPosition = {});
    Task<> HideStepAsync(CancellationToken ct);
    TutorialHand& Hand() const;

    /// Lends the bubble out, until `ReturnBubble`.
    Task<> ShowBubbleAsync(std::string text, Ref<Node> place, CancellationToken ct);
    void ReturnBubble();

    Event<> StepSkipped;

    void Describe(Fields& f) override;

    // The skip button
    /// For a step: unusable, shown greyed only when the step cannot be skipped.
    void PrepareSkipButton(bool canSkip);
    /// A step that can be skipped offers its skip button once its delay has passed; one that cannot shows it greyed.
    void RestartSkipDelay(bool canSkip);
    void HideSkipButton();
    void CancelSkipDelay();

private:
    void OnCreate() override;
    void OnDestroy() override;
    Task<> FadeDimAsync(float alpha, CancellationToken ct);
    void OnSkipPressed();
    Task<> OfferSkipAsync(CancellationToken ct);

    Ref<CanvasGroup> _blackFade;
    Ref<TutorialHand> _hand;
    Ref<Button> _skipButton;
    float _fadeDuration = 0.4f;
    float _fadeTargetAlpha = 0.75f;
    float _skipDelay = 2;
    Ref<Node> _topHolder;
    Ref<Node> _bottomHolder;
    Ref<Node> _textHolder;
    Ref<Text> _text;
    std::shared_ptr<IAnimation> _textShowAnimation;
    std::shared_ptr<IAnimation> _textHideAnimation;

    CancellationSource _skipDelayCts;
    bool _canSkip = false;
};

} // namespace Vostrelin
