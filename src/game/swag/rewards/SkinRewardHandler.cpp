#include "game/swag/rewards/SkinRewardHandler.h"

#include "engine/platform/Preferences.h"
#include "game/common/GameEvents.h"
#include "game/config/BundlesConfig.h"
#include "game/swag/PropsService.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {

Task<> SkinRewardHandler::HandleInternal(SkinReward reward, std::string source, CancellationToken) {
    if (!_skins.FindSkin(reward.SkinId)) {
        Log::Warning("[SkinReward] Unknown or disabled skin '{}' from '{}' - skipped.", reward.SkinId, source);
        co_return;
    }
    _skins.ForceUnlock(reward.SkinId);
    _skins.Select(reward.SkinId);
    if (const BundleEntry* bundle = BundlesConfig::Current().GetBundleForSkin(reward.SkinId))
        for (const std::string& propId : bundle->PropIds)
            _props->UnlockProp(propId);
    // Inside a batch the celebration waits for the batch to land: a grant that the disk refused is not celebrated.
    const auto undone = std::make_shared<bool>(false);
    if (Preferences::Batch::IsOpen()) {
        Preferences::Batch::OnUndone([undone] { *undone = true; });
        co_await Yield();
    }
    if (!*undone) _events.RequestPurchaseCelebration();
}

} // namespace Vostrelin
