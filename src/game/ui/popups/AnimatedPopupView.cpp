#include "game/ui/popups/AnimatedPopupView.h"

#include "engine/animation/Animator.h"
#include "game/common/scene/AnimatorExtensions.h"

namespace Vostrelin {
namespace {
constexpr const char *OpenTrigger = "Open", *CloseTrigger = "Close";
constexpr const char *OpenState = "Open", *ClosedState = "Closed";
} // namespace

void AnimatedPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_animator", _animator);
}

void AnimatedPopupView::OnCreate() {
    PopupView::OnCreate();
    // Still until it is shown, so that the template does not play on its own.
    if (_animator) _animator->SetEnabled(false);
}

Task<> AnimatedPopupView::ShowAsync(CancellationToken ct) {
    if (!_animator) co_return;
    // From the default pose each time, so that every opening plays from the start.
    _animator->SetEnabled(false);
    _animator->Rebind();
    _animator->Evaluate(0);
    _animator->SetEnabled(true);
    _animator->SetTrigger(OpenTrigger);
    co_await WaitForStateAsync(OpenState, ct);
}

Task<> AnimatedPopupView::HideAsync(CancellationToken ct) {
    if (!_animator) co_return;
    _animator->SetTrigger(CloseTrigger);
    co_await WaitForStateAsync(ClosedState, ct);
    if (_animator) _animator->SetEnabled(false);
}

Task<> AnimatedPopupView::WaitForStateAsync(std::string stateName, CancellationToken ct) {
    co_await AnimatorExtensions::WaitForStateAsync(_animator, std::move(stateName), ct);
}

} // namespace Vostrelin
