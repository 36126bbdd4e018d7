/*
 * Relays the button's click as the view's own event, so listeners need not know the button.
 */
#include "game/ui/tabs/TabButtonView.h"

namespace Vostrelin {

REGISTER_COMPONENT(TabButtonView);

void TabButtonView::Describe(Fields& f) {
    f("_button", _button);
    f("_activeIndicator", _activeIndicator);
}

void TabButtonView::OnCreate() {
    _button->clicked.Subscribe(this, [this] { Clicked.Raise(); });
}

void TabButtonView::OnDestroy() {
    // The button may already be gone.
    if (_button) _button->clicked.Unsubscribe(this);
}

} // namespace Vostrelin
