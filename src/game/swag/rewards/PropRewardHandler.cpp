#include "game/swag/rewards/PropRewardHandler.h"

#include "engine/ui/Sprite.h"
#include "game/swag/PropsService.h"
#include "game/ui/popups/ItemPreviewPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

Task<> PropRewardHandler::HandleInternal(PropReward reward, std::string source, CancellationToken ct) {
    const PropConfig* prop = _props->GetPropConfig(reward.PropId);
    if (!prop) {
        Log::Warning("[PropReward] Unknown prop '{}' from '{}' - skipped.", reward.PropId, source);
        co_return;
    }
    _props->UnlockProp(reward.PropId);
    if (!prop->Icon) co_return;
    const auto [handle, preview] = _popups.PrepareModal<ItemPreviewPopupController>();
    preview->Setup(prop->Icon, prop->Name);
    co_await _popups.OpenPreparedModal(preview);
    co_await handle.Closed().WithCancellation(ct);
}

} // namespace Vostrelin
