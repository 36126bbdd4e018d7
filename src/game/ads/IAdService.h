#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Rewarded videos, interstitials and the banner.
// TODO(ads): advertising; until then nothing is shown.
class IAdService {
public:
    bool CanShowRv() const { return false; }
    Task<bool> ShowInterstitialAsync(std::string /*placement*/) { return TaskFromResult(false); }
};

} // namespace Vostrelin
