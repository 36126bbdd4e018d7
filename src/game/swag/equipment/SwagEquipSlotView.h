#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/Game.h"
#include "game/economy/rewards/SwagTypes.h"

namespace Vostrelin {

class SwagPopupItemEffectVisual;
struct PropConfig;
struct SwagBoxItemConfig;

/// One slot of the wardrobe's top row.
class SwagEquipSlotView : public Component {
public:
    /// As authored, which is the pig's.
    EquipSlot Slot() const { return _slot; }
    /// Names the slot as the selected character has it.
    void ShowSlot(EquipSlot slot);
    /// The worn item, or an empty slot for null.
    void Setup(const SwagBoxItemConfig* item, Color rarityColor);
    /// A prop shown in the slot while no item is worn there.
    void Setup(const PropConfig& prop, Color glowColor);

    /// A tap, with the slot as authored.
    Event<EquipSlot> Clicked;

    void Describe(Fields& f) override;

private:
    void Start() override;
    void Show(const Sprite& icon, float iconScale, bool filled, Color glowColor);
    void CaptureIconScale();

    EquipSlot _slot{};
    Ref<Text> _titleText;
    Ref<Image> _background;
    Ref<Image> _icon;
    Ref<SwagPopupItemEffectVisual> _effectVisual;
    Ref<Node> _emptyObject;
    Vector3 _iconBaseScale = VectorOne;
    bool _iconScaleCaptured = false;
};

} // namespace Vostrelin
