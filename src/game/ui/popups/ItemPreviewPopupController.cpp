#include "game/ui/popups/ItemPreviewPopupController.h"

namespace Vostrelin {

REGISTER_COMPONENT(ItemPreviewPopupController);
REGISTER_COMPONENT(ItemPreviewPopupView);

void ItemPreviewPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_icon", _icon);
    f("_nameText", _nameText);
}

void ItemPreviewPopupView::Setup(const Sprite& icon, const std::string& name) {
    _icon->SetSprite(icon);
    _icon->SetEnabled(static_cast<bool>(icon));
    _nameText->SetText(name);
}

} // namespace Vostrelin
