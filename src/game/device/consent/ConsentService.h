#pragma once

#include "game/common/IService.h"
#include "game/device/consent/IConsentAgent.h"

namespace Vostrelin {

/// Runs the consent agents, one after another. Whatever tracks the player waits for it.
class ConsentService final : public IService {
public:
    explicit ConsentService(std::vector<IConsentAgent*> consentAgents) : _consentAgents(std::move(consentAgents)) {}

    Task<> Initialize(CancellationToken ct) override;

    bool IsConsentAgentsReady() const { return _isReady; }
    /// The GDPR agent's answer; true without one.
    bool IsTrackingAllowed() const;
    /// The system's permission; `fallback` without an agent for it.
    Task<bool> CheckTrackingPermissionAsync(bool fallback) const;

    template <class T>
    T* GetConsentAgent() const {
        for (IConsentAgent* agent : _consentAgents)
            if (auto* match = dynamic_cast<T*>(agent)) return match;
        return nullptr;
    }

private:
    std::vector<IConsentAgent*> _consentAgents;
    bool _isReady = false;
};

} // namespace Vostrelin
