#include "game/swag/popups/SwagPopupItemEffectVisual.h"

#include "engine/core/Format.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/skins/SkinConfig.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagPopupItemEffectVisual);

void SwagPopupItemEffectVisual::Show(const SwagBoxItemConfig* item) {
    if (item && !item->effects.empty())
        Setup(item->effects.front());
    else if (item && item->itemType == SwagItemType::Skin)
        ShowCaption(item->skin ? item->skin->displayName : item->displayName);
    else
        SetVisible(false);
}

void SwagPopupItemEffectVisual::Setup(const LevelEffect& effect) {
    ShowCaption(effect.GetEffectName() + " " + FormatValue(effect));
}

void SwagPopupItemEffectVisual::ShowCaption(std::string caption) {
    SetVisible(true);
    _valueText->SetText(std::move(caption));
}

std::string SwagPopupItemEffectVisual::FormatValue(const LevelEffect& effect) {
    return Format("<color={0}>{1}{2:0.##}{3}</color>", LevelEffect::ValueColorHex, effect.value >= 0 ? "+" : "",
                  effect.value, effect.valueType == EffectValueType::Percent ? "%" : "");
}

} // namespace Vostrelin
