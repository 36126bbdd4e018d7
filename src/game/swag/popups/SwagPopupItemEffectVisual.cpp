/*
 * Fills up to two labels with an item's first bonus, a skin's name or a given caption. Show picks
 * the case and, for a bonus, calls SetVisible before Setup, which changes only the texts. Either
 * label may be absent, and each path checks for that.
 */
#include "game/swag/popups/SwagPopupItemEffectVisual.h"

#include "engine/core/Format.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/skins/SkinConfig.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagPopupItemEffectVisual);

void SwagPopupItemEffectVisual::Show(const SwagBoxItemConfig* item) {
    if (item && !item->effects.empty()) {
        SetVisible(true);
        Setup(item->effects.front());
    } else if (item && item->itemType == SwagItemType::Skin)
        ShowCaption(item->skin ? item->skin->displayName : item->displayName);
    else
        SetVisible(false);
}

void SwagPopupItemEffectVisual::Setup(const LevelEffect& effect) {
    if (_nameText) _nameText->SetText(effect.GetEffectName());
    if (_valueText)
        _valueText->SetText(_nameText ? FormatValue(effect) : effect.GetEffectName() + " " + FormatValue(effect));
}

void SwagPopupItemEffectVisual::ShowCaption(std::string caption) {
    // The caption needs one label, preferably the name; the value label is then hidden, so an
    // earlier item's bonus doesn't stay beside it.
    const Ref<Text>& target = _nameText ? _nameText : _valueText;
    if (!target) return;
    target->GetNode().SetActive(true);
    target->SetText(std::move(caption));
    if (_valueText && _valueText != target) _valueText->GetNode().SetActive(false);
}

void SwagPopupItemEffectVisual::SetVisible(bool visible) const {
    for (const Ref<Text>& label : {_nameText, _valueText})
        if (label) label->GetNode().SetActive(visible);
}

std::string SwagPopupItemEffectVisual::FormatValue(const LevelEffect& effect) {
    // A percent effect of 12.5 reads +12.5%. A negative value brings its own minus sign, and zero
    // gets a plus.
    return Format("<color={0}>{1}{2:0.##}{3}</color>", ValueColorHex, effect.value >= 0 ? "+" : "", effect.value,
                  effect.valueType == EffectValueType::Percent ? "%" : "");
}

} // namespace Vostrelin
