/*
 * Registers the section's view, whose divider may be left unassigned.
 */
#include "game/ui/tabs/TabView.h"

namespace Vostrelin {

REGISTER_COMPONENT(TabView);

void TabView::Describe(Fields& f) {
    f.Optional("_divider", _divider);
}

} // namespace Vostrelin
