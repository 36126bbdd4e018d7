/*
 * Shows one inventory item, as a grid cell or as a detail panel, or an empty cell. Setup stores
 * the caller's callbacks, fills whichever optional parts the prefab has and picks the buttons that
 * suit the item's state. Start connects the buttons to handlers once, while the callbacks can be
 * swapped by each Setup, so a view can be reused for another item. SetupEmpty drops the callbacks
 * and swaps the content for the empty object.
 */
#include "game/swag/equipment/SwagInventoryItemView.h"

#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/popups/SwagPopupItemEffectVisual.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagInventoryItemView);

void SwagInventoryItemView::Describe(Fields& f) {
    f("_contentObject", _contentObject);
    f.Optional("_emptyObject", _emptyObject);
    f.Optional("_background", _background);
    f.Optional("_icon", _icon);
    f.Optional("_nameText", _nameText);
    f.Optional("_rarityText", _rarityText);
    f("_rarityTinted", _rarityTinted);
    f("_slotText", _slotText);
    f("_slotFormat", _slotFormat);
    f.Optional("_countObject", _countObject);
    f("_countText", _countText);
    f("_countFormat", _countFormat);
    f("_hideSingleCount", _hideSingleCount);
    f.Optional("_swagItemEffectVisual", _swagItemEffectVisual);
    f.Optional("_previewButton", _previewButton);
    f.Optional("_equipButton", _equipButton);
    f.Optional("_unequipButton", _unequipButton);
    f.Optional("_slotsFullObject", _slotsFullObject);
    f.Optional("_sellButton", _sellButton);
    f.Optional("_sellPriceText", _sellPriceText);
    f("_sellFormat", _sellFormat);
    f.Optional("_equippedBadge", _equippedBadge);
}

void SwagInventoryItemView::Start() {
    CaptureIconScale();
    // Connects a button only if the prefab has it, which lets small cells leave out buttons that
    // the detail view offers.
    const auto wire = [this](const Ref<Button>& button, void (SwagInventoryItemView::*handler)() const) {
        if (button) button->clicked.Subscribe(this, [this, handler] { (this->*handler)(); });
    };
    wire(_previewButton, &SwagInventoryItemView::HandlePreviewClicked);
    wire(_equipButton, &SwagInventoryItemView::HandleEquipClicked);
    wire(_unequipButton, &SwagInventoryItemView::HandleUnequipClicked);
    wire(_sellButton, &SwagInventoryItemView::HandleSellClicked);
}

void SwagInventoryItemView::Setup(const SwagInventoryItemInfo& info, Actions actions) {
    // The info must carry an item, as it is dereferenced unchecked; a cell without one goes
    // through SetupEmpty.
    const SwagBoxItemConfig& item = *info.Item;
    // All four are replaced, so an action the caller leaves out is cleared and none survives from
    // the previous item.
    _equipClicked = std::move(actions.equip);
    _unequipClicked = std::move(actions.unequip);
    _previewClicked = std::move(actions.preview);
    _sellClicked = std::move(actions.sell);
    ShowContent(true);
    if (_icon) {
        CaptureIconScale();
        _icon->SetSprite(item.icon);
        _icon->SetEnabled(static_cast<bool>(item.icon));
        _icon->SetPreserveAspect(true);
        _icon->GetNode().SetLocalScale(_iconBaseScale * item.iconScale);
    }
    if (_nameText) _nameText->SetText(item.displayName);
    if (_rarityText) _rarityText->SetText(Strings::ToUpper(EnumName(item.rarity)));
    if (_background) _background->SetColor(info.RarityColor);
    for (const Ref<Graphic>& graphic : _rarityTinted)
        if (graphic) graphic->SetColor(info.RarityColor);
    // The format gets the full title and its first character, so a prefab can show "Hat" or just
    // "H". An empty title gives two empty strings, since substr accepts a start equal to the
    // length.
    _slotText->SetText(Format(_slotFormat, info.SlotTitle, info.SlotTitle.substr(0, 1)));
    // The count is hidden only below two copies and with _hideSingleCount set. Without a separate
    // count object, the text's own node is switched.
    _countText->SetText(Format(_countFormat, info.Copies));
    (_countObject ? *_countObject : _countText->GetNode()).SetActive(info.Copies >= 2 || !_hideSingleCount);
    SpawnEffectVisuals(info);
    if (_equippedBadge) _equippedBadge->SetActive(info.Equipped);
    // At most one of equip, unequip and slots-full shows. An equipped item that cannot be
    // unequipped shows none of them; an item that is neither equipped nor equippable shows
    // slots-full.
    const bool blocked = !info.Equipped && !info.CanEquip;
    if (_equipButton) _equipButton->GetNode().SetActive(!info.Equipped && info.CanEquip);
    if (_unequipButton) _unequipButton->GetNode().SetActive(info.Equipped && info.CanUnequip);
    if (_slotsFullObject) _slotsFullObject->SetActive(blocked);
    // Needs both a sell callback and a price, so grid cells, which are given only a preview
    // action, show no sell button.
    if (_sellButton) _sellButton->GetNode().SetActive(_sellClicked && info.SellRubies > 0);
    if (_sellPriceText) _sellPriceText->SetText(Format(_sellFormat, info.SellRubies));
}

void SwagInventoryItemView::SetupEmpty() {
    _equipClicked = _unequipClicked = _previewClicked = _sellClicked = nullptr;
    ShowContent(false);
}

void SwagInventoryItemView::ShowContent(bool hasItem) {
    _contentObject->SetActive(hasItem);
    if (_emptyObject) _emptyObject->SetActive(!hasItem);
}

void SwagInventoryItemView::SpawnEffectVisuals(const SwagInventoryItemInfo& info) {
    if (_swagItemEffectVisual) _swagItemEffectVisual->Show(info.Item);
}

// Start and Setup both call this, and whichever runs first stores the authored scale. Later calls
// must not read it again, because Setup has by then multiplied the icon's scale by the item's:
// with 1.5 applied twice it would grow to 2.25.
void SwagInventoryItemView::CaptureIconScale() {
    if (_iconScaleCaptured || !_icon) return;
    _iconBaseScale = _icon->GetNode().LocalScale();
    _iconScaleCaptured = true;
}

} // namespace Vostrelin
