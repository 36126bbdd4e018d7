#include "game/boot/GameInstance.h"

#include "engine/net/Network.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "game/boot/splash/BootLoader.h"

namespace Vostrelin {

GameInstance::GameInstance(RuntimeOptions options, std::string serverUrl) : _runtime(std::move(options)) {
    Preferences::Open();
    Network::SetServerUrl(std::move(serverUrl));
    _services.Singleton<BootTimeline>();
    _services.Instantiate(Template("scenes/BootScene"));
}

GameInstance::~GameInstance() {
    _runtime.MakeCurrent();
}

void GameInstance::AnnounceQuit() {
    constexpr double QuitBudgetSeconds = 3;
    _runtime.MakeCurrent();
    Application::Current().SetPaused(true);
    Application::Current().OnQuitting.Raise();
    _runtime.RunUntil([] { return Application::Current().MayQuitNow(); }, QuitBudgetSeconds);
}

} // namespace Vostrelin
