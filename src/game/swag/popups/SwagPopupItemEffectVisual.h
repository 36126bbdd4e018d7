#pragma once

#include "engine/ui/Text.h"
#include "game/common/Game.h"

namespace Vostrelin {

struct LevelEffect;
struct SwagBoxItemConfig;

/// The caption under an item: its bonus, or plain words.
class SwagPopupItemEffectVisual : public Component {
public:
    /// Its first bonus, else a skin's name, else nothing. The item may be null.
    void Show(const SwagBoxItemConfig* item);
    void Setup(const LevelEffect& effect);
    void ShowCaption(std::string caption);
    void SetVisible(bool visible) { _valueText->GetNode().SetActive(visible); }
    static std::string FormatValue(const LevelEffect& effect);

    void Describe(Fields& f) override { f("_valueText", _valueText); }

private:
    Ref<Text> _valueText;
};

} // namespace Vostrelin
