/*
 * Runs the installers in a fixed order, then starts the container.
 */
#include "game/boot/scope/GameLifetimeScope.h"

#include "engine/core/MessageBus.h"

namespace Vostrelin {

void GameLifetimeScope::Build() {
    Singleton<MessageBus>();
    InstallScene();
    InstallProgress();
    InstallPresentation();
    InstallCollections();
    InstallBackend();
    InstallStates();
    InstallAds();
    ConfigureBootPipeline();
    ConfigurePerformance();
    InstallFeatures();
    // Set up before Start, so that the scene's components receive their dependencies once the
    // container is built.
    _container.OnBuilt([&scene = _mainScene](Container& container) { container.Inject(scene); });
    _container.Start();
}

} // namespace Vostrelin
