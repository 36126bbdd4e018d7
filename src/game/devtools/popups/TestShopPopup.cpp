/*
 * Builds a tabbed test shop from a config list and credits a pack's currency when its buy button
 * is tapped. ShopPopup groups the entries by tab, instantiates the prefab that each entry's key
 * names and hands the entry to the item's controller. The controller looks up icon and price,
 * fills the view on its own node and, on BuyClicked, adds the currency through the display
 * service. The purchase service serves here only for the price label.
 */
#include "game/devtools/popups/TestShopPopup.h"

#include "game/common/text/StringFormatHelper.h"
#include "game/economy/CurrencySource.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/shop/PurchaseService.h"
#include "game/ui/icons/IconService.h"
#include "game/ui/tabs/TabbedScrollController.h"

namespace Vostrelin {

REGISTER_COMPONENT(ShopPopupItemView);
REGISTER_COMPONENT(ShopPopupItemController);
REGISTER_COMPONENT(ShopPopup);
REGISTER_COMPONENT(ShopPopupView);

namespace {

/// Shown for a product that the store does not price.
constexpr char UnknownPrice[] = "$0.01";

} // namespace

void ShopConfigEntry::Describe(Fields& f) {
    f("IAP", IAP);
    f("TabName", TabName);
    f("Order", Order);
    f("PrefabKey", PrefabKey);
    f("IconTier", IconTier);
    f("Currency", Currency);
    f("Amount", Amount);
}

void ShopPopupItemView::Describe(Fields& f) {
    f.Optional("_icon", _icon);
    f.Optional("_amountText", _amountText);
    f.Optional("_priceText", _priceText);
    f.Optional("_buyButton", _buyButton);
}

void ShopPopupItemView::OnCreate() {
    if (_buyButton) _buyButton->clicked.Subscribe(this, [this] { BuyClicked.Raise(); });
}

void ShopPopupItemView::OnDestroy() {
    if (_buyButton) _buyButton->clicked.Unsubscribe(this);
}

void ShopPopupItemView::Setup(const Sprite& icon, const std::string& amount, const std::string& price) {
    if (_icon) {
        _icon->SetSprite(icon);
        // An empty sprite switches the image off; a later Setup with a real one switches it on
        // again.
        _icon->SetEnabled(static_cast<bool>(icon));
    }
    if (_amountText) _amountText->SetText("x" + amount);
    if (_priceText) _priceText->SetText(price);
}

std::string ShopPopupItemController::FormatBalance(int amount) {
    return StringFormatHelper::FormatBalance(amount);
}

void ShopPopupItemController::Setup(const ShopConfigEntry& entry) {
    // Kept as a copy, because BuyAsync reads it at a later tap, when the caller's reference may be
    // gone.
    _entry = entry;
    const Sprite icon = _iconService ? _iconService->Get(entry.Currency, entry.IconTier) : Sprite();
    const std::string label = _prices ? _prices->PriceLabel(entry.IAP) : std::string();
    ShopPopupItemView* view = View();
    if (!view) return;
    // The label is empty when the service is missing or returns no text; UnknownPrice then stands
    // in.
    view->Setup(icon, FormatBalance(entry.Amount), label.empty() ? UnknownPrice : label);
    view->BuyClicked.Subscribe(this, &ShopPopupItemController::OnBuyClicked);
}

void ShopPopupItemController::OnDestroy() {
    // The view is a separate component on the node, so it is looked up again and may be absent.
    if (ShopPopupItemView* view = View()) view->BuyClicked.Unsubscribe(this);
}

void ShopPopupItemController::OnBuyClicked() {
    // An event handler cannot await, so the purchase runs on as a task of its own.
    BuyAsync().Forget();
}

Task<> ShopPopupItemController::BuyAsync() {
    // Credited at once, without the coin multiplier; the icons then fly to the counter.
    const Ref<Node> icon = View()->IconTransform();
    co_await _displayService->AddCurrencyVisualized(_entry.Currency, _entry.Amount,
                                                    {.SpawnWorldPosition = icon->Position()}, CurrencySource::Shop);
    Log::Info("[ShopItem] Bought {}: +{} {}", _entry.IAP, _entry.Amount, EnumName(_entry.Currency));
}

void ShopPopup::ItemPrefabEntry::Describe(Fields& f) {
    f("Key", Key);
    f("Prefab", Prefab);
}

void ShopPopup::Describe(Fields& f) {
    PopupController::Describe(f);
    f.Optional("_config", _config);
    f("_scroll", _scroll);
    f.Optional("_itemPrefabs", _itemPrefabs);
}

Task<> ShopPopup::OnShow(CancellationToken ct) {
    // Inertia stays off while the items are built and the scroll initialises, and comes back in
    // OnPostShow. The items are added before InitializeAsync, so that it finds the tabs filled.
    _scroll->SetInertia(false);
    BuildItems();
    co_await _scroll->InitializeAsync(ct);
}

Task<> ShopPopup::OnPostShow(CancellationToken) {
    _scroll->SetInertia(true);
    return {};
}

void ShopPopup::BuildItems() {
    if (!_config) return;
    std::map<std::string, Template> prefabs;
    // Entries without a key or a prefab are skipped; for a repeated key the last one wins.
    for (const ItemPrefabEntry& entry : _itemPrefabs)
        if (entry.Prefab && !entry.Key.empty()) prefabs.insert_or_assign(entry.Key, entry.Prefab);

    // Tabs in the order their names first come; within one, by order, ties as listed.
    std::vector<std::string> tabNames;
    for (const ShopConfigEntry& entry : _config->Entries)
        if (std::ranges::find(tabNames, entry.TabName) == tabNames.end()) tabNames.push_back(entry.TabName);
    for (const std::string& tabName : tabNames) {
        const Ref<TabController> tab = _scroll->GetTabById(tabName);
        // The tabs already exist in the scroll. A name it does not know costs only that tab's
        // entries; the loop goes on with the next.
        if (!tab) {
            Log::Warning("[ShopPopup] No tab found with Id '{}'", tabName);
            continue;
        }
        // Pointers into the config's own list, which must not change while they are in use.
        std::vector<const ShopConfigEntry*> entries;
        for (const ShopConfigEntry& entry : _config->Entries)
            if (entry.TabName == tabName) entries.push_back(&entry);
        // Orders 2, 1, 2 give the entry with 1 first, then the two with 2 as they were listed.
        std::ranges::stable_sort(entries, {}, &ShopConfigEntry::Order);
        for (const ShopConfigEntry* entry : entries) {
            const auto prefab = prefabs.find(entry->PrefabKey);
            if (prefab == prefabs.end()) {
                Log::Warning("[ShopPopup] No prefab registered for key '{}'", entry->PrefabKey);
                continue;
            }
            const Ref<ShopPopupItemController> item =
                Services()->Instantiate<ShopPopupItemController>(prefab->second, &tab->GetNode());
            tab->AddItem(item->GetNode());
            item->Setup(*entry);
        }
    }
}

} // namespace Vostrelin
