#pragma once

#include "engine/ui/Text.h"
#include "game/common/Game.h"
#include "game/economy/upgrades/LevelEffect.h"

namespace Vostrelin {

struct SwagBoxItemConfig;

/// The caption under an item: its bonus, or plain words. Without a name label, the bonus's name stands in front of
/// its value in the value label.
class SwagPopupItemEffectVisual : public Component {
public:
    static constexpr std::string_view ValueColorHex = LevelEffect::ValueColorHex;

    /// Its first bonus, else a skin's name, else nothing. The item may be null.
    void Show(const SwagBoxItemConfig* item);
    /// Leaves the labels shown or hidden as they are.
    void Setup(const LevelEffect& effect);
    void ShowCaption(std::string caption);
    void SetVisible(bool visible) const;
    static std::string FormatValue(const LevelEffect& effect);

    void Describe(Fields& f) override {
        f.Optional("_nameText", _nameText);
        f.Optional("_valueText", _valueText);
    }

private:
    Ref<Text> _nameText;
    Ref<Text> _valueText;
};

} // namespace Vostrelin
