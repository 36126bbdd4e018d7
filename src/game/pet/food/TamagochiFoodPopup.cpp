#include "game/pet/food/TamagochiFoodPopup.h"

#include "game/pet/food/TamagochiFreeResourceFragment.h"
#include "game/pet/food/TamagochiRubiesFoodFragment.h"
#include "game/shop/FreeResourcesService.h"
#include "game/tutorial/FeatureUnlockService.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiFoodPopupView);
REGISTER_COMPONENT(TamagochiFoodPopup);

void TamagochiFoodPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_free", _free);
    f("_rubies", _rubies);
    f("_freeSlot", _freeSlot);
    f("_rubiesSlot", _rubiesSlot);
}

void TamagochiFoodPopupView::Setup(bool freeAvailable, bool rubiesAvailable) {
    _freeSlot->SetActive(freeAvailable);
    _rubiesSlot->SetActive(rubiesAvailable);
}

Task<> TamagochiFoodPopup::OnShow(CancellationToken ct) {
    auto& view = GetView<TamagochiFoodPopupView>();
    view.Setup(_freeResources->IsEnabled(FreeResourceType::Tamagochi),
               _features->IsFeatureUnlocked(Feature::TamagochiRubiesFood));
    view.Free().Purchased.Subscribe(this, [this] { Close(); });
    view.Rubies().Purchased.Subscribe(this, [this] { Close(); });
    view.Rubies().ShopRequested.Subscribe(this, [this] { Close(); });
    return PopupController::OnShow(ct);
}

Task<> TamagochiFoodPopup::OnHide(CancellationToken ct) {
    auto& view = GetView<TamagochiFoodPopupView>();
    view.Free().Purchased.Unsubscribe(this);
    view.Rubies().Purchased.Unsubscribe(this);
    view.Rubies().ShopRequested.Unsubscribe(this);
    return PopupController::OnHide(ct);
}

} // namespace Vostrelin
