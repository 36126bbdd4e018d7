/*
 * Shows the ways to get pet food that are open now and closes the popup when one of them reports a
 * purchase or asks for the shop. OnShow sets up the slots and subscribes to the fragments before
 * the base class takes over, and OnHide drops the same subscriptions in the same order.
 */
#include "game/pet/food/TamagochiFoodPopup.h"

#include "game/pet/food/TamagochiFreeResourceFragment.h"
#include "game/pet/food/TamagochiRubiesFoodFragment.h"
#include "game/shop/FreeResourcesService.h"
#include "game/ui/fragments/FragmentService.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiFoodPopupView);
REGISTER_COMPONENT(TamagochiFoodPopup);

void TamagochiFoodPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_free", _free);
    f("_freeSlot", _freeSlot);
    f("_rubiesSlot", _rubiesSlot);
}

void TamagochiFoodPopupView::Setup(bool freeAvailable, bool rubiesAvailable) {
    _freeSlot->SetActive(freeAvailable);
    _rubiesSlot->SetActive(rubiesAvailable);
}

Task<> TamagochiFoodPopup::OnShow(CancellationToken ct) {
    auto& view = GetView<TamagochiFoodPopupView>();
    const Ref<TamagochiRubiesFoodFragment> rubies = Rubies();
    // The rubies slot is shown only if its fragment can be found, and this is decided once for
    // each show.
    view.Setup(_freeResources->IsEnabled(FreeResourceType::Tamagochi), rubies != nullptr);
    view.Free().Purchased.Subscribe(this, [this] { Close(); });
    if (rubies) {
        rubies->Purchased.Subscribe(this, [this] { Close(); });
        rubies->ShopRequested.Subscribe(this, [this] { Close(); });
    }
    return PopupController::OnShow(ct);
}

Ref<TamagochiRubiesFoodFragment> TamagochiFoodPopup::Rubies() const {
    return _fragments->TryGetFragment<TamagochiRubiesFoodFragment>(FragmentId::TamagochiRubiesFood);
}

Task<> TamagochiFoodPopup::OnHide(CancellationToken ct) {
    auto& view = GetView<TamagochiFoodPopupView>();
    view.Free().Purchased.Unsubscribe(this);
    // The fragment is looked up again because it may have been unregistered while the popup was
    // open; then there is nothing to unsubscribe from.
    if (const Ref<TamagochiRubiesFoodFragment> rubies = Rubies()) {
        rubies->Purchased.Unsubscribe(this);
        rubies->ShopRequested.Unsubscribe(this);
    }
    return PopupController::OnHide(ct);
}

} // namespace Vostrelin
