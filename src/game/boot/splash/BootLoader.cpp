#include "game/boot/splash/BootLoader.h"

#include "engine/scene/Scene.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/boot/splash/BootSplash.h"

namespace Vostrelin {
namespace {

constexpr int SplashFramesBeforeLoad = 2;

} // namespace

REGISTER_COMPONENT(BootLoader);

void BootLoader::Describe(Fields& f) {
    f("_splash", _splash);
    f("_mainSceneName", _mainSceneName);
}

void BootLoader::Construct() {
    _timeline->BootSceneSec = Time::RealtimeSinceStartup();
    LoadMainSceneAsync().Forget();
}

Task<> BootLoader::LoadMainSceneAsync() {
    co_await DelayFrames(SplashFramesBeforeLoad);
    const Outcome<Ref<Node>> scene = co_await Scene::Current().LoadAsync("scenes/" + _mainSceneName).Settled();
    if (scene.Failed()) {
        Log::Error("[BootLoader] '{}' could not be loaded — is it in the build's scene list?", _mainSceneName);
        scene.Rethrow();
    }
    GameLifetimeScope(*Services(), *scene.Value()).Build();
    _timeline->MainSceneLoadedSec = Time::RealtimeSinceStartup();
    _splash->FallbackAsync().Forget();
}

} // namespace Vostrelin
