/*
 * Keeps a row of equipment slots, a grid of owned items and a detail view in step with the swag
 * and props services. Changes in what is owned or equipped redraw both slots and grid, and
 * redrawing the grid ends by checking the open detail again. The chosen item is held by id and
 * looked up anew on each refresh, so it closes by itself once it no longer qualifies. Actions in
 * the detail view go to the swag service, whose change events bring the result back here.
 */
#include "game/swag/equipment/SwagEquipmentFragment.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/GridLayoutGroup.h"
#include "game/common/Collections.h"
#include "game/economy/display/CurrencyDisplayService.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/equipment/SwagInventoryItemView.h"
#include "game/swag/skins/SkinConfig.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/layout/GridFillWidth.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagEquipmentFragment);

void SwagEquipmentFragment::Describe(Fields& f) {
    f.Optional("_slotViews", _slotViews);
    f.Optional("_counterText", _counterText);
    f.Optional("_inventoryPanel", _inventoryPanel);
    f.Optional("_inventoryContent", _inventoryContent);
    f.Optional("_itemViewPrefab", _itemViewPrefab);
    f.Optional("_scrollRect", _scrollRect);
    f.Optional("_sortButton", _sortButton);
    f.Optional("_sortLabel", _sortLabel);
    f.Optional("_detailView", _detailView);
    f.Optional("_detailCloseButton", _detailCloseButton);
}

void SwagEquipmentFragment::Start() {
    _swag->OnEquippedChanged.Subscribe(this, &SwagEquipmentFragment::Rebuild);
    _swag->OnOwnedChanged.Subscribe(this, &SwagEquipmentFragment::Rebuild);
    // Props appear only in the slots, so the grid is left as it is; equipping needs the full
    // Rebuild because cells show whether their item is equipped.
    _props->OnPropsChanged.Subscribe(this, &SwagEquipmentFragment::RebuildSlots);
    for (const Ref<SwagEquipSlotView>& view : _slotViews)
        if (view) view->Clicked.Subscribe(this, &SwagEquipmentFragment::OnSlotClicked);
    if (_sortButton) _sortButton->clicked.Subscribe(this, &SwagEquipmentFragment::OnSortClicked);
    if (_detailCloseButton) _detailCloseButton->clicked.Subscribe(this, &SwagEquipmentFragment::CloseDetail);
    RefreshSortLabel();
    RebuildSlots();
    RebuildInventory();
    _swag->MarkSeen();
}

void SwagEquipmentFragment::Rebuild() {
    RebuildSlots();
    RebuildInventory();
}

// Fills each slot with the worn item, else with a prop the skin shows there, else with nothing.
// Props have no rarity here and take the Legendary color; the white for an empty slot is not seen,
// as the slot view hides its background then.
void SwagEquipmentFragment::RebuildSlots() {
    const SwagBoxesConfig& catalogue = _swag->Catalogue();
    const SkinConfig& skin = _skins->GetSelectedSkin();
    const SkinReferences* rig = skin.skinPrefab ? skin.skinPrefab.Prototype().Get<SkinReferences>() : nullptr;
    int filled = 0;
    for (const Ref<SwagEquipSlotView>& view : _slotViews) {
        if (!view) continue;
        // Views hold the slot as authored, so it is translated for the selected character before
        // anything is looked up.
        const EquipSlot slot = EquipSlots::ForCharacter(view->Slot(), _skins->SelectedCharacter());
        view->ShowSlot(slot);
        const SwagBoxItemConfig* item = _swag->GetEquipped(slot);
        // An item that belongs to the base skin counts as nothing worn, which lets a prop take the
        // slot.
        if (item && _swag->IsBaseSkinItem(*item)) item = nullptr;
        const PropConfig* prop = item || !rig ? nullptr : _props->GetShownInSlot(*rig, slot);
        if (prop)
            view->Setup(*prop, catalogue.GetBackgroundColor(SwagRarity::Legendary));
        else
            view->Setup(item, item ? catalogue.GetBackgroundColor(item->rarity) : Color::White);
        filled += item || prop;
    }
    if (_counterText) _counterText->SetText(fmt::format("{} / {}", filled, _slotViews.size()));
}

// The item must have a slot, as it is dereferenced unchecked; SortedForGrid filters out items
// without one before it sorts. A slot that is not in EquipSlots::All would get the list's size and
// sort last.
int SwagEquipmentFragment::SlotOrder(const SwagBoxItemConfig& item) {
    return static_cast<int>(std::ranges::find(EquipSlots::All, *item.Slot()) - EquipSlots::All.begin());
}

SwagItems SwagEquipmentFragment::SortedForGrid(const SwagItems& owned, bool byRarity) {
    SwagItems items;
    for (const SwagBoxItemConfig* item : owned)
        if (item && item->itemType != SwagItemType::Skin && item->Slot()) AddDistinct(items, item);
    std::ranges::stable_sort(items, {}, [byRarity](const SwagBoxItemConfig* item) {
        const int slot = SlotOrder(*item);
        // Negated so that an ascending sort puts the highest rarity value first. By rarity, (-3,
        // 1) comes before (-2, 0); by type, (0, -2) comes before (1, -3).
        const int rarestFirst = -static_cast<int>(item->rarity);
        return byRarity ? std::pair(rarestFirst, slot) : std::pair(slot, rarestFirst);
    });
    return items;
}

