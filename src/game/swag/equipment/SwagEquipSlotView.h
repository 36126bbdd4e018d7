#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Game.h"
#include "game/economy/rewards/SwagTypes.h"

namespace Vostrelin {

/// One slot of the wardrobe's top row.
class SwagEquipSlotView : public Component {
public:
    struct Worn {
        Sprite icon;
        float iconScale;
        Color glowColor;
        std::string caption;
    };

    /// As authored, which is the pig's.
    EquipSlot Slot() const { return _slot; }
    void Show(EquipSlot slot, const std::optional<Worn>& worn);

    void Describe(Fields& f) override;

private:
    EquipSlot _slot{};
    Ref<Text> _titleText;
    Ref<Image> _background;
    Ref<Image> _icon;
    Ref<Text> _caption;
};

} // namespace Vostrelin
