#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The first city's starter coins and first hints.
// TODO(tutorial): the onboarding.
class FirstMapOnboardingController {
public:
    void TryGrantStarterCoins() {}
};

} // namespace Vostrelin
