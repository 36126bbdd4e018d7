#pragma once

#include "game/common/Game.h"

namespace Engine {
class Button;
class Graphic;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class SwagBoxService;
class SwagPopupItemEffectVisual;
struct SwagBoxItemConfig;

struct SwagInventoryItemInfo {
    const SwagBoxItemConfig* Item;
    Color RarityColor;
    bool Equipped;
    bool CanUnequip;
    std::string SlotTitle;
    int Copies;
    int SellRubies; ///< 0 when no copy can be sold

    static SwagInventoryItemInfo Of(const SwagBoxItemConfig& item, const SwagBoxService& swag);
};

/// One owned item, as a cell of the grid or as a panel of details. Each template has only the parts that it needs.
class SwagInventoryItemView : public Component {
public:
    struct Actions {
        std::function<void()> equip{}, unequip{}, preview{}, sell{};
    };

    void Setup(const SwagInventoryItemInfo& info, Actions actions);
    void SetupEmpty() { ShowContent(false); }
    void ShowContent(bool hasItem) { _contentObject->SetActive(hasItem); }

    void Describe(Fields& f) override;

private:
    void Start() override { CaptureIconScale(); }
    /// Once: an item's own icon scale multiplies the template's.
    void CaptureIconScale();
    void Offer(const Ref<Button>& button, bool shown, std::function<void()> action);

    Ref<Node> _contentObject;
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
    Ref<Button> _sellButton;
    Ref<Text> _sellPriceText;
    std::string _sellFormat = "{0}";
    Ref<Node> _equippedBadge;
    Vector3 _iconBaseScale{1};
    bool _iconScaleCaptured = false;
};

} // namespace Vostrelin
