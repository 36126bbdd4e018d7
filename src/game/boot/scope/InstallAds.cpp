#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/FsAttemptGate.h"
#include "game/ads/IAdService.h"
#include "game/ads/RvCardsRewardCalculator.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/device/time/GoogleTimeProvider.h"
#include "game/device/time/NtpTimeProvider.h"
#include "game/device/time/TimeService.h"

namespace Vostrelin {

/// Advertising, consent, attribution, the review prompt and trusted time.
void GameLifetimeScope::InstallAds() {
    // Advertising
    Singleton<RvCardsRewardCalculator>();
    Singleton<AdRemoteConfigHolder>();
    Singleton<IAdService>();
    Singleton<FsAttemptGate>();

    // Consent and attribution

    // Review prompt and time
    Config<TimeSourcesConfig>("config/time_sources");
    Singleton<NtpTimeProvider>();
    Singleton<GoogleTimeProvider>();
    Service<TimeService>();
}

} // namespace Vostrelin
