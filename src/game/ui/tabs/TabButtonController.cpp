/*
 * Passes its view's clicks on as its own event, for the tabbed scroll to handle.
 */
#include "game/ui/tabs/TabButtonController.h"

namespace Vostrelin {

REGISTER_COMPONENT(TabButtonController);

void TabButtonController::Describe(Fields& f) {
    ElementController::Describe(f);
    f("Id", _id);
}

void TabButtonController::OnCreate() {
    View().Clicked.Subscribe(this, [this] { Clicked.Raise(); });
}

void TabButtonController::OnDestroy() {
    // The view may already be gone.
    if (HasView()) View().Clicked.Unsubscribe(this);
}

} // namespace Vostrelin
