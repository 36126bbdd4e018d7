#include "game/analytics/AnalyticsService.h"
#include "game/economy/EconomyService.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/progress/LevelJump.h"
#include "game/saving/RazUvorOziz.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

class PlayState;
class LaunchState;
class CompleteLevelState;

class LobbyState;

namespace {

/// Neither a load nor a state change may hold a developer's jump for ever.
constexpr int MaxWaitFrames = 600;

} // namespace

Task<> LevelController::JumpToCityCheatAsync(int levelId, GameStateMachine* stateMachine, CancellationToken ct) {
    const int cities = _database.LevelCount();
    if (cities < 1 || levelId < 0) {
        Log::Warning("[Cheat] JumpToCity: invalid id {} (cities: {})", levelId, cities);
        co_return;
    }
    SaveActiveCity();
    RazUvorOziz& data = GameData();
    LevelJump::ApplyCheat(data, levelId, cities, _database.ChapterRewardKey(levelId),
                          EconomyService::GetBaselineIncomeBaseForLevel(levelId));
    Save();
    // The city stays loaded, and the state that is left still finds its slingshot, until the lobby builds the jump's.
    _reloadCurrentCity = true;
    // A developer jumps to a city to fly it: its intro, there for a player's first visit, would hold the lobby for
    // seconds at every jump. "Reset Level Intro Flag" brings it back for the next entry.
    _jumpSkipsIntro = true;
    if (stateMachine) {
        for (int frame = 0; stateMachine->IsTransitioning() && frame < MaxWaitFrames; ++frame)
            co_await NextFrame(ct);
        co_await stateMachine->ChangeStateAsync<LobbyState>();
    } else {
        co_await LoadLevel();
    }
    OnLevelChanged.Raise(CurrentLevelIndex());
    _analytics.SetCurrentLevel(CurrentLevelIndex());
    Log::Info("[Cheat] Jumped to level id {} (city {}, economy {})", levelId, GameData().currentLevel,
              GameData().economyLevelIndex);
}

Task<> LevelController::SkipLevelCheatAsync(GameStateMachine* stateMachine, CancellationToken ct) {
    if (!stateMachine) {
        Log::Warning("[Cheat] SkipLevelCheatAsync: stateMachine is null");
        co_return;
    }
    for (int frame = 0; (_isLoadingLevel || !CurrentLevel()) && frame < MaxWaitFrames; ++frame)
        co_await NextFrame(ct);
    if (_isLoadingLevel || !CurrentLevel()) {
        Log::Warning("[Cheat] SkipLevelCheatAsync: level never became ready, aborting.");
        co_return;
    }
    if (_isCurrentLevelFinished) co_return;
    for (int frame = 0; stateMachine->IsTransitioning() && frame < MaxWaitFrames; ++frame)
        co_await NextFrame(ct);
    if (stateMachine->IsIn<PlayState>() || stateMachine->IsIn<LaunchState>())
        if (const Ref<PigController> pig = CurrentPig()) pig->ForceFinishForCheat();
    if (!stateMachine->IsIn<CompleteLevelState>()) CompleteLevelForce(1, false, false);
}

} // namespace Vostrelin
