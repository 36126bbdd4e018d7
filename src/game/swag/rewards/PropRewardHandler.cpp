/*
 * Grants a prop: it looks the id up, unlocks the prop and shows its preview, while an unknown id
 * is only logged.
 */
#include "game/swag/rewards/PropRewardHandler.h"

#include "game/economy/rewards/RewardPreview.h"
#include "game/swag/PropsService.h"

namespace Vostrelin {

Task<> PropRewardHandler::HandleInternal(PropReward reward, std::string source, CancellationToken ct) {
    const PropConfig* prop = _props->GetPropConfig(reward.PropId);
    if (!prop) {
        Log::Warning("[PropReward] Unknown prop '{}' from '{}' - skipped.", reward.PropId, source);
        co_return;
    }
    // Unlocking comes before the preview, so a cancelled popup doesn't cost the player the prop.
    _props->UnlockProp(prop->Prop);
    co_await RewardPreview::ShowAsync(_popups, prop->Icon, prop->Name, ct);
}

} // namespace Vostrelin
