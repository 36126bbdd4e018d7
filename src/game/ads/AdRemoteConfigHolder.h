#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The remote advertising settings.
// TODO(ads): the settings; until then there are no breaks.
class AdRemoteConfigHolder {
public:
    bool IsFsBeforeFailScreenEnabled() const { return false; }
    bool IsCoffeeBreakEnabled() const { return false; }
    bool NoAdsPlayOffline() const { return false; }
};

} // namespace Vostrelin
