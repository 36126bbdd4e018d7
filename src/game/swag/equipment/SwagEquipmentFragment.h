#pragma once

#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/equipment/SwagEquipSlotView.h"
#include "game/ui/fragments/Fragment.h"

namespace Engine {
class Button;
class ScrollView;
} // namespace Engine

namespace Vostrelin {

class CurrencyDisplayService;
class GridFillWidth;
class PropsService;
class SkinsService;
class SwagBoxService;
class SwagInventoryItemView;

/// The wardrobe: what is worn, a grid of what is owned, and one item's details in the grid's place.
class SwagEquipmentFragment : public Fragment {
public:
    /// One of each item that is worn in a slot, skins apart. Equals keep their order.
    static SwagItems SortedForGrid(const SwagItems& owned, bool byRarity);

    void Describe(Fields& f) override;

private:
    void Start() override;
    void Rebuild();
    void RebuildSlots();
    void RebuildInventory();
    void OnSortClicked();
    void OnSlotClicked(EquipSlot slot);
    /// Null returns to the grid.
    void ShowDetail(const SwagBoxItemConfig* item);
    void SellSpareCopy(const SwagBoxItemConfig& item);

    std::vector<Ref<SwagEquipSlotView>> _slotViews;
    Ref<Text> _counterText;
    Ref<Node> _inventoryPanel;
    Ref<GridFillWidth> _inventoryContent;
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
    const SwagBoxItemConfig* _detailItem = nullptr;
    bool _sortByRarity = false;
};

} // namespace Vostrelin
