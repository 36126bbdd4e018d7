/*
 * Brings the game from the boot scene into the main one: it keeps the splash alive, waits two
 * frames, loads the main scene under raised loading priority and builds the service scope on the
 * loaded node. Both failure returns and the successful path put the loading priority back. Success
 * also records the time and starts the splash's fallback wait.
 */
#include "game/boot/splash/BootLoader.h"

#include "engine/content/Content.h"
#include "engine/platform/Application.h"
#include "engine/scene/Scene.h"
#include "game/boot/scope/GameLifetimeScope.h"
#include "game/boot/splash/BootSplash.h"
#include "game/boot/splash/LaunchLoadingBoost.h"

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
    _timeline->MarkBootScene();
    if (_splash)
        _splash->KeepAcrossSceneLoad();
    else
        Log::Warning("[BootLoader] No splash assigned — the screen stays black until MainScene shows its preloader.");
    LoadMainSceneAsync().Forget();
}

Task<> BootLoader::LoadMainSceneAsync() {
    co_await DelayFrames(SplashFramesBeforeLoad);
    LaunchLoadingBoost::Apply();
    const std::string path = "scenes/" + _mainSceneName;
    if (!Content::Exists(path)) {
        LaunchLoadingBoost::Restore();
        Log::Error("[BootLoader] '{}' could not be loaded — is it in the build's scene list?", _mainSceneName);
        co_return;
    }
    // Settled hands back a failed load as an Outcome, so the boost can be undone before the
    // failure is reported.
    const Outcome<Ref<Node>> scene = co_await Scene::Current().LoadAsync(path).Settled();
    if (scene.Failed()) {
        LaunchLoadingBoost::Restore();
        // Broken content, as a rule: its message names the file and the field.
        const std::string cause = ExceptionMessage(scene.Error());
        Log::Error("[BootLoader] The scene '{}' could not be loaded: {}", _mainSceneName, cause);
        Application::Current().Fail(cause);
        co_return;
    }
    // Built before the boost is restored, so creating the services still runs at the raised
    // priority.
    GameLifetimeScope(*Services(), *scene.Value()).Build();
    LaunchLoadingBoost::Restore();
    _timeline->MarkMainSceneLoaded();
    if (_splash) _splash->FallbackAsync().Forget();
}

} // namespace Vostrelin
