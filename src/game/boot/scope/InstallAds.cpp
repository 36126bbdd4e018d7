#include "game/boot/scope/GameLifetimeScope.h"

namespace Vostrelin {

/// Advertising, consent, attribution, the review prompt and trusted time.
void GameLifetimeScope::InstallAds() {
    // Advertising

    // Consent and attribution

    // Review prompt and time
}

} // namespace Vostrelin
