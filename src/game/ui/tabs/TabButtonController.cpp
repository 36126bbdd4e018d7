#include "game/ui/tabs/TabButtonController.h"

namespace Vostrelin {

REGISTER_COMPONENT(TabButtonController);

void TabButtonController::Describe(Fields& f) {
    f("Id", _id);
    f("_button", _button);
    f("_activeIndicator", _activeIndicator);
}

} // namespace Vostrelin
