#pragma once

#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/equipment/SwagEquipSlotView.h"
#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class CurrencyDisplayService;
class PropsService;
class SkinsService;
class SwagBoxService;
class SwagInventoryItemView;
struct SwagInventoryItemInfo;

/// The wardrobe: what is worn, a grid of what is owned, and one item's details in the grid's place.
class SwagEquipmentFragment : public Fragment {
public:
    /// Rows of cells the grid fills at least, when its content does not fit its own.
    static constexpr int MinVisibleRows = 3;
    /// Columns of a grid whose layout does not fix their number.
    static constexpr int DefaultColumns = 5;

    /// One of each item that is worn in a slot, skins apart. Equals keep their order.
    static SwagItems SortedForGrid(const SwagItems& owned, bool byRarity);
    /// Where the item's slot stands in the row.
    static int SlotOrder(const SwagBoxItemConfig& item);

    void Describe(Fields& f) override;

private:
    void Start() override;
    void Rebuild();
    void RebuildSlots();
    void RebuildInventory();
    void ClearInventory();
    void RefreshSortLabel();
    void OnSortClicked();
    void OnSlotClicked(EquipSlot slot);
    void ShowDetail(const std::string& id);
    /// Shows the details of the chosen item while it is owned and fits the selected character, else the grid.
    void RefreshDetail();
    void CloseDetail();
    void SellSpareCopy(const std::string& id);
    SwagInventoryItemInfo InfoOf(const SwagBoxItemConfig& item) const;
    int Columns() const;

    std::vector<Ref<SwagEquipSlotView>> _slotViews;
    Ref<Text> _counterText;
    Ref<Node> _inventoryPanel;
    Ref<UiRect> _inventoryContent;
    Template _itemViewPrefab;
    Ref<ScrollView> _scrollRect;
    Ref<Button> _sortButton;
    Ref<Text> _sortLabel;
    Ref<SwagInventoryItemView> _detailView;
    Ref<Button> _detailCloseButton;

    Injected<SwagBoxService> _swag{*this};
    Injected<CurrencyDisplayService> _displayService{*this};
    Injected<PropsService> _props{*this};
    Injected<SkinsService> _skins{*this};
    std::vector<Ref<SwagInventoryItemView>> _spawned;
    /// Empty while the grid shows.
    std::optional<std::string> _detailItemId;
    bool _sortByRarity = false;
};

} // namespace Vostrelin
