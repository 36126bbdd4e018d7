#pragma once

#include "game/common/Game.h"

namespace Engine {
class Button;
class Graphic;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class SwagPopupItemEffectVisual;
struct SwagBoxItemConfig;

struct SwagInventoryItemInfo {
    const SwagBoxItemConfig* Item;
    Color RarityColor;
    bool Equipped;
    bool CanEquip;
    bool CanUnequip;
    std::string SlotTitle{};
    int Copies = 1;
    int SellRubies = 0; ///< 0 when no copy can be sold
};

/// One owned item, as a cell of the grid or as a panel of details. Each template has only the parts that it needs.
class SwagInventoryItemView : public Component {
public:
    struct Actions {
        std::function<void()> equip{}, unequip{}, preview{}, sell{};
    };

    void Setup(const SwagInventoryItemInfo& info, Actions actions);
    /// A cell that fills the grid: it shows nothing and does nothing when tapped.
    void SetupEmpty();
    void ShowContent(bool hasItem);
    void SpawnEffectVisuals(const SwagInventoryItemInfo& info);

    void Describe(Fields& f) override;

private:
    void Start() override;
    /// Once: an item's own icon scale multiplies the template's.
    void CaptureIconScale();
    void HandlePreviewClicked() const { Invoke(_previewClicked); }
    void HandleEquipClicked() const { Invoke(_equipClicked); }
    void HandleUnequipClicked() const { Invoke(_unequipClicked); }
    void HandleSellClicked() const { Invoke(_sellClicked); }
    static void Invoke(const std::function<void()>& action) {
        if (action) action();
    }

    Ref<Node> _contentObject;
    Ref<Node> _emptyObject;
    Ref<Image> _background;
    Ref<Image> _icon;
    Ref<Text> _nameText;
    Ref<Text> _rarityText;
    std::vector<Ref<Graphic>> _rarityTinted;
    Ref<Text> _slotText;
    std::string _slotFormat = "{1}"; ///< {0} is the slot's title, {1} its initial
    Ref<Node> _countObject;          ///< the copies badge; the count's own node without one
    Ref<Text> _countText;
    std::string _countFormat = "x{0}";
    bool _hideSingleCount = true;
    Ref<SwagPopupItemEffectVisual> _swagItemEffectVisual;
    Ref<Button> _previewButton;
    Ref<Button> _equipButton;
    Ref<Button> _unequipButton;
    Ref<Node> _slotsFullObject; ///< the item is not worn and cannot be
    Ref<Button> _sellButton;
    Ref<Text> _sellPriceText;
    std::string _sellFormat = "{0}";
    Ref<Node> _equippedBadge;
    std::function<void()> _equipClicked, _unequipClicked, _previewClicked, _sellClicked;
    Vector3 _iconBaseScale{1};
    bool _iconScaleCaptured = false;
};

} // namespace Vostrelin
