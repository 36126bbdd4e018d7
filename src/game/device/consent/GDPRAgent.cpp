/*
 * Waits for the ad SDK, notes whether it places the player in a GDPR region, and reports its
 * consent flag. The region is remembered from the check, while the consent is asked of the SDK
 * anew each time.
 */
#include "game/device/consent/GDPRAgent.h"

#include "sdk/ads/IAdSdk.h"

namespace Vostrelin {

Task<bool> GDPRAgent::CheckConsentAsync() {
    constexpr double TimeoutSeconds = 30;
    Log::Info("[GDPRAgent] Waiting for the ad SDK's initialisation...");
    bool initialized = co_await WaitUntilOrTimeout([this] { return _adSdk.IsInitialized(); }, TimeoutSeconds);
    if (!initialized) {
        Log::Warning("[GDPRAgent] Waiting for the ad SDK's initialisation timed out; checking it once more.");
        // The SDK may have finished just as the wait ran out, so one last look avoids losing its
        // region.
        initialized = _adSdk.IsInitialized();
        if (!initialized)
            Log::Warning("[GDPRAgent] The ad SDK is still not initialised. Proceeding without consent data.");
    }
    // The configuration is read only once the SDK has started; until then _isGdprUser keeps its
    // initial false.
    if (initialized) _isGdprUser = IsGdprGeography(_adSdk.Configuration());

    const bool consent = _adSdk.HasUserConsent();
    Log::Info("[GDPRAgent] HasUserConsent: {}, IsGdprUser: {}", consent ? "True" : "False",
              _isGdprUser ? "True" : "False");
    co_return consent;
}

bool GDPRAgent::IsGdprGeography(const Sdk::AdSdkConfiguration& configuration) {
    return configuration.geography == Sdk::ConsentGeography::Gdpr;
}

bool GDPRAgent::IsGDPRTrackingAllowed() const {
    // Outside GDPR regions the flag is not consulted; inside, a change of consent shows at the
    // next call.
    return !_isGdprUser || _adSdk.HasUserConsent();
}

} // namespace Vostrelin
