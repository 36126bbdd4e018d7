/*
 * Connects the item preview's view with the services for prices, sales, icons and analytics. Setup
 * names the item, OnShow turns it into display data and listens for the sell button, and OnHide
 * undoes that. A tap leads through HandleSellClicked to SellAsync, which sells, lets the rubies be
 * shown and closes the popup.
 */
#include "game/swag/popups/SwagItemPreviewPopupController.h"

#include "engine/core/Strings.h"
#include "game/analytics/AnalyticsService.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/popups/SwagItemPreviewPopupView.h"
#include "game/ui/icons/IconService.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagItemPreviewPopupController);

// Keeps a pointer and no copy, so the item's config must outlive the popup. Must run before the
// popup is shown, as OnShow does nothing without an item.
void SwagItemPreviewPopupController::Setup(const SwagBoxItemConfig& item, std::string source) {
    _item = &item;
    _source = std::move(source);
}

Ref<SwagItemPreviewPopupView> SwagItemPreviewPopupController::View() const {
    return FindView<SwagItemPreviewPopupView>();
}

Task<> SwagItemPreviewPopupController::OnShow(CancellationToken) {
    const Ref<SwagItemPreviewPopupView> view = View();
    if (!_item || !view) return {};
    const SwagBoxItemConfig& item = *_item;
    const int sellRubies = _swagBoxService->GetSellRubies(item.rarity);
    // Under the name stands the slot, or the item's type for one worn in none.
    const std::optional<EquipSlot> slot = item.Slot();
    // An item marked iconInPreview gets an empty template and so appears as its flat icon. A price
    // below 1 rules out selling, whatever CanSell answers.
    const SwagItemPreviewData data{&item,
                                   item.iconInPreview ? Template() : item.PopupPrefab(),
                                   slot ? EquipSlots::Title(*slot) : Strings::ToUpper(EnumName(item.itemType)),
                                   _swagBoxesConfig->GetBackgroundColor(item.rarity),
                                   sellRubies,
                                   sellRubies >= 1 && _swagBoxService->CanSell(item.id),
                                   _iconService->Get(Currency::Rubies, IconTier::Single)};
    view->Setup(data, *_displayService);
    view->SellClicked.Subscribe(this, &SwagItemPreviewPopupController::HandleSellClicked);
    _analytics->TrySendEvent("swag_item_preview_open", {{"itemName", item.id},
                                                        {"itemRarity", item.rarity},
                                                        {"itemType", item.itemType},
                                                        {"equipped", _swagBoxService->IsEquipped(item.id)},
                                                        {"source", _source}});
    return {};
}

Task<> SwagItemPreviewPopupController::OnHide(CancellationToken) {
    if (const Ref<SwagItemPreviewPopupView> view = View()) {
        view->SellClicked.Unsubscribe(this);
        view->Clear();
    }
    return {};
}

void SwagItemPreviewPopupController::HandleSellClicked() {
    // The exchange returns the old value, so only the first tap gets through. The flag is not
    // cleared again in this class: one controller starts at most one sale.
    if (!std::exchange(_selling, true)) SellAsync(DestroyToken()).Forget();
}

Task<> SwagItemPreviewPopupController::SellAsync(CancellationToken ct) {
    const int rubies = _swagBoxService->Sell(_item->id);
    // Nothing was earned, so there is nothing to credit or animate.
    if (rubies < 1) co_return Close();
    // Either branch passes the rubies to AddCurrencyVisualized exactly once; PlaySoldAsync does so
    // itself, so adding a call here would credit them twice.
    if (const Ref<SwagItemPreviewPopupView> view = View())
        co_await view->PlaySoldAsync(rubies, ct);
    else
        co_await _displayService->AddCurrencyVisualized(Currency::Rubies, rubies, {}, CurrencySource::SwagSell);
    Close();
}

} // namespace Vostrelin
