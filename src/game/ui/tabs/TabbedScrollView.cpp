/*
 * Stands between the tabbed scroll's controller and the scroll view, relaying its movement and
 * setting its position. The scroll view is optional: without one no event is raised and
 * `ScrollToPosition` does nothing.
 */
#include "game/ui/tabs/TabbedScrollView.h"

namespace Vostrelin {

REGISTER_COMPONENT(TabbedScrollView);

void TabbedScrollView::Describe(Fields& f) {
    f.Optional("_scrollView", _scrollView);
}

void TabbedScrollView::OnCreate() {
    if (_scrollView)
        _scrollView->scrolled.Subscribe(this, [this](Vector2 position) { OnScrollValueChanged.Raise(position); });
}

void TabbedScrollView::OnDestroy() {
    if (_scrollView) _scrollView->scrolled.Unsubscribe(this);
}

void TabbedScrollView::ScrollToPosition(float normalizedPosition) {
    if (_scrollView) _scrollView->SetVerticalNormalizedPosition(normalizedPosition);
}

} // namespace Vostrelin
