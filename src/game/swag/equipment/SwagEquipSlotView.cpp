/*
 * Draws one equipment slot from an item, a prop or nothing, and reports taps on it. Both Setup
 * overloads reduce their source to an icon, a scale, a filled flag and a color for Show, then set
 * the effect visual themselves. The icon's authored scale is captured once and every later scale
 * is derived from it.
 */
#include "game/swag/equipment/SwagEquipSlotView.h"

#include "engine/ui/controls/Button.h"
#include "game/swag/PropsDatabase.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/popups/SwagPopupItemEffectVisual.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagEquipSlotView);

void SwagEquipSlotView::Describe(Fields& f) {
    f("_slot", _slot);
    f.Optional("_titleText", _titleText);
    f.Optional("_background", _background);
    f.Optional("_icon", _icon);
    f.Optional("_effectVisual", _effectVisual);
    f.Optional("_emptyObject", _emptyObject);
}

void SwagEquipSlotView::Start() {
    ShowSlot(_slot);
    CaptureIconScale();
    if (Button* button = GetNode().Get<Button>()) button->clicked.Subscribe(this, [this] { Clicked.Raise(_slot); });
}

void SwagEquipSlotView::ShowSlot(EquipSlot slot) {
    if (_titleText) _titleText->SetText(EquipSlots::Title(slot));
}

void SwagEquipSlotView::Setup(const SwagBoxItemConfig* item, Color rarityColor) {
    // A null item becomes an empty sprite at scale 1 with the filled flag off, which switches Show
    // to the empty object.
    Show(item ? item->icon : Sprite(), item ? item->iconScale : 1, item != nullptr, rarityColor);
    if (_effectVisual) _effectVisual->Show(item);
}

void SwagEquipSlotView::Setup(const PropConfig& prop, Color glowColor) {
    Show(prop.Icon, prop.IconScale, true, glowColor);
    if (!_effectVisual) return;
    _effectVisual->SetVisible(!prop.Effects.empty());
    // Only the prop's first effect is shown; a prop without effects has the visual hidden above.
    if (!prop.Effects.empty()) _effectVisual->Setup(prop.Shown(prop.Effects.front()));
}

void SwagEquipSlotView::Show(const Sprite& icon, float iconScale, bool filled, Color glowColor) {
    if (_icon) {
        // Setup may come before Start, so the authored scale has to be secured here before it is
        // overwritten.
        CaptureIconScale();
        _icon->SetSprite(filled ? icon : Sprite());
        _icon->SetEnabled(filled && icon);
        _icon->SetPreserveAspect(true);
        _icon->GetNode().SetLocalScale(_iconBaseScale * (filled ? iconScale : 1));
    }
    if (_background) {
        _background->GetNode().SetActive(filled);
        if (filled) _background->SetColor(glowColor);
    }
    if (_emptyObject) _emptyObject->SetActive(!filled);
}

// Without the flag, a second Setup would read back a scaled icon: a scale of 1.2 set twice would
// end at 1.44.
void SwagEquipSlotView::CaptureIconScale() {
    if (_iconScaleCaptured || !_icon) return;
    _iconBaseScale = _icon->GetNode().LocalScale();
    _iconScaleCaptured = true;
}

} // namespace Vostrelin
