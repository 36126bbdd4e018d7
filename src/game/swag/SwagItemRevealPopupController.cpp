/*
 * Keeps the item handed to Setup and, when the popup shows, gives the view that item with its
 * rarity's color and ruby price before the base popup's own OnShow runs; showing without a prior
 * Setup throws.
 */
#include "game/swag/SwagItemRevealPopupController.h"

#include "game/swag/SwagBoxService.h"
#include "game/swag/popups/SwagItemRevealPopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagItemRevealPopupController);

void SwagItemRevealPopupController::Setup(const SwagBoxItemConfig& item, bool isNew) {
    _item = &item;
    _isNew = isNew;
}

Task<> SwagItemRevealPopupController::OnShow(CancellationToken ct) {
    if (!_item) throw std::logic_error("the item reveal popup was opened without Setup");
    const SwagRarity rarity = _item->rarity;
    GetView<SwagItemRevealPopupView>().Setup(
        {_item, _isNew, _swag->Catalogue().GetBackgroundColor(rarity), _swag->GetSellRubies(rarity)});
    return SwagLitPopupController::OnShow(ct);
}

} // namespace Vostrelin
