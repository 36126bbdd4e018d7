/*
 * Keeps the list of enabled backdrops and works out the colour each contributes, while its own
 * graphic stays undrawn. Enabling one also sees to it that a shared dimmer exists for its graphic.
 */
#include "game/ui/popups/PopupBackdrop.h"

#include "engine/ui/CanvasGroup.h"
#include "game/common/Collections.h"
#include "game/ui/popups/PopupController.h"
#include "game/ui/popups/SharedPopupDimmer.h"

namespace Vostrelin {

REGISTER_COMPONENT(PopupBackdrop);

void PopupBackdrop::OnCreate() {
    const auto* popup = GetNode().GetInParent<PopupController>();
    // A backdrop outside any popup counts as its own root.
    _popupRoot = popup ? popup->GetNode() : GetNode();
}

void PopupBackdrop::OnEnable() {
    AddDistinct(_active, this);
    Hide();
    SharedPopupDimmer::EnsureFor(GetNode().Require<Graphic>());
}

void PopupBackdrop::OnDisable() {
    std::erase(_active, this);
}

void PopupBackdrop::Hide() {
    GetNode().Require<Graphic>().hidden = true;
}

Color PopupBackdrop::EffectiveColor() const {
    Color color = GetNode().Require<Graphic>().GetColor();
    // Climbs to the popup's root and includes it, so the root's fade reaches the dimmer too. A
    // graphic with alpha 0.8 under groups of 0.5 and 0.5 gives 0.2.
    for (const Node* node = &GetNode(); node != _popupRoot->ParentPointer(); node = node->ParentPointer()) {
        const auto* group = node->Get<CanvasGroup>();
        if (!group || !group->IsEnabled()) continue;
        color.a *= group->Alpha();
        if (group->ignoreParentGroups) break;
    }
    return color;
}

} // namespace Vostrelin
