#include "game/swag/equipment/SwagEquipSlotView.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagEquipSlotView);

void SwagEquipSlotView::Describe(Fields& f) {
    f("_slot", _slot);
    f("_titleText", _titleText);
    f("_background", _background);
    f("_icon", _icon);
    f("_caption", _caption);
}

void SwagEquipSlotView::Show(EquipSlot slot, const std::optional<Worn>& worn) {
    _titleText->SetText(EquipSlots::Title(slot));
    _background->GetNode().SetActive(worn.has_value());
    if (!worn) return;
    _background->SetColor(worn->glowColor);
    _icon->SetSprite(worn->icon);
    _icon->GetNode().SetLocalScale(Vector3(worn->iconScale));
    _caption->SetText(worn->caption);
}

} // namespace Vostrelin
