/*
 * Takes the agents through initialisation and their check in the order of the list, each one
 * finishing before the next starts. Later questions about tracking go to the agent of the matching
 * type.
 */
#include "game/device/consent/ConsentService.h"

#include "engine/core/Format.h"
#include "game/common/SnoutlyLogger.h"
#include "game/device/consent/AttAgent.h"
#include "game/device/consent/GDPRAgent.h"

namespace Vostrelin {

Task<> ConsentService::Initialize(CancellationToken) {
    SnoutlyLogger::Log("Check consent started.");
    for (IConsentAgent* agent : _consentAgents) {
        SnoutlyLogger::Log(fmt::format("Start: {}", agent->Name()));
        co_await agent->InitializeAsync();
        SnoutlyLogger::Log(fmt::format("Initialized: {}", agent->Name()));
        // The answer is only logged: a refusal does not stop the agents after it.
        const bool granted = co_await agent->CheckConsentAsync();
        SnoutlyLogger::Log(Format("Consent {0} granted: {1}.", agent->Name(), granted));
    }
    // Reached only when no agent has thrown, so readiness means that all checks ran, not that all
    // were granted.
    _isReady = true;
}

bool ConsentService::IsTrackingAllowed() const {
    const auto* agent = GetConsentAgent<GDPRAgent>();
    return !agent || agent->IsGDPRTrackingAllowed();
}

Task<bool> ConsentService::CheckTrackingPermissionAsync(bool fallback) const {
    // Runs the agent's check anew rather than reusing the answer from boot.
    auto* agent = GetConsentAgent<AttAgent>();
    return agent ? agent->CheckConsentAsync() : TaskFromResult(fallback);
}

} // namespace Vostrelin
