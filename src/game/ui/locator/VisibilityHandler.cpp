/*
 * Shows or hides a widget as a task, either by switching its node after a delay or by fading its
 * canvas group.
 */
#include "game/ui/locator/VisibilityHandler.h"

#include "engine/animation/Tween.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Vostrelin {
REGISTER_TYPE(VisibilityHandler, ActivationVisibilityHandler);
REGISTER_TYPE(VisibilityHandler, AlphaVisibilityHandler);

void ActivationVisibilityHandler::Describe(Fields& f) {
    f("_preShowDelay", _preShowDelay);
    f("_preHideDelay", _preHideDelay);
}

Task<> ActivationVisibilityHandler::ChangeAsync(Ref<Node> widget, bool visible, CancellationToken ct) {
    // `Settled` turns a cancelled wait into a result to test, so the node then stays as it was. A
    // delay of 1.7 waits one second, 0.5 none.
    if ((co_await Delay(std::trunc(visible ? _preShowDelay : _preHideDelay), ct).Settled()).Succeeded())
        widget->SetActive(visible);
}

void AlphaVisibilityHandler::Describe(Fields& f) {
    f("_showingDuration", _showingDuration);
    f("_hidingDuration", _hidingDuration);
}

Task<> AlphaVisibilityHandler::ChangeAsync(Ref<Node> widget, bool visible, CancellationToken ct) {
    auto& group = widget->GetOrAdd<CanvasGroup>();
    // Input is switched before the fade starts, so a widget on its way out no longer reacts.
    group.SetInteractable(visible);
    return Tweens::Fade(group, visible ? 1 : 0, visible ? _showingDuration : _hidingDuration).Await(ct);
}

} // namespace Vostrelin
