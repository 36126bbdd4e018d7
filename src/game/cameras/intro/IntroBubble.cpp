/*
 * PlayAsync fades and scales the bubble in, holds it, then fades it out while it rises. Whichever
 * way the task ends, the bubble goes back to its first position and scale and is hidden, so it can
 * be played again.
 */
#include "game/cameras/intro/IntroBubble.h"

#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace Vostrelin {
namespace {
constexpr float StartScale = 0.6f;
}

void IntroBubble::Describe(Fields& f) {
    f.Optional("_bossBubble", group);
    f("_bubbleFadeInDuration", fadeInDuration);
    f("_bubbleHoldDuration", holdDuration);
    f("_bubbleFadeOutDuration", fadeOutDuration);
    f("_bubbleFlyUpDistance", flyUpDistance);
}

void IntroBubble::Hide() const {
    if (!group) return;
    group->SetAlpha(0);
    group->GetNode().SetActive(false);
}

// Takes the bubble by value: the coroutine keeps its own copy, so it does not depend on the
// caller's struct while it is suspended.
Task<> IntroBubble::PlayAsync(IntroBubble bubble, CancellationToken ct) {
    if (!bubble.group) co_return;
    Node& node = bubble.group->GetNode();
    UiRect& rect = node.Require<UiRect>();
    const Vector2 position = rect.AnchoredPosition();
    const Vector3 scale = node.LocalScale();
    // Runs on cancellation too. The group is checked again because the node may have been
    // destroyed during the wait, and `rect` and `node` would then dangle.
    const ScopeExit reset([&] {
        if (!bubble.group) return;
        rect.SetAnchoredPosition(position);
        node.SetLocalScale(scale);
        bubble.Hide();
    });

    node.SetLocalScale(scale * StartScale);
    node.SetActive(true);
    // Joined tweens run beside the one appended before them, so the default durations give 0.15 +
    // 1 + 1 = 2.15 s.
    co_await Tweens::Sequence()
        .Append(Tweens::Fade(*bubble.group, 1, bubble.fadeInDuration))
        .Join(Tweens::Scale(node, scale, bubble.fadeInDuration).SetEase(Ease::OutBack))
        .AppendInterval(bubble.holdDuration)
        .Append(Tweens::Fade(*bubble.group, 0, bubble.fadeOutDuration).SetEase(Ease::InQuad))
        .Join(Tweens::AnchoredMoveY(rect, position.y + bubble.flyUpDistance, bubble.fadeOutDuration)
                  .SetEase(Ease::InQuad))
        .Await(ct);
}

} // namespace Vostrelin
