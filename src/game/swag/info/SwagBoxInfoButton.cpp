/*
 * Turns the drop slots of a box type into rows of chances, and hands them to the bubble when its
 * button or one of the extra buttons is clicked. Bind has to come first, since it builds the rows
 * and stores the config without which Open does nothing.
 */
#include "game/swag/info/SwagBoxInfoButton.h"

#include "engine/animation/Tweens.h"
#include "game/swag/SwagBoxService.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagBoxInfoButton);

namespace {

SwagBoxInfoBubble::Rows RowsOf(SwagBoxType boxType, const SwagBoxService& service) {
    SwagBoxInfoBubble::Rows rows;
    for (const SwagDropSlot& slot : service.Configuration().GetDropSlots(boxType)) {
        std::vector<SwagBoxChance>& row = rows.emplace_back();
        for (const auto& [rarity, percent] : SwagBoxRemoteConfig::GetChances(slot))
            row.push_back({rarity, percent});
        // Examples go only to a slot that can give nothing but a Legendary.
        if (row.size() == 1 && row[0].rarity == SwagRarity::Legendary)
            row[0].examples = service.BoxSkins(SwagRarity::Legendary);
    }
    const SwagItems& modifiers = service.Catalogue().SigmaModifiers();
    // What the chance of a set leaves over, in percent: 0.75 gives 25, while 1 or more gives 0 and
    // so no extra row.
    const float modifierPercent = (1 - Clamp01(service.Configuration().SigmaSetChance)) * 100;
    if (boxType == SwagBoxType::Sigma && !modifiers.empty() && modifierPercent > 0)
        rows.push_back({{SwagRarity::Modifier, modifierPercent, modifiers}});
    return rows;
}

} // namespace

void SwagBoxInfoButton::Describe(Fields& f) {
    f("_button", _button);
    f("_bubbleAnchor", _bubbleAnchor);
    f.Optional("_bubble", _bubble);
    f("_alsoOpenedBy", _alsoOpenedBy);
}

void SwagBoxInfoButton::OnCreate() {
    _button->clicked.Subscribe(this, &SwagBoxInfoButton::Open);
    for (const Ref<Button>& other : _alsoOpenedBy)
        other->clicked.Subscribe(this, &SwagBoxInfoButton::Open);
}

void SwagBoxInfoButton::OnDisable() {
    if (_bubble) _bubble->Hide();
}

void SwagBoxInfoButton::Bind(std::optional<SwagBoxType> boxType, const SwagBoxService& service,
                             Ref<SwagBoxInfoBubble> bubble) {
    if (bubble) _bubble = bubble;
    // Only the address is kept, so the catalogue must outlive its use here.
    _config = &service.Catalogue();
    _rows = boxType ? RowsOf(*boxType, service) : SwagBoxInfoBubble::Rows();
    GetNode().SetActive(_bubble && !_rows.empty());
}

void SwagBoxInfoButton::Open() {
    // The extra buttons may still be clicked while this component is inactive.
    if (!IsActiveAndEnabled() || !_config || !_bubble) return;
    _bubble->Open(_bubbleAnchor->Position(), _rows, *_config);
    // Finishing the earlier punch first keeps quick taps from piling one scale on another.
    Tweens::Complete(GetNode());
    Tweens::PunchScale(GetNode(), Vector3(0.2f), 0.3f, 6).SetUnscaled().SetLink(*this);
}

} // namespace Vostrelin