// Replaces every cell, then pads the grid with empty ones. Ids that the catalogue does not know,
// and items that do not fit the selected character, get no cell.
void SwagEquipmentFragment::RebuildInventory() {
    ClearInventory();
    if (_inventoryContent && _itemViewPrefab) {
        SwagItems owned;
        for (const std::string& id : _swag->OwnedIds())
            if (const SwagBoxItemConfig* item = _swag->Catalogue().GetById(id);
                item && _swag->FitsSelectedCharacter(*item))
                owned.push_back(item);
        const SwagItems items = SortedForGrid(owned, _sortByRarity);

        Node& grid = _inventoryContent->GetNode();
        for (const SwagBoxItemConfig* item : items) {
            const auto cell = Instantiate<SwagInventoryItemView>(_itemViewPrefab, grid);
            cell->GetNode().SetName(item->id);
            // The callback keeps a copy of the id and not the item, so ShowDetail checks ownership
            // and the catalogue at the time of the tap.
            cell->Setup(InfoOf(*item), {.preview = [this, id = item->id] { ShowDetail(id); }});
            _spawned.push_back(cell);
        }

        int rows = MinVisibleRows;
        if (GridFillWidth* fill = grid.Get<GridFillWidth>()) {
            fill->Fit();
            rows = fill->VisibleRows();
        }
        const int columns = Columns();
        const int count = static_cast<int>(items.size());
        // Fills the visible rows and completes the last one. With 5 columns and 3 rows, 12 items
        // give 15 cells, 3 of them empty; 17 items need a fourth row and give 20. Dividing as
        // integers would lose that partly filled row.
        const int total =
            std::max(rows * columns, columns * static_cast<int>(std::ceil(static_cast<double>(count) / columns)));
        for (int i = count; i < total; ++i) {
            const auto cell = Instantiate<SwagInventoryItemView>(_itemViewPrefab, grid);
            cell->SetupEmpty();
            _spawned.push_back(cell);
        }
    }
    // Runs even when no grid could be built, so an open detail shows the new state or closes if
    // its item is gone.
    RefreshDetail();
}

int SwagEquipmentFragment::Columns() const {
    if (const GridLayoutGroup* layout =
            _inventoryContent ? _inventoryContent->GetNode().Get<GridLayoutGroup>() : nullptr;
        layout && layout->Constraint() == GridConstraint::FixedColumnCount)
        return std::max(1, layout->ConstraintCount());
    return DefaultColumns;
}

void SwagEquipmentFragment::ClearInventory() {
    // A cell may have been destroyed elsewhere, which leaves its reference empty.
    for (const Ref<SwagInventoryItemView>& cell : _spawned)
        if (cell) {
            // Out of the layout at once; gone at the end of the frame.
            cell->GetNode().SetActive(false);
            cell->GetNode().Destroy();
        }
    _spawned.clear();
}

void SwagEquipmentFragment::RefreshSortLabel() {
    if (_sortLabel) _sortLabel->SetText(_sortByRarity ? "BY RARITY" : "BY TYPE");
}

void SwagEquipmentFragment::OnSortClicked() {
    _sortByRarity = !_sortByRarity;
    RefreshSortLabel();
    RebuildInventory();
    if (_scrollRect) _scrollRect->SetVerticalNormalizedPosition(1);
}

// Only an equipped item opens the detail; a tap on a slot that merely shows a prop does nothing.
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
    if (!item || !_swag->FitsSelectedCharacter(*item) || !_detailView) {
        // Forgotten as well as hidden, so that the detail does not reopen by itself if the item
        // later qualifies again.
        _detailItemId.reset();
        item = nullptr;
    }
    if (_detailView) _detailView->GetNode().SetActive(item != nullptr);
    if (_inventoryPanel) _inventoryPanel->SetActive(!item);
    if (!item) return;
    const auto equip = [this, id = item->id] {
        // Closed before the service is called, so that a rebuild raised by the change finds no
        // chosen item and leaves the grid showing. Unequip keeps the same order.
        CloseDetail();
        _swag->TryEquip(id);
    };
    const auto unequip = [this, id = item->id] {
        CloseDetail();
        _swag->Unequip(id);
    };
    _detailView->Setup(InfoOf(*item),
                       {.equip = equip, .unequip = unequip, .sell = [this, id = item->id] { SellSpareCopy(id); }});
}

// Gathers what a cell or the detail view needs to know about an item. CanEquip is always true
// here, so the view's slots-full object stays hidden, and a price of 0 hides the sell button for
// an item that cannot be sold.
SwagInventoryItemInfo SwagEquipmentFragment::InfoOf(const SwagBoxItemConfig& item) const {
    return {.Item = &item,
            .RarityColor = _swag->Catalogue().GetBackgroundColor(item.rarity),
            .Equipped = _swag->IsEquipped(item.id),
            .CanEquip = true,
            .CanUnequip = _swag->CanUnequip(item.id),
            .SlotTitle = item.Slot() ? EquipSlots::Title(*item.Slot()) : std::string(),
            .Copies = _swag->CopiesOf(item.id),
            .SellRubies = _swag->CanSell(item.id) ? _swag->GetSellRubies(item.rarity) : 0};
}

// Runs only as a callback of the detail view, so that view exists here. It does not close the
// detail; RefreshDetail keeps it open while a copy is still owned. A sale that returns 0 adds no
// rubies.
void SwagEquipmentFragment::SellSpareCopy(const std::string& id) {
    const VisualizationPayload flight{.SpawnWorldPosition = _detailView->GetNode().Position()};
    if (const int rubies = _swag->Sell(id); rubies > 0)
        _displayService->AddCurrencyVisualized(Currency::Rubies, rubies, flight, CurrencySource::SwagSell).Forget();
}

} // namespace Vostrelin
