#pragma once

#include "game/device/consent/IConsentAgent.h"

namespace Vostrelin {

/// The system's permission to track, which this platform does not ask for.
class AttAgent final : public IConsentAgent {
public:
    std::string_view Name() const override { return "AttAgent"; }

    Task<bool> CheckConsentAsync() override {
        Log::Info("[AttAgent] Checking ATT consent...");
        Log::Info("[AttAgent] Non-iOS platform, consent granted by default.");
        return TaskFromResult(true);
    }
};

} // namespace Vostrelin
