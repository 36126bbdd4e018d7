/*
 * Times the loading popup's two ends differently: opening waits a fixed delay, closing waits for
 * the animator's "Closed" state.
 */
#include "game/ui/popups/LoadingPopupController.h"

#include "engine/animation/Animator.h"
#include "game/common/scene/AnimatorExtensions.h"

namespace Vostrelin {
namespace {

constexpr float ShowSeconds = 0.35f;

} // namespace

REGISTER_COMPONENT(LoadingPopupController);
REGISTER_COMPONENT(LoadingPopupView);

Task<> LoadingPopupView::ShowAsync(CancellationToken ct) {
    // Ends at 0.35 s, short of the 0.75 s in `CoverDurationSec`, so a finished open does not mean
    // a covered screen.
    return Delay(ShowSeconds, ct);
}

Task<> LoadingPopupView::HideAsync(CancellationToken ct) {
    const Ref<Animator> animator = GetNode().Get<Animator>();
    if (!animator) co_return;
    animator->SetTrigger("Close");
    co_await AnimatorExtensions::WaitForStateAsync(animator, "Closed", ct);
}

} // namespace Vostrelin
