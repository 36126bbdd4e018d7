#pragma once

#include "game/ads/RVPlacement.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Rewarded videos, interstitials and the banner.
// TODO(ads): advertising; until then nothing is shown.
class IAdService {
public:
    bool HasSkipits() const { return false; }
    Task<bool> ShowRvAsync(RVPlacement) { return TaskFromResult(false); }
    bool CanShowRv() const { return false; }
    Task<bool> ShowInterstitialAsync(std::string /*placement*/) { return TaskFromResult(false); }
};

} // namespace Vostrelin
