/*
 * Draws the current offers as cards and keeps them in step with the service's slots. The
 * sub-category sets the schedule, builds its cards, then listens for the second tick and for
 * changes in owned items; either can lead to Rebuild, which destroys the cards and makes new ones
 * from the slots that the service returns. A card holds its slot and asks the service for the item
 * at each use, so a tap acts on what the slot holds at that moment. Prices and chances come from
 * the sub-category's info and go back to the service with a purchase.
 */
#include "game/shop/daily/DailyShopViews.h"

#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "game/device/time/TimeService.h"
#include "game/economy/CurrencyService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagItemRevealPopupController.h"
#include "game/swag/popups/SwagItemPreviewPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

REGISTER_COMPONENT(DailyShopItemView);
REGISTER_COMPONENT(DailyShopSubCategory);

// The references listed as Optional are the ones that the code tests before use. The title, item
// name, icon, price and buy button are used unchecked, so a prefab must supply them.
void DailyShopItemView::Describe(Fields& f) {
    f("_title", _title);
    f.Optional("_titleFormat", _titleFormat);
    f.Optional("_ribbon", _ribbon);
    f.Optional("_commonRibbon", _commonRibbon);
    f.Optional("_rareRibbon", _rareRibbon);
    f.Optional("_legendaryRibbon", _legendaryRibbon);
    f.Optional("_modifierRibbon", _modifierRibbon);
    f("_itemName", _itemName);
    f("_icon", _icon);
    f.Optional("_iconBackground", _iconBackground);
    f("_price", _price);
    f.Optional("_priceFormat", _priceFormat);
    f("_buyButton", _buyButton);
    f.Optional("_cardButton", _cardButton);
    f.Optional("_infoButton", _infoButton);
    f.Optional("_unaffordablePriceColor", _unaffordablePriceColor);
}

// Rebuild calls this once for each new card. The slot must not be null, as its rarity is read
// straight away; a slot without an item is allowed.
void DailyShopItemView::Setup(SlotPtr slot, int price, std::vector<SwagDropSlot> slotChances) {
    _slot = std::move(slot);
    _priceValue = price;
    _slotChances = std::move(slotChances);
    // Read before Refresh first tints the label, so that the prefab's own colour can return once
    // the player can afford the price.
    _priceColor = _price->GetColor();
    _title->SetText(Strings::ToUpper(Format(_titleFormat, EnumName(_slot->rarity))));
    if (_ribbon) {
        // A rarity other than the three tested here gets the common ribbon.
        const std::string& look = _slot->rarity == SwagRarity::Modifier    ? _modifierRibbon
                                  : _slot->rarity == SwagRarity::Legendary ? _legendaryRibbon
                                  : _slot->rarity == SwagRarity::Rare      ? _rareRibbon
                                                                           : _commonRibbon;
        _ribbon->SetSprite(Sprite(look));
    }
    if (_iconBackground) _iconBackground->SetColor(_catalogue->GetBackgroundColor(_slot->rarity));
    _price->SetText(Format(_priceFormat, price));
    ShowItem(_service->GetItem(_slot.get()));
    _buyButton->clicked.Subscribe(this, &DailyShopItemView::OnBuyClicked);
    if (_cardButton) _cardButton->clicked.Subscribe(this, &DailyShopItemView::OpenPreview);
    if (_infoButton) _infoButton->clicked.Subscribe(this, &DailyShopItemView::OpenPreview);
    // The balance can change while the card is up. Prices are in rubies, so other currencies leave
    // the tint alone.
    _currency->OnCurrencyChanged.Subscribe(this, [this](Currency currency, double, double) {
        if (currency == Currency::Rubies) Refresh();
    });
    Refresh();
}

void DailyShopItemView::ShowItem(const SwagBoxItemConfig* item) {
    // With no item, the name and icon stay as the prefab has them.
    if (!item) return;
    _itemName->GetNode().SetActive(true);
    _itemName->SetText(item->displayName);
    _icon->SetSprite(item->icon);
    _icon->SetEnabled(true);
    _icon->GetNode().SetLocalScale(Vector3(item->iconScale));
}

void DailyShopItemView::Refresh() {
    _price->SetColor(_service->CanAfford(_priceValue) ? _priceColor : _unaffordablePriceColor);
}

