/*
 * Start-up steps that the pipeline awaits one by one: two initialise services through the registry
 * and then move the loading bar, and one prepares rendering and the font. The bar moves only after
 * the awaited initialisation has succeeded, so a failure leaves it where it was.
 */
#pragma once

#include "engine/ui/text/Fonts.h"
#include "game/boot/pipeline/ServiceRegistry.h"
#include "game/boot/preloader/PreloaderService.h"
#include "game/common/IBootStep.h"

namespace Vostrelin {

/// Initialises the services that implement `TMarker`.
template <class TMarker>
class ServicesInitializationStep : public IBootStep {
public:
    ServicesInitializationStep(Lazy<ServiceRegistry> serviceRegistry, Lazy<PreloaderService> preloaderService)
        : _serviceRegistry(serviceRegistry), _preloaderService(preloaderService) {}

    Task<> Execute(CancellationToken ct) override {
        co_await _serviceRegistry->template InitializeServices<TMarker>(ct);
        // Announces the same step whatever the marker is. A second instantiation does no harm to
        // the bar, because the preloader keeps the highest step and the view ignores a target that
        // it already has.
        _preloaderService->ProceedToStep(AppLaunch::EssentialServicesReady);
    }

private:
    Lazy<ServiceRegistry> _serviceRegistry;
    Lazy<PreloaderService> _preloaderService;
};

/// Warms the interface's font, in a game that draws.
class ConfigureEnvironmentStep : public IBootStep {
public:
    static constexpr const char* UiFontResourcePath = Fonts::MainFile;

    Task<> Execute(CancellationToken ct) override;
};

/// Initialises every service that no earlier stage took.
class RemainingServicesStep : public IBootStep {
public:
    RemainingServicesStep(Lazy<ServiceRegistry> serviceRegistry, Lazy<PreloaderService> preloaderService)
        : _serviceRegistry(serviceRegistry), _preloaderService(preloaderService) {}

    Task<> Execute(CancellationToken ct) override;

private:
    Lazy<ServiceRegistry> _serviceRegistry;
    Lazy<PreloaderService> _preloaderService;
};

} // namespace Vostrelin
