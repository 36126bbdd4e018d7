#include "engine/platform/Allocator.h"
#include "engine/platform/Memory.h"
#include "engine/render/Rendering.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/TournamentMode.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/MultiplayerMode.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/loading/LevelStage.h"
#include "game/levels/loading/PigOutfitter.h"
#include "game/levels/progress/CityAdvance.h"
#include "game/levels/progress/CityWallets.h"

namespace Vostrelin {

Task<> LevelController::LoadLevel() {
    const bool singlePlayer = !IsSpecialModeActive();
    const int city = SettleCity();
    co_await LoadLevel(city, _tournament->IsActive(), _multiplayer.IsActive());
    if (singlePlayer) co_await MoveOnAfterLoadAsync();
}

/// Applies a waiting pick and repairs what a changed list or configuration has left behind.
int LevelController::SettleCity() {
    ApplyPendingCityChoice();
    RazUvorOziz& data = GameData();
    data.returnToFrontierPending = false;

    if (!IsSpecialModeActive()) {
        _advance->RepairLastCity();
        if (CityEntry::Decide(data, data.currentLevel, CityRevisitEnabled()) == CityEntryAction::ReturnToFrontier) {
            Log::Info("[CitySwitch] CityRevisit is off: leaving city {} for the frontier {}.", data.currentLevel,
                      data.frontierLevel);
            _wallets->SnapshotVisitedCityAtStart(LoadedLevelIndex());
            PrepareCitySwitch(data.frontierLevel);
        }
    }

    if (!_database.HasLevel(data.currentLevel)) {
        // A damaged record: the furthest city reached keeps the player's wallet, where the first would wipe it.
        int furthest = 0;
        for (const LevelProgressEntry& entry : data.levels)
            if (entry.progress.isUnlocked && _database.HasLevel(entry.levelIndex))
                furthest = std::max(furthest, entry.levelIndex);
        Log::Warning("Invalid level index {}, loading level {}, the furthest unlocked", data.currentLevel, furthest);
        data.currentLevel = furthest;
        return furthest;
    }
    if (!IsLevelUnlocked(data.currentLevel))
        Log::Warning("Level {} is locked, loading level 0", data.currentLevel);
    else
        return data.currentLevel;
    return 0;
}

/// A player who had to stay on a completed city leaves it as soon as there is somewhere to go.
Task<> LevelController::MoveOnAfterLoadAsync() {
    if (OnPassedLastCity() && CityEntry::HasCityAfterPassedLast(GameData(), _database.LevelCount())) {
        Log::Info("[LastCity] Cities after the passed city {} arrived: on to city {}.", CurrentLevelIndex(),
                  CurrentLevelIndex() + 1);
        co_await AdvanceAndLoadAsync();
    }
    if (!OnPassedLastCity() || !GameData().IsAdvanceHeld()) co_return;

    if (_advance->HoldsAdvance(_advance->AdvanceTarget(LoadedLevelIndex()))) {
        _advance->ShowPendingHoldMessage();
    } else {
        Log::Info("[OfflineHold] The city after {} can be loaded now: moving on.", CurrentLevelIndex());
        co_await AdvanceAndLoadAsync();
    }
}

Task<> LevelController::AdvanceAndLoadAsync() {
    AdvanceToNextCity();
    return LoadLevel(CurrentLevelIndex(), false, false);
}

Task<> LevelController::LoadLevel(int levelIndex, bool tournament, bool multiplayer) {
    _wallets->PrepareForLoad(levelIndex);
    const int raceMap = multiplayer ? std::clamp(_multiplayer.MapLevelIndex(), 0, _database.LevelCount() - 1) : -1;
    const LevelIdentity level{levelIndex, tournament, multiplayer, raceMap};
    if (level == _loaded && !_reloadCurrentCity) co_return;

    _isLoadingLevel = true;
    _building = level;
    Engine::Allocator::SetLoading(true);
    const std::uint64_t programUses = Engine::Rendering::ProgramUses();
    ScopeExit loaded([this, programUses] {
        _isLoadingLevel = false;
        // The last city's programs, some 10 MB of them, would otherwise stay beside this one's; the heap's pages that
        // they held go back with the load's.
        Engine::Rendering::DropProgramsUnusedSince(programUses);
        Engine::Allocator::SetLoading(false);
        // The code that loaded it, and that of the screens before it, will not run again soon: the first frames of
        // the level, which may compile programs, then find only their own code resident.
        Engine::Memory::ReleaseCodePagesInBackground();
    });
    // A failure leaves nothing loaded under the old identity, which must then not pass for loaded.
    _reloadCurrentCity = true;
    const bool skipIntro = std::exchange(_jumpSkipsIntro, false);
    co_await BuildLevelAsync(level);
    _reloadCurrentCity = false;
    _loaded = level;
    if (skipIntro) MarkLevelIntroShown();

    CurrentLevel()->SetInitialLine(multiplayer ? 0 : GetLevelBestDistance(ProgressIndex()));
    GameData().currentLevel = levelIndex;
    Save();
    AnnounceLoadedLevel();
    _stage->TrimBundleCache();
    co_await _stage->WarmUpEffectsAsync();
}

Task<> LevelController::BuildLevelAsync(LevelIdentity level) {
    _outfitter->Detach();
    _stage->Release(level);
    const bool afterCompletion = std::exchange(_isCurrentLevelFinished, false);
    co_await _stage->LoadAsync(level);

    _outfitter->Attach(*CurrentLevel(), level);
    if (!level.multiplayer) _wallets->Enter(level);
    _outfitter->ApplyUpgrades();
    if (afterCompletion) _outfitter->SpawnLevelGear();
    _stage->ApplyLightAndFog();
    _outfitter->DressTournamentPig();
}

void LevelController::AnnounceLoadedLevel() {
    namespace Names = AnalyticsConstants;
    if (!_loaded.multiplayer)
        _analytics.TrySendEvent(Names::Events::Gameplay::LevelStarted,
                                {{Names::Properties::Gameplay::LevelName, CurrentLevel()->Config().Name()},
                                 {Names::Properties::Gameplay::LevelIndex, _loaded.index}});
    Log::Info("Loaded level {}", _loaded.index);
}

} // namespace Vostrelin