void DailyShopItemView::OnBuyClicked() {
    const SwagBoxItemConfig* item = _service->TryBuy(_slot, _priceValue, _slotChances);
    // Null means that nothing was bought, so there is nothing to reveal.
    if (!item) return;
    const auto [handle, popup] = _popups->PrepareModal<SwagItemRevealPopupController>();
    popup->Setup(*item, true);
    _popups->OpenPreparedModal(popup).Forget();
}

void DailyShopItemView::OpenPreview() {
    const SwagBoxItemConfig* item = _service->GetItem(_slot.get());
    if (!item) return;
    const auto [handle, popup] = _popups->PrepareModal<SwagItemPreviewPopupController>();
    popup->Setup(*item, PreviewSource);
    _popups->OpenPreparedModal(popup).Forget();
}

void DailyShopItemView::OnDestroy() {
    // Cards are destroyed at each rebuild while the currency service carries on, and the handler
    // captures this card.
    _currency->OnCurrencyChanged.Unsubscribe(this);
}

void DailyShopSubCategory::Describe(Fields& f) {
    NewShopSubCategoryBase::Describe(f);
    f("_itemPrefab", _itemPrefab);
    f.Optional("_timerLabel", _timerLabel);
    f.Optional("_timerFormat", _timerFormat);
}

void DailyShopSubCategory::SetupDefaults() {
    Setup(std::make_shared<DailyShopSubCategoryInfo>());
}

void DailyShopSubCategory::Setup(const std::shared_ptr<DailyShopSubCategoryInfo>& info) {
    _info = info;
    // Leaves before anything is subscribed, so _subscribed stays false and OnDestroy has nothing
    // to undo.
    if (!_service->IsAvailable()) return SetVisible(false);
    // Goes before Rebuild, so that the first slots and countdown follow this info's hours and not
    // the service's default of one day.
    _service->SetSchedule(_info->RefreshPeriodHours, _info->RefreshOffsetHours);
    Rebuild();
    _time->OnSecondPassedOnce.Subscribe(this, &DailyShopSubCategory::HandleSecondPassed);
    _swag->OnOwnedChanged.Subscribe(this, &DailyShopSubCategory::Rebuild);
    _subscribed = true;
}

void DailyShopSubCategory::Rebuild() {
    for (const Ref<DailyShopItemView>& item : _items)
        if (item) item->GetNode().Destroy();
    _items.clear();
    const std::vector<SlotPtr> visible = _service->GetVisibleSlots(_info->SlotChances());
    for (const SlotPtr& slot : visible) {
        const Ref<DailyShopItemView> card = Services()->Instantiate<DailyShopItemView>(_itemPrefab, ItemsRoot());
        card->Setup(slot, _info->GetPrice(slot->rarity), _info->SlotChances());
        _items.push_back(card);
    }
    // Without cards the category is hidden, but the subscriptions stay, so a later rebuild can
    // show it again.
    SetVisible(!_items.empty());
    _service->ReportShown(visible);
    UpdateTimer();
}

void DailyShopSubCategory::SetVisible(bool visible) {
    // Switches the nearest ancestor that carries a NewShopCategoryRoot, so everything under that
    // root hides along with the cards. Only when there is none does it switch this node alone.
    for (Node* parent = GetNode().ParentPointer(); parent; parent = parent->ParentPointer())
        if (parent->Get<NewShopCategoryRoot>()) return parent->SetActive(visible);
    GetNode().SetActive(visible);
}

void DailyShopSubCategory::HandleSecondPassed() {
    // GetVisibleSlots rolls stale slots, so a new period needs just the rebuild; other ticks only
    // move the countdown.
    if (_service->IsStale())
        Rebuild();
    else
        UpdateTimer();
}

void DailyShopSubCategory::UpdateTimer() {
    if (!_timerLabel) return;
    const TimeSpan left = _service->TimeUntilRefresh();
    // Hours are the total, not the hours within a day, so long periods keep their days: 1 day, 2
    // hours, 5 minutes and 9 seconds reads 26:05:09.
    _timerLabel->SetText(Format(_timerFormat, fmt::format("{:02}:{:02}:{:02}", static_cast<int64_t>(left.TotalHours()),
                                                          left.Minutes(), left.Seconds())));
}

void DailyShopSubCategory::OnDestroy() {
    if (!_subscribed) return;
    _time->OnSecondPassedOnce.Unsubscribe(this);
    _swag->OnOwnedChanged.Unsubscribe(this);
}

} // namespace Vostrelin
