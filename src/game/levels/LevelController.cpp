/*
 * Answers what the player's level and saved progress are, and hands dressing, wallet and pay work
 * to helpers that are looked up late. Two sources meet here: `_loaded` names the map that was
 * built last, while the save data may already stand on another city after a completion or a
 * switch. Getters read one or the other, and a few compare both. Methods that change the save data
 * directly also write it before they return.
 */
#include "game/levels/LevelController.h"

#include "game/common/TournamentMode.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/MultiplayerMode.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/loading/LevelStage.h"
#include "game/levels/loading/PigOutfitter.h"
#include "game/levels/progress/CityEntry.h"
#include "game/levels/progress/CityVisit.h"
#include "game/levels/progress/CityWallets.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {

// Keeps plain references, so the services passed in must outlive the controller. The lazy members
// get only the container here.
LevelController::LevelController(SaveController& save, GameEvents& gameEvents, LevelsDatabase& database,
                                 LevelActors& actors, AnalyticsService& analytics, MultiplayerMode& multiplayer,
                                 IRemoteConfigProvider& remoteConfig, Container& services)
    : _save(save), _gameEvents(gameEvents), _database(database), _actors(actors), _analytics(analytics),
      _multiplayer(multiplayer), _remoteConfig(remoteConfig), _tournament(services), _leaderboards(services),
      _stage(services), _outfitter(services), _rewarder(services), _wallets(services), _advance(services),
      _dice(services) {}

// The loaded level

Ref<LevelHolder> LevelController::CurrentLevel() const {
    // Services ask while they are being made, which is before any load and must not make the stage.
    return _loaded.index >= 0 || _isLoadingLevel ? _stage->Level() : nullptr;
}

// Goes through `CurrentLevel` first, so the pig is handed out only together with a level, and the
// stage stays unmade before the first load.
Ref<PigController> LevelController::CurrentPig() const {
    return CurrentLevel() ? _actors.Pig() : nullptr;
}

Ref<SlingshotController> LevelController::CurrentSlingshot() const {
    return CurrentLevel() ? _actors.Slingshot() : nullptr;
}

// `CurrentLevel` looks at the stage as soon as a load begins, so a level that is still being set
// up could pass the second test alone.
bool LevelController::IsLevelReady() const {
    return !_isLoadingLevel && CurrentLevel();
}

std::string LevelController::CurrentLevelDisplayName() const {
    return CurrentLevel() ? CurrentLevel()->Config().DisplayName() : "";
}

// Reaches for the stage without the guard in `CurrentLevel`, so it is meant for use after a load,
// not by services under construction.
bool LevelController::BurgerCollectedThisRun() const {
    return _stage->BurgerCollected;
}

uint64_t LevelController::LastChestFoodReward() const {
    return _stage->ChestFood;
}

void LevelController::SetLastChestFoodReward(uint64_t foodType) {
    _stage->ChestFood = foodType;
}

// Indices and saved progress

RazUvorOziz& LevelController::GameData() const {
    // The reference is mutable even though the method is const; whatever is changed through it
    // still needs a `Save`.
    return _save.GameData();
}

void LevelController::Save() const {
    _save.SaveGame();
}

// Asks the modes and not the loaded map. The two can disagree, which is why `IsVisitingPassedCity`
// tests both.
bool LevelController::IsSpecialModeActive() const {
    return _tournament->IsActive() || _multiplayer.IsActive();
}

int LevelController::CurrentLevelIndex() const {
    return GameData().currentLevel;
}

int LevelController::ProgressLevelIndex() const {
    return GameData().ProgressLevel();
}

int LevelController::EconomyLevelIndex() const {
    return GameData().economyLevelIndex;
}

int LevelController::EconomyGameLevel() const {
    // While a level is set up its pig and cards are priced in its economy, not in that of the level left.
    const LevelIdentity& priced = _isLoadingLevel ? _building : _loaded;
    // With an economy index of 7, a tournament map is priced at 0 and a city at 7.
    return priced.tournament ? 0 : EconomyLevelIndex();
}

int LevelController::TotalFlights() const {
    return GameData().totalFlights;
}

int LevelController::Level2Flights() const {
    return GameData().level2Flights;
}

