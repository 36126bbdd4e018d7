/*
 * Carries an icon and a name from `Setup` on the controller to the optional image and label of the
 * view, by way of `OnShow`, before the popup becomes visible.
 */
#include "game/ui/popups/ItemPreviewPopupController.h"

namespace Vostrelin {

REGISTER_COMPONENT(ItemPreviewPopupController);
REGISTER_COMPONENT(ItemPreviewPopupView);

void ItemPreviewPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_icon", _icon);
    f.Optional("_nameText", _nameText);
}

void ItemPreviewPopupView::Setup(const Sprite& icon, const std::string& name) {
    if (_icon) {
        _icon->SetSprite(icon);
        // An empty sprite disables the image, and a later call with a real one enables it again.
        _icon->SetEnabled(static_cast<bool>(icon));
    }
    if (_nameText) _nameText->SetText(name);
}

Task<> ItemPreviewPopupController::OnShow(CancellationToken) {
    if (const Ref<ItemPreviewPopupView> view = View()) view->Setup(_icon, _name);
    return {};
}

} // namespace Vostrelin
