#include "game/swag/equipment/SwagInventoryItemView.h"

#include "engine/core/Format.h"
#include "engine/core/Strings.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/popups/SwagPopupItemEffectVisual.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagInventoryItemView);

SwagInventoryItemInfo SwagInventoryItemInfo::Of(const SwagBoxItemConfig& item, const SwagBoxService& swag) {
    return {&item,
            swag.Catalogue().GetBackgroundColor(item.rarity),
            swag.IsEquipped(item.id),
            swag.CanUnequip(item.id),
            item.Slot() ? EquipSlots::Title(*item.Slot()) : std::string(),
            swag.CopiesOf(item.id),
            swag.CanSell(item.id) ? swag.GetSellRubies(item.rarity) : 0};
}

void SwagInventoryItemView::Describe(Fields& f) {
    f("_contentObject", _contentObject);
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
    f.Optional("_sellButton", _sellButton);
    f.Optional("_sellPriceText", _sellPriceText);
    f("_sellFormat", _sellFormat);
    f.Optional("_equippedBadge", _equippedBadge);
}

void SwagInventoryItemView::Setup(const SwagInventoryItemInfo& info, Actions actions) {
    const SwagBoxItemConfig& item = *info.Item;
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
    for (const Ref<Graphic>& graphic : _rarityTinted)
        graphic->SetColor(info.RarityColor);
    _slotText->SetText(Format(_slotFormat, info.SlotTitle, info.SlotTitle.substr(0, 1)));
    _countText->SetText(Format(_countFormat, info.Copies));
    (_countObject ? *_countObject : _countText->GetNode()).SetActive(info.Copies >= 2 || !_hideSingleCount);
    if (_swagItemEffectVisual) _swagItemEffectVisual->Show(&item);
    if (_sellPriceText) _sellPriceText->SetText(Format(_sellFormat, info.SellRubies));
    if (_equippedBadge) _equippedBadge->SetActive(info.Equipped);
    Offer(_previewButton, true, std::move(actions.preview));
    Offer(_equipButton, !info.Equipped, std::move(actions.equip));
    Offer(_unequipButton, info.Equipped && info.CanUnequip, std::move(actions.unequip));
    Offer(_sellButton, info.SellRubies > 0, std::move(actions.sell));
}

void SwagInventoryItemView::CaptureIconScale() {
    if (_iconScaleCaptured || !_icon) return;
    _iconBaseScale = _icon->GetNode().LocalScale();
    _iconScaleCaptured = true;
}

void SwagInventoryItemView::Offer(const Ref<Button>& button, bool shown, std::function<void()> action) {
    if (!button) return;
    button->GetNode().SetActive(shown && action);
    button->clicked.Unsubscribe(this);
    if (action) button->clicked.Subscribe(this, std::move(action));
}

} // namespace Vostrelin
