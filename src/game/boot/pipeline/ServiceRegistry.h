#pragma once

#include "game/common/IService.h"

namespace Vostrelin {

class LoadingTimeTracker;

/// Initialises the services stage by stage, in registration order.
class ServiceRegistry {
public:
    ServiceRegistry(std::vector<IService*> services, LoadingTimeTracker& loadingTime);

    /// Initialises the waiting services that implement `TMarker`.
    template <class TMarker>
    Task<> InitializeServices(CancellationToken ct, std::string label = TypeName<TMarker>()) {
        return InitializeStage([](IService* service) { return dynamic_cast<TMarker*>(service) != nullptr; }, ct, label);
    }

    Task<> InitializeRemainingServices(CancellationToken ct, std::string label = "Game");

private:
    Task<> InitializeStage(bool (*belongs)(IService*), CancellationToken ct, std::string label);
    Task<> RunInitialization(std::vector<IService*> services, CancellationToken ct, std::string label);

    std::vector<IService*> _pool;
    LoadingTimeTracker& _loadingTime;
};

} // namespace Vostrelin
