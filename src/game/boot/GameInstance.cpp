#include "game/boot/GameInstance.h"

#include "engine/net/Network.h"
#include "engine/platform/Application.h"
#include "engine/platform/Preferences.h"
#include "game/boot/splash/BootLoader.h"
#include "game/race/bots/AiRaceBotPilot.h"
#include "game/race/bots/RaceBotPerf.h"
#include "game/race/bots/RaceDevState.h"

namespace Vostrelin {

GameInstance::GameInstance(RuntimeOptions options, std::string serverUrl) : _runtime(std::move(options)) {
    try {
        Preferences::Open();
    } catch (const std::system_error& error) {
        // The store names its file; a player who must free some space needs the folder, and what to do.
        if (!Application::IsFullDisk(error.code())) throw;
        throw std::runtime_error(Application::FullDiskText(_runtime.Options().dataDir));
    }
    // The race tools keep their overrides and budgets in statics, which a new game starts afresh.
    RaceDevState::Reset();
    AiRaceBotPilot::ResetBudget();
    RaceBotPerf::Reset();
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
