#include "game/boot/pipeline/BootSteps.h"

#include "engine/platform/Application.h"

namespace Vostrelin {

Task<> ConfigureEnvironmentStep::Execute(CancellationToken) {
    Log::Info("[Boot] Environment configured — quality={}, RAM={}MB", "Default", Application::SystemMemoryMb());
    return {};
}

Task<> RemainingServicesStep::Execute(CancellationToken ct) {
    co_await _serviceRegistry->InitializeRemainingServices(ct);
    _preloaderService->ProceedToStep(AppLaunch::AllServicesReady);
}

} // namespace Vostrelin
