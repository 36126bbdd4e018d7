#include "game/swag/SwagBoxPopupController.h"

#include "game/swag/popups/SwagBoxPopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagBoxPopupController);

namespace {

/// Each run of drops from one set becomes a single reward.
std::vector<SwagReward> RewardsOf(const std::vector<SwagBoxDrop>& drops, const SwagBoxService& swag) {
    std::vector<SwagReward> rewards;
    for (const SwagBoxDrop& drop : drops) {
        if (!drop.Set || rewards.empty() || rewards.back().Set != drop.Set)
            rewards.push_back({.Item = drop.Item, .Set = drop.Set});
        SwagReward& reward = rewards.back();
        if (drop.Item->rarity > reward.Item->rarity) reward.Item = drop.Item;
        if (drop.IsNew)
            reward.IsNew = true;
        else
            reward.Rubies += swag.GetSellRubies(drop.Item->rarity);
        reward.Outfit.push_back(drop.Item->id);
    }
    return rewards;
}

} // namespace

void SwagBoxPopupController::Setup(const SwagBoxRollResult& rolled, SwagBoxOrigin origin) {
    _rolled = rolled;
    _origin = std::move(origin);
}

Task<> SwagBoxPopupController::OnShow(CancellationToken ct) {
    const SwagBoxType boxType = _rolled.BoxType;
    if (!_rolled.Success()) _rolled = _swag->OpenBox(boxType, _origin);
    if (!_rolled.Success())
        Log::Error("[SwagBoxPopup] {} box gave nothing — check SwagBoxService.CanOpenBox before opening the popup.",
                   EnumName(boxType));
    GetView<SwagBoxPopupView>().Setup(boxType, RewardsOf(_rolled.Drops, *_swag));
    return SwagLitPopupController::OnShow(ct);
}

} // namespace Vostrelin