bool LevelController::IsLevelUnlocked(int levelIndex) const {
    return GameData().GetLevelProgress(levelIndex).isUnlocked;
}

float LevelController::GetLevelBestDistance(int levelIndex) const {
    return GameData().GetLevelProgress(levelIndex).bestDistance;
}

// The tournament's record sits among the cities' progress under a key of its own, so their bests
// stay untouched. From 0, any longer flight is a new record.
void LevelController::ResetTournamentRecord() {
    GameData().GetLevelProgress(TournamentProgressIndex).bestDistance = 0;
    _save.SaveGame();
}

// Names the save's city, which after a completion may no longer be the one in the scene.
std::string LevelController::CurrentCityName() const {
    return _database.DisplayNameOf(CurrentLevelIndex());
}

std::string LevelController::LatestCityName() const {
    return _database.DisplayNameOf(ProgressLevelIndex());
}

bool LevelController::AllCitiesPassed() const {
    return GameData().lastCityPassed;
}

// The index comparison matters between a change of city and the next load: with city 4 loaded and
// the save on 5, the answer is false, because the save's state does not describe the map being
// flown.
bool LevelController::OnPassedLastCity() const {
    return SinglePlayerMapLoaded() && CityEntry::IsOnPassedLastCity(GameData()) &&
           LoadedLevelIndex() == CurrentLevelIndex();
}

bool LevelController::IsVisitingPassedCity() const {
    return CityVisit::IsVisitingSinglePlayer(GameData(), !SinglePlayerMapLoaded() || IsSpecialModeActive());
}

// Dressing the pig

void LevelController::OnSkinChanged(const SkinConfig& skin) {
    _outfitter->Dress(skin);
}

void LevelController::ApplySelectedSkin() {
    _outfitter->DressInSelectedSkin();
}

void LevelController::ApplySkinToPig(PigController& pig, const SkinConfig& skin) {
    _outfitter->ApplySkinToPig(pig, skin);
}

void LevelController::SpawnLevelWings(PigController& pig) {
    _outfitter->SpawnLevelWings(pig);
}

// Arriving in a city

double LevelController::PendingCityStartGrant() const {
    return GameData().pendingCityStartGrant;
}

void LevelController::MarkCityStartGrantClaimed() {
    _wallets->MarkStartGrantClaimed();
}

void LevelController::ClaimCityStartGrantDirect() {
    _wallets->ClaimStartGrant();
}

void LevelController::SettleFlightPay() {
    RazUvorOziz& data = GameData();
    // Both fields are tested because a tournament flight that earned nothing owes 0 coins and
    // still leaves its flag set. With neither set, the write is spared.
    if (data.flightPayOwed == 0 && !data.flightPayOwedInTournament) return;
    data.flightPayOwed = 0;
    data.flightPayOwedInTournament = false;
    Save();
}

void LevelController::PayOwedFlight() {
    _wallets->PayOwedFlight();
}

bool LevelController::CityBoxOwed() const {
    return GameData().cityBoxOwed;
}

int64_t LevelController::CityBoxSeed() const {
    return GameData().cityBoxSeed;
}

// Ends the debt only; the seed stays as it was drawn.
void LevelController::SettleCityBox() {
    GameData().cityBoxOwed = false;
    Save();
}

// Intro flags are keyed by the config's `Name`, not by index, so a city keeps its flag if its
// place in the play order changes.
std::string LevelController::CurrentLevelIntroKey() const {
    return CurrentLevel() ? CurrentLevel()->Config().Name() : "";
}

bool LevelController::IsLevelIntroShown() const {
    return GameData().IsLevelIntroShown(CurrentLevelIntroKey());
}

// Returns early so that repeated calls cost no write. The key comes from the level loaded at the
// time of the call, so mark the intro before another city is loaded.
void LevelController::MarkLevelIntroShown() {
    if (IsLevelIntroShown()) return;
    GameData().MarkLevelIntroShown(CurrentLevelIntroKey());
    Save();
}

void LevelController::ResetLevelIntro() {
    GameData().ResetLevelIntro(CurrentLevelIntroKey());
    Save();
}

} // namespace Vostrelin
