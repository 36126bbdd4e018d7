/*
 * Holds what the race popups' views share: writing typed names, hiding empty labels, and waiting
 * for an animation state under a real-time limit.
 */
#include "game/race/ui/MultiplayerPopupView.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"

namespace Vostrelin {

std::string MultiplayerPopupView::Literal(std::string_view typed) {
    return "<noparse>" + std::string(typed) + "</noparse>";
}

void MultiplayerPopupView::SetShownText(Text& label, std::string_view text) {
    label.SetText(std::string(text));
    label.GetNode().SetActive(!text.empty());
}

Task<> MultiplayerPopupView::WaitForStateAsync(std::string stateName, CancellationToken ct) {
    // Set once for both loops: 1.5 seconds spent reaching the state leave 0.5 for playing it.
    // Without an animator only the first frame is waited.
    const double deadline = Time::RealtimeSinceStartup() + AnimationTimeoutSeconds;
    const auto inTime = [&] { return Time::RealtimeSinceStartup() < deadline; };
    co_await NextFrame(ct);
    while (_animator && !_animator->IsInState(stateName) && inTime())
        co_await NextFrame(ct);
    while (_animator && _animator->IsInState(stateName) && _animator->CurrentState().normalizedTime < 1 && inTime())
        co_await NextFrame(ct);
}

} // namespace Vostrelin
