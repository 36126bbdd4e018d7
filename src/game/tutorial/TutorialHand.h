#pragma once

#include "engine/animation/Tween.h"
#include "game/common/Game.h"

namespace Engine {
class CanvasGroup;
}

namespace Vostrelin {

/// The hand that taps on a target, or swipes along an arrow.
class TutorialHand final : public Component {
public:
    void PlaceTo(const Node& target, bool flipX = false);
    void PlaceAt(Vector2 anchoredPosition);
    /// Starts tapping.
    void Show();
    void ShowSwipe(float scale = 1);
    void Hide();
    void SetSwipeArrowActive(bool active);
    /// Puts back the scale that a scaled swipe changed.
    void RestoreSwipeScale();
    /// The tap loop, from its start.
    void StartAnimation();
    void StopAnimation();
    void Describe(Fields& f) override;

private:
    Ref<CanvasGroup> _canvasGroup;
    Ref<Node> _cursor;
    Vector3 _minLocalPos{0};
    Vector3 _maxLocalPos{0};
    Vector3 _minRotation{0};
    Vector3 _maxRotation{0};
    float _cycleDuration = 0.8f;
    float _fadeDuration = 0.3f;
    Vector3 _swipeFromLocalPos{0, -150, 0};
    Vector3 _swipeToLocalPos{0, 150, 0};
    float _swipeMoveDuration = 0.9f;
    float _swipeFadeDuration = 0.25f;
    float _swipeAlphaRampPart = 0.35f;
    float _swipeRestartDelay = 0.2f;
    Vector2 _swipeAnchoredPos{0};
    Ref<CanvasGroup> _swipeArrow;

    Tween _animation;
    std::optional<Vector3> _scaleBeforeSwipe;
};

} // namespace Vostrelin
