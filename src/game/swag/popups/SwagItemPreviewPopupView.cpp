#include "game/swag/popups/SwagItemPreviewPopupView.h"

#include "engine/ui/controls/Button.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/popups/SwagItemStage.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagItemPreviewPopupView);

void SwagItemPreviewPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_itemHolder", _itemHolder);
    f("_details", _details);
    f("_effectFrame", _effectFrame);
    f("_sellButton", _sellButton);
}

void SwagItemPreviewPopupView::Setup(const SwagInventoryItemInfo& info, std::function<void()> sellClicked) {
    const SwagBoxItemConfig& item = *info.Item;
    _itemHolder->Show(item.iconInPreview ? Template() : item.PopupPrefab(), item.icon);
    _details->Setup(info, {.sell = std::move(sellClicked)});
    _effectFrame->SetActive(!item.effects.empty());
}

Vector3 SwagItemPreviewPopupView::LockForSale() {
    SetCloseEnabled(false);
    _sellButton->SetInteractable(false);
    return _sellButton->GetNode().Position();
}

} // namespace Vostrelin
