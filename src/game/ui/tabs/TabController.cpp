/*
 * Places items inside a section, keeping its divider last.
 */
#include "game/ui/tabs/TabController.h"

namespace Vostrelin {

REGISTER_COMPONENT(TabController);

void TabController::Describe(Fields& f) {
    ElementController::Describe(f);
    f("Id", _id);
}

void TabController::AddItem(Node& item) {
    item.SetParent(GetNode(), Keep::LocalPose);
    // With the divider at index 2, the item takes 2 and the divider moves to 3.
    if (const Node* divider = View().Divider()) item.SetSiblingIndex(divider->SiblingIndex());
}

} // namespace Vostrelin
