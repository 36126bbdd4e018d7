/*
 * Keeps a group's settings and decides whether a node may be used by walking up from it through
 * the enabled groups.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/controls/Selectable.h"

namespace Engine {

REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Describe(Fields& f) {
    f("alpha", _alpha);
    f("interactable", _interactable);
    f("blocksRaycasts", _blocksRaycasts);
    f("ignoreParentGroups", ignoreParentGroups);
}

void CanvasGroup::SetInteractable(bool interactable) {
    if (std::exchange(_interactable, interactable) == interactable) return;
    for (Selectable* control : GetNode().GetAllInChildren<Selectable>())
        control->RefreshState();
}

bool CanvasGroup::AllowInteraction(const Node& node) {
    for (const Node* at = &node; at; at = at->ParentPointer()) {
        const auto* group = at->Get<CanvasGroup>();
        if (!group || !group->IsEnabled()) continue;
        if (!group->_interactable) return false;
        // Tested after the group's own flag: a group that ignores its parents can still forbid,
        // but nothing above it can.
        if (group->ignoreParentGroups) break;
    }
    return true;
}

} // namespace Engine
