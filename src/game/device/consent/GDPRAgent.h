#pragma once

#include "game/device/consent/IConsentAgent.h"

namespace Vostrelin {

/// The consent that the ad SDK holds for players in GDPR regions.
// TODO(consent): ask the ad SDK.
class GDPRAgent final : public IConsentAgent {
public:
    std::string_view Name() const override { return "GDPRAgent"; }
    Task<bool> CheckConsentAsync() override { return TaskFromResult(true); }
    bool IsGDPRTrackingAllowed() const { return true; }
};

} // namespace Vostrelin
