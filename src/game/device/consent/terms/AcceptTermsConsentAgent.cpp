/*
 * Asks the player to accept the terms unless remote config turns this off or an earlier acceptance
 * is saved. The boot waits here until the popup has closed, and each path then reports consent.
 */
#include "game/device/consent/terms/AcceptTermsConsentAgent.h"

#include "engine/platform/Preferences.h"
#include "game/common/SnoutlyLogger.h"
#include "game/config/IRemoteConfigProvider.h"
#include "game/config/RemoteConfigKeys.h"
#include "game/device/consent/terms/AcceptTermsPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

Task<bool> AcceptTermsConsentAgent::CheckConsentAsync() {
    // When the provider yields no document, the record's own defaults decide whether to ask.
    _config = _remoteConfig.TryGetRemoteConfig<TermsConsentConfig>(RemoteConfigKeys::TermsConsent)
                  .value_or(TermsConsentConfig{});
    if (!_config.IsEnabled) {
        SnoutlyLogger::Log("Terms consent disabled via remote config.");
    } else if (Preferences::GetInt(TermsAcceptedPrefsKey) == 1) {
        SnoutlyLogger::Log("Terms already accepted.");
    } else {
        // Fetched only when the popup is needed, and before it is scheduled, so the links are in
        // place when it opens.
        _links = _remoteConfig.TryGetRemoteConfig<ProjectLinksConfig>(RemoteConfigKeys::ProjectLinks)
                     .value_or(ProjectLinksConfig{});
        SnoutlyLogger::Log("Showing accept terms popup.");
        // The boot waits for the answer, so behind the loading screen the popup would never get one.
        co_await _popupService.ShowScheduled<AcceptTermsPopupController>(PopupShowData().OnPreloaderCanvas()).Closed();
        // A popup that closed without having been shown saves nothing, so the next check asks
        // again.
        if (_wasShown) {
            Preferences::SetInt(TermsAcceptedPrefsKey, 1);
            SnoutlyLogger::Log("Terms accepted.");
        }
    }
    co_return true;
}

} // namespace Vostrelin
