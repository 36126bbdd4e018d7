#include "game/flight/nitro/NitroPopupController.h"

#include "game/economy/CurrencyService.h"
#include "game/flight/nitro/NitroConfig.h"
#include "game/flight/nitro/NitroFragment.h"
#include "game/flight/nitro/NitroPopupView.h"
#include "game/flight/nitro/NitroService.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/icons/IconService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class NewShopPopup;

REGISTER_COMPONENT(NitroPopupController);

void NitroPopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_spawnPoint", _spawnPoint);
}

Task<> NitroPopupController::OnShow(CancellationToken) {
    auto& view = GetView<NitroPopupView>();
    view.Setup(_iconService->Get(_nitroConfig->PurchaseCurrency()), _nitroConfig->ChargesPerPurchase(),
               _nitroConfig->PurchaseCost());
    view.SetAffordability(CanAfford());
    view.BuyClicked.Subscribe(this, [this] { HandleBuyAsync().Forget(); });
    return {};
}

bool NitroPopupController::CanAfford() const {
    return _currencyService->GetBalance(_nitroConfig->PurchaseCurrency()) >=
           static_cast<double>(_nitroConfig->PurchaseCost());
}

void NitroPopupController::OfferShop() {
    Close();
    _popupService->ShowScheduled(Type::Of<NewShopPopup>());
}

Task<> NitroPopupController::HandleBuyAsync() {
    const Ref<NitroPopupView> view = GetView<NitroPopupView>();
    const int before = _nitroService->Charges();
    const bool bought = _nitroService->TryBuyCharges();
    view->SetAffordability(CanAfford());
    if (!bought) co_return OfferShop();

    const auto widget = _fragmentService->TryGetFragment<NitroFragment>(FragmentId::Nitro);
    view->SetCloseInteractable(false);
    const ScopeExit unlock([view] {
        if (view) view->SetCloseInteractable(true);
    });
    if (widget) co_await widget->FlyChargesAsync(_spawnPoint->Position(), before, _nitroService->Charges());
}

} // namespace Vostrelin
