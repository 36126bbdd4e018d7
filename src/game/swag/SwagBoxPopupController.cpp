/*
 * Turns the drops of a box into the rewards that the popup's view shows. `Setup` stores either a
 * finished roll or an empty one that only names the box type, and `OnShow` opens the box in the
 * second case. Drops that came from one set are then joined into a single reward.
 */
#include "game/swag/SwagBoxPopupController.h"

#include "game/swag/popups/SwagBoxPopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagBoxPopupController);

// `parts` must not be empty. The reward is new if at least one part is, while rubies add up over
// the others: at the built-in prices, a spare Common and a spare Legendary beside a new Rare give
// 1 + 5 = 6.
SwagReward SwagBoxPopupController::SetReward(const SwagSetConfig& set, std::span<const SwagBoxDrop> parts) const {
    const SwagBoxItemConfig* shown = parts.front().Item;
    bool isNew = false;
    int rubies = 0;
    std::vector<std::string> outfit;
    for (const SwagBoxDrop& part : parts) {
        if (part.Item->rarity > shown->rarity) shown = part.Item;
        isNew |= part.IsNew;
        if (!part.IsNew) rubies += _swag->GetSellRubies(part.Item->rarity);
        outfit.push_back(part.Item->id);
    }
    return {shown, isNew, _swag->Catalogue().GetBackgroundColor(shown->rarity), rubies, &set, std::move(outfit)};
}

void SwagBoxPopupController::Setup(const SwagBoxRollResult& rolled, SwagBoxOrigin origin) {
    _rolled = rolled;
    _origin = std::move(origin);
}

Task<> SwagBoxPopupController::OnShow(CancellationToken ct) {
    const SwagBoxType boxType = _rolled.BoxType;
    // A finished roll is kept as it is, since opening again would hand out a second box.
    if (!_rolled.Success()) _rolled = _swag->OpenBox(boxType, _origin);
    if (!_rolled.Success())
        Log::Error("[SwagBoxPopup] {} box gave nothing — check SwagBoxService.CanOpenBox before opening the popup.",
                   EnumName(boxType));
    std::vector<SwagReward> rewards;
    const std::vector<SwagBoxDrop>& drops = _rolled.Drops;
    for (size_t first = 0, end = 0; first < drops.size(); first = end) {
        const SwagBoxDrop& drop = drops[first];
        end = first + 1;
        if (!drop.Set) {
            const SwagRarity rarity = drop.Item->rarity;
            rewards.emplace_back(drop.Item, drop.IsNew, _swag->Catalogue().GetBackgroundColor(rarity),
                                 _swag->GetSellRubies(rarity));
            continue;
        }
        // Only neighbours are joined. For drops of set, set, none, `end` stops at 2, the reward
        // covers drops 0 and 1, and the next round starts at 2.
        while (end < drops.size() && drops[end].Set == drop.Set)
            ++end;
        rewards.push_back(SetReward(*drop.Set, std::span(drops).subspan(first, end - first)));
    }
    GetView<SwagBoxPopupView>().Setup(boxType, std::move(rewards));
    return SwagLitPopupController::OnShow(ct);
}

} // namespace Vostrelin
