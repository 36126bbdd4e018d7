#pragma once

#include "game/common/IService.h"

namespace Vostrelin {

/// The composition root: registers everything that lives for the run. The order matters: boot stages, entry points
/// and every list that a service receives follow it.
class GameLifetimeScope {
public:
    GameLifetimeScope(Container& container, Node& mainScene) : _container(container), _mainScene(mainScene) {}

    /// Registers, injects the main scene and starts the entry points.
    void Build();

private:
    void InstallScene();
    void InstallProgress();
    void InstallPresentation();
    void InstallCollections();
    void InstallBackend();
    void InstallStates();
    void InstallAds();
    void ConfigureBootPipeline();
    void ConfigurePerformance();
    void InstallFeatures();

    template <class T>
    auto Singleton() {
        return _container.Singleton<T>();
    }

    /// A singleton that the boot pipeline initialises.
    template <class T>
    auto Service() {
        return Singleton<T>().template As<IService>();
    }

    /// A configuration asset, read from the content when it is first needed.
    template <class T>
    auto Config(const char* path) {
        return _container.Singleton<T>([path](Container&) { return Content::Load<T>(path); });
    }

    /// The main scene's one component of that class.
    template <class T>
    auto FromScene() {
        return _container.SceneComponent(*Ref<T>(_mainScene.GetInChildren<T>(Search::IncludeInactive)));
    }

    Container& _container;
    Node& _mainScene;
};

} // namespace Vostrelin
