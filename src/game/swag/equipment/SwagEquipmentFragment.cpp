#include "game/swag/equipment/SwagEquipmentFragment.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "game/common/Collections.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/equipment/SwagInventoryItemView.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/layout/GridFillWidth.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagEquipmentFragment);

void SwagEquipmentFragment::Describe(Fields& f) {
    f("_slotViews", _slotViews);
    f("_counterText", _counterText);
    f("_inventoryPanel", _inventoryPanel);
    f("_inventoryContent", _inventoryContent);
    f("_itemViewPrefab", _itemViewPrefab);
    f("_scrollRect", _scrollRect);
    f("_sortButton", _sortButton);
    f("_sortLabel", _sortLabel);
    f("_detailView", _detailView);
    f("_detailCloseButton", _detailCloseButton);
}

void SwagEquipmentFragment::Start() {
    _swag->OnEquippedChanged.Subscribe(this, &SwagEquipmentFragment::Rebuild);
    _swag->OnOwnedChanged.Subscribe(this, &SwagEquipmentFragment::Rebuild);
    _props->OnPropsChanged.Subscribe(this, &SwagEquipmentFragment::RebuildSlots);
    for (const Ref<SwagEquipSlotView>& view : _slotViews)
        view->GetNode().Require<Button>().clicked.Subscribe(this, [this, slot = view->Slot()] { OnSlotClicked(slot); });
    _sortButton->clicked.Subscribe(this, &SwagEquipmentFragment::OnSortClicked);
    _detailCloseButton->clicked.Subscribe(this, &SwagEquipmentFragment::CloseDetail);
    RefreshSortLabel();
    Rebuild();
    _swag->MarkSeen();
}

void SwagEquipmentFragment::Rebuild() {
    RebuildSlots();
    RebuildInventory();
}

void SwagEquipmentFragment::RebuildSlots() {
    const SwagBoxesConfig& catalogue = _swag->Catalogue();
    const auto& rig = _skins->GetSelectedSkin().skinPrefab.Prototype().Require<SkinReferences>();
    int filled = 0;
    for (const Ref<SwagEquipSlotView>& view : _slotViews) {
        const EquipSlot slot = EquipSlots::ForCharacter(view->Slot(), _skins->SelectedCharacter());
        view->ShowSlot(slot);
        const SwagBoxItemConfig* item = _swag->GetEquipped(slot);
        if (item && _swag->IsBaseSkinItem(*item)) item = nullptr;
        const PropConfig* prop = item ? nullptr : _props->GetShownInSlot(rig, slot);
        if (prop)
            view->Setup(*prop, catalogue.GetBackgroundColor(SwagRarity::Legendary));
        else
            view->Setup(item, item ? catalogue.GetBackgroundColor(item->rarity) : Color::White);
        filled += item || prop;
    }
    _counterText->SetText(fmt::format("{} / {}", filled, _slotViews.size()));
}

SwagItems SwagEquipmentFragment::SortedForGrid(const SwagItems& owned, bool byRarity) {
    SwagItems items;
    for (const SwagBoxItemConfig* item : owned)
        if (item->itemType != SwagItemType::Skin && item->Slot()) AddDistinct(items, item);
    std::ranges::stable_sort(items, {}, [byRarity](const SwagBoxItemConfig* item) {
        const auto slot = static_cast<int>(std::ranges::find(EquipSlots::All, *item->Slot()) - EquipSlots::All.begin());
        const int rarestFirst = -static_cast<int>(item->rarity);
        return byRarity ? std::pair(rarestFirst, slot) : std::pair(slot, rarestFirst);
    });
    return items;
}

void SwagEquipmentFragment::RebuildInventory() {
    ClearInventory();
    SwagItems owned;
    for (const std::string& id : _swag->OwnedIds())
        if (const SwagBoxItemConfig* item = _swag->Catalogue().GetById(id); item && _swag->FitsSelectedCharacter(*item))
            owned.push_back(item);
    const SwagItems items = SortedForGrid(owned, _sortByRarity);

    Node& grid = _inventoryContent->GetNode();
    const int columns = std::max(1, _inventoryContent->Fit());
    const int count = static_cast<int>(items.size());
    const int rows = std::max(_inventoryContent->VisibleRows(), (count + columns - 1) / columns);
    for (int i = 0; i < rows * columns; ++i) {
        const auto cell = Instantiate<SwagInventoryItemView>(_itemViewPrefab, grid);
        if (i >= count) {
            cell->SetupEmpty();
            continue;
        }
        cell->GetNode().SetName(items[i]->id);
        cell->Setup(SwagInventoryItemInfo::Of(*items[i], *_swag),
                    {.preview = [this, id = items[i]->id] { ShowDetail(id); }});
    }
    RefreshDetail();
}

void SwagEquipmentFragment::ClearInventory() {
    for (const Ref<Node>& cell : _inventoryContent->GetNode().Children()) {
        // Out of the layout at once; gone at the end of the frame.
        cell->SetActive(false);
        cell->Destroy();
    }
}

void SwagEquipmentFragment::RefreshSortLabel() {
    _sortLabel->SetText(_sortByRarity ? "BY RARITY" : "BY TYPE");
}

void SwagEquipmentFragment::OnSortClicked() {
    _sortByRarity = !_sortByRarity;
    RefreshSortLabel();
    RebuildInventory();
    _scrollRect->SetVerticalNormalizedPosition(1);
}

void SwagEquipmentFragment::OnSlotClicked(EquipSlot slot) {
    if (const SwagBoxItemConfig* item = _swag->GetEquipped(EquipSlots::ForCharacter(slot, _skins->SelectedCharacter())))
        ShowDetail(item->id);
}

void SwagEquipmentFragment::ShowDetail(const std::string& id) {
    _detailItemId = id;
    RefreshDetail();
}

void SwagEquipmentFragment::CloseDetail() {
    _detailItemId.reset();
    RefreshDetail();
}

void SwagEquipmentFragment::RefreshDetail() {
    const SwagBoxItemConfig* item =
        _detailItemId && _swag->IsOwned(*_detailItemId) ? _swag->Catalogue().GetById(*_detailItemId) : nullptr;
    if (!item || !_swag->FitsSelectedCharacter(*item)) {
        _detailItemId.reset();
        item = nullptr;
    }
    _detailView->GetNode().SetActive(item != nullptr);
    _inventoryPanel->SetActive(!item);
    if (!item) return;
    const auto equip = [this, id = item->id] {
        CloseDetail();
        _swag->TryEquip(id);
    };
    const auto unequip = [this, id = item->id] {
        CloseDetail();
        _swag->Unequip(id);
    };
    _detailView->Setup(SwagInventoryItemInfo::Of(*item, *_swag),
                       {.equip = equip, .unequip = unequip, .sell = [this, id = item->id] { SellSpareCopy(id); }});
}

void SwagEquipmentFragment::SellSpareCopy(const std::string& id) {
    const VisualizationPayload flight{.SpawnWorldPosition = _detailView->GetNode().Position()};
    if (const int rubies = _swag->Sell(id); rubies > 0)
        _displayService->AddCurrencyVisualized(Currency::Rubies, rubies, flight, CurrencySource::SwagSell).Forget();
}

} // namespace Vostrelin
