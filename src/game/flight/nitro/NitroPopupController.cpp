/*
 * Runs the popup that sells a pack of nitro charges. Showing it fills the view from the
 * configuration and the player's balance and subscribes to the buy click, and hiding it
 * unsubscribes. A click that the balance covers buys through the nitro service and then sends
 * icons flying to the lobby's widget; one that it does not cover closes this popup and schedules
 * the shop. The charges are granted before the flight starts, so the animation only shows a
 * purchase that is already made.
 */
#include "game/flight/nitro/NitroPopupController.h"

#include "engine/audio/Audio.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/display/CurrencyAnimationService.h"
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
    f.Optional("_particleImagePrefab", _particleImagePrefab);
    f("_spawnPoint", _spawnPoint);
}

Task<> NitroPopupController::OnShow(CancellationToken) {
    auto& view = GetView<NitroPopupView>();
    view.Setup(_iconService->Get(_nitroConfig->PurchaseCurrency()), _nitroConfig->ChargesPerPurchase(),
               _nitroConfig->PurchaseCost(), CanAfford());
    // Paired with the Unsubscribe in OnHide: a popup shown again without it would handle one click
    // twice.
    view.BuyClicked.Subscribe(this, &NitroPopupController::HandleBuy);
    return {};
}

Task<> NitroPopupController::OnHide(CancellationToken) {
    GetView<NitroPopupView>().BuyClicked.Unsubscribe(this, &NitroPopupController::HandleBuy);
    return {};
}

void NitroPopupController::HandleBuy() {
    HandleBuyAsync().Forget();
}

// A balance equal to the price is enough. The price is converted because balances are compared as
// doubles.
bool NitroPopupController::CanAfford() const {
    return _currencyService->GetBalance(_nitroConfig->PurchaseCurrency()) >=
           static_cast<double>(_nitroConfig->PurchaseCost());
}

void NitroPopupController::OfferShop() {
    Close();
    _popupService->ShowScheduled(Type::Of<NewShopPopup>());
}

/// Each press runs on its own, so that a second purchase may start while the first one's icons fly.
Task<> NitroPopupController::HandleBuyAsync() {
    // Held as a Ref and not as a plain reference, because the view may be destroyed while the
    // coroutine waits for the icons.
    const Ref<NitroPopupView> view = GetView<NitroPopupView>();
    // The balance may have changed since OnShow, so the look is brought up to date before the
    // click is decided.
    view->SetAffordability(CanAfford());
    if (!CanAfford()) co_return OfferShop();

    // The stock is read on both sides of the purchase, because its cap may let in less than a full
    // pack. From 3 to 8 charges, five icons fly and the widget counts from 3 to 8.
    const int before = _nitroService->Charges();
    if (!_nitroService->TryBuyCharges()) co_return;
    // Heard as a purchase in the shop is.
    Audio::Play("Purchase");
    const int after = _nitroService->Charges();
    view->SetAffordability(CanAfford());
    // The popup cannot be closed by its button during the flight. The scope guard unlocks it
    // however the coroutine ends.
    view->SetCloseInteractable(false);
    const ScopeExit unlock([view] {
        if (view) view->SetCloseInteractable(true);
    });

    // Without the lobby's widget the icons fly to no target, and nothing counts up.
    const Ref<NitroFragment> widget = _fragmentService->TryGetFragment<NitroFragment>(FragmentId::Nitro);
    // The callback keeps its own Ref to the widget and tests it again, since the widget may be
    // gone by the time it runs.
    co_await _animationService->AnimateCurrencyFlight(
        _nitroConfig->PurchaseCurrency(), widget ? widget->AttractorTransform() : Ref<Node>(),
        {.SpawnWorldPosition = _spawnPoint->Position(),
         .CustomParticlesPrefab = _particleImagePrefab,
         .KeepParticleSprite = static_cast<bool>(_particleImagePrefab),
         .ExactParticleCount = after - before},
        [widget, before, after] {
            if (widget) widget->AnimateChargesAsync(before, after, NitroFragment::CountUpSeconds).Forget();
        });
}

} // namespace Vostrelin
