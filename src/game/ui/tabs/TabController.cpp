#include "game/ui/tabs/TabController.h"

namespace Vostrelin {

REGISTER_COMPONENT(TabController);

void TabController::Describe(Fields& f) {
    f("Id", _id);
    f.Optional("_divider", _divider);
}

void TabController::AddItem(Node& item) {
    item.SetParent(GetNode(), Keep::LocalPose);
    if (_divider) item.SetSiblingIndex(_divider->SiblingIndex());
}

} // namespace Vostrelin
