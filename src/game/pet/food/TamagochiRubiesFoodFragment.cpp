/*
 * Sells a set amount of food for a set price in rubies. Construct reads both from the pet's remote
 * settings, Start shows them, and a click runs PurchaseAsync, which trades rubies for food, waits
 * for the icons' flight and raises Purchased. With too few rubies it shows the shop and raises
 * ShopRequested.
 */
#include "game/pet/food/TamagochiRubiesFoodFragment.h"

#include "engine/core/NumberFormat.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/text/TextExtensions.h"
#include "game/economy/CurrencyService.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/pet/TamagochiController.h"
#include "game/saving/SaveAsOneAction.h"
#include "game/shop/NewShopPopup.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiRubiesFoodFragment);

namespace {
constexpr char Source[] = "tamagotchi_food";
}

void TamagochiRubiesFoodFragment::Describe(Fields& f) {
    f("_purchaseButton", _purchaseButton);
    f.Optional("_priceText", _priceText);
    f.Optional("_amountText", _amountText);
    f.Optional("_spawnOrigin", _spawnOrigin);
}

void TamagochiRubiesFoodFragment::Construct() {
    // Read once and kept, so the price on the button is the price that is charged.
    _price = _pet->Remote().RubiesFoodPrice;
    _foodAmount = _pet->Remote().RubiesFoodAmount;
}

void TamagochiRubiesFoodFragment::Start() {
    _purchaseButton->clicked.Subscribe(this, [this] {
        if (!_purchasing) PurchaseAsync().Forget();
    });
    if (_priceText) _priceText->SetText(StringExtensions::ToStringWithSpaces(_price));
    if (_amountText) _amountText->SetText(StringExtensions::ToStringWithSpaces(_foodAmount));
}

void TamagochiRubiesFoodFragment::OnDestroy() {
    if (_purchaseButton) _purchaseButton->clicked.Unsubscribe(this);
}

Task<> TamagochiRubiesFoodFragment::PurchaseAsync() {
    _purchasing = true;
    // The guard holds through the icons' flight too, and is lifted on each way out.
    const ScopeExit done([this] { _purchasing = false; });
    const auto price = static_cast<double>(_price);
    if (_currency->GetBalance(Currency::Rubies) < price) {
        // The shop is requested before the event, since the food popup closes in answer to it.
        _popups->ShowScheduled<NewShopPopup>();
        ShopRequested.Raise();
        co_return;
    }
    VisualizationPayload payload;
    if (_spawnOrigin) payload.SpawnWorldPosition = _spawnOrigin->Position();
    Task<> flight;
    // The rubies go and the food comes in one write; the food is credited as its icons take off.
    const bool bought = SaveAsOneAction([&] {
        // The spending can still be refused after the balance check; then no food is added and no
        // event is sent.
        if (!_currency->TrySpend(Currency::Rubies, price, Source)) return false;
        _analytics->TrySendEvent(AnalyticsConstants::Events::Tamagochi::FoodForRubiesBought);
        flight = _display->AddCurrencyVisualized(Currency::Food, static_cast<double>(_foodAmount), payload, Source);
        return true;
    });
    if (!bought) co_return;
    // Awaited outside the save action, so the write doesn't wait for the animation.
    co_await flight;
    Purchased.Raise();
}

} // namespace Vostrelin
