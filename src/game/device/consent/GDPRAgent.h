#pragma once

#include "game/device/consent/IConsentAgent.h"

namespace Sdk {
class IAdSdk;
struct AdSdkConfiguration;
} // namespace Sdk

namespace Vostrelin {

/// The consent that the ad SDK holds for players in GDPR regions.
class GDPRAgent final : public IConsentAgent {
public:
    explicit GDPRAgent(Sdk::IAdSdk& adSdk) : _adSdk(adSdk) {}

    std::string_view Name() const override { return "GDPRAgent"; }
    /// The SDK's flag, whatever the region. Waits a limited time for the SDK to start.
    Task<bool> CheckConsentAsync() override;
    bool IsGDPRTrackingAllowed() const;
    /// The SDK placed the player in a GDPR region.
    bool IsGdprUser() const { return _isGdprUser; }
    static bool IsGdprGeography(const Sdk::AdSdkConfiguration& configuration);

private:
    Sdk::IAdSdk& _adSdk;
    bool _isGdprUser = false;
};

} // namespace Vostrelin
