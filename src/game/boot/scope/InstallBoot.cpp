/*
 * Registers the boot pipeline with its steps and entry point, and the picture quality services.
 * The four steps all answer to IBootStep, and their lines stand in run order, so moving one moves
 * its stage.
 */
#include "game/backend/cloud/CloudSaveSyncStep.h"
#include "game/boot/pipeline/BootPipeline.h"
#include "game/boot/pipeline/BootSteps.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/common/BootGate.h"
#include "game/device/quality/QualityService.h"
#include "game/device/quality/QualityTunerService.h"

namespace Vostrelin {

/// The boot pipeline: its stages, in the order they run, and what starts it.
void GameLifetimeScope::ConfigureBootPipeline() {
    Singleton<ServiceRegistry>();
    Singleton<ServicesInitializationStep<IEssentialService>>().As<IBootStep>();
    Singleton<ConfigureEnvironmentStep>().As<IBootStep>();
    Singleton<CloudSaveSyncStep>().As<IBootStep>();
    // Stands last among the steps, so that the essential services, the environment and the cloud
    // save sync come before it.
    Singleton<RemainingServicesStep>().As<IBootStep>();
    Singleton<BootPipeline>();
    Singleton<BootGate>();
    Singleton<BootEntryPoint>();
}

/// Picture quality.
void GameLifetimeScope::ConfigurePerformance() {
    Config<QualityServiceSettings>("config/quality");
    Service<QualityTunerService>();
    Service<QualityService>();
}

} // namespace Vostrelin
