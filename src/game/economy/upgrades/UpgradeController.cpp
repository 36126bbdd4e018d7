// The current pig, its card levels, and how they are saved.
#include "game/economy/upgrades/UpgradeController.h"

#include "engine/core/MessageBus.h"
#include "engine/platform/Preferences.h"
#include "game/analytics/AnalyticsService.h"
#include "game/common/Collections.h"
#include "game/common/GameEvents.h"
#include "game/common/TournamentMode.h"
#include "game/device/time/TimeService.h"
#include "game/economy/EconomyService.h"
#include "game/economy/upgrades/PetBonus.h"
#include "game/economy/upgrades/PiggyBankShare.h"
#include "game/levels/LevelController.h"
#include "game/levels/MultiplayerMode.h"
#include "game/saving/SaveController.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"

namespace Vostrelin {
// The pet, the swag and the props may be null; their events are then not subscribed. The other
// services arrive as references and must outlive the controller.
UpgradeController::UpgradeController(SaveController& save, CurrencyService& currency, AnalyticsService& analytics,
                                     EconomyService& economy, PetBonus* pet, SwagBoxService* swag, PropsService* props,
                                     FlightPresetsDatabase& presets, IRemoteConfigProvider& remoteConfig,
                                     LegacyCityService& legacyCity, TimeService& time, MessageBus& bus,
                                     Container& services)
    : _save(save), _currency(currency), _analytics(analytics), _economy(economy), _pet(pet), _swag(swag), _props(props),
      _presets(presets), _remoteConfig(remoteConfig), _legacyCity(legacyCity), _time(time), _piggyBank(services),
      _levels(services), _camera(services), _uiLock(services), _tournament(services), _multiplayer(services),
      _tutorial(services) {
    // A new attempt sets the count of ruby purchases back to 0, and the cards are told because the
    // ruby price depends on it.
    bus.On<PlayAttemptStarted>().Subscribe(this, [this] {
        _rubyUpgradeCount = 0;
        OnPremiumChanged.Raise();
    });
    _time.OnSecondsPassed.Subscribe(this, [this] { TryRestoreRvSlots(); });

    // Subscribes the same rebuild to each event it is given. The handler takes no arguments, so
    // the pet's OnLevelUp with its int and the events without arguments can share it.
    const auto rebuildOn = [this](auto&... events) {
        (events.Subscribe(this, [this] { ApplyAllUpgradesToRuntime(); }), ...);
    };
    if (_pet) rebuildOn(_pet->OnLevelUp, _pet->OnEatingStarted, _pet->OnHungerStarted);
    if (_swag) rebuildOn(_swag->OnEquippedChanged, _swag->OnUnlockStateChanged);
    if (_props) rebuildOn(_props->OnPropsChanged);
}

// Switches the pig in a fixed order: levels first, then the flight numbers built from them, and
// OnPigSet last, so that its listeners read finished values. Without a pig it stops after clearing
// the levels and raising OnPremiumChanged; OnPigSet is not raised.
void UpgradeController::SetCurrentPig(Asset<PigFlightConfig> pigConfig) {
    _currentPigConfig = std::move(pigConfig);
    _pigLevels.clear();
    _rubyUpgradeCount = 0;
    TryRestoreRvSlots();
    OnPremiumChanged.Raise();
    if (!_currentPigConfig) return;

    LoadUpgrades();
    // In a race every card gets the race's level, in memory only. This follows LoadUpgrades, which
    // would overwrite it, and SaveUpgrades writes nothing during a race, so the player's own
    // levels stay in the record.
    const bool racing = _multiplayer->IsActive();
    if (racing)
        for (auto& [name, level] : _pigLevels)
            level = _multiplayer->CardsLevel();

    const int gameLevel = EconomyGameLevel();
    _economy.SetIncomeBase(
        GameData().GetIncomeBase(gameLevel, EconomyService::GetBaselineIncomeBaseForLevel(gameLevel)));
    ApplyAllUpgradesToRuntime();
    // The bank's threshold follows the city's pig, not a race's or the tournament's.
    if (!racing && !_tournament->IsActive()) _piggyBank->RefreshThresholdIfNeeded();
    EvaluateCardLockStates(false);
    if (!racing) _analytics.SetAccumulatedIncomeLevel(GetIncomeLevel());
    OnPigSet.Raise();
}

// Entries for tracks that the current pig lacks are dropped, because the table is filled from the
// pig's own tracks. Without a pig nothing happens.
void UpgradeController::SetPigLevels(const std::vector<PigTrackLevel>& levels) {
    if (!_currentPigConfig) return;
    FillLevelTable(levels);
    ApplyAllUpgradesToRuntime();
    EvaluateCardLockStates(false);
    SaveUpgrades();
    OnPigSet.Raise();
}

std::vector<PigTrackLevel> UpgradeController::GetPigLevels() const {
    std::vector<PigTrackLevel> levels;
    for (const auto& [name, level] : _pigLevels)
        levels.push_back({name, level});
    return levels;
}

// A track that is not in the table counts as level 0, so a track of another pig can be asked about
// too.
int UpgradeController::GetPigLevel(const Track& track) const {
    const int* level = _pigLevels.Find(track.trackName);
    return level ? *level : 0;
}

const UpgradeTrackConfig* UpgradeController::GetTrackByCategory(UpgradeCategory category) const {
    return _currentPigConfig ? _currentPigConfig->FindTrack(category) : nullptr;
}

int UpgradeController::GetCardLevel(UpgradeCategory category) const {
    const Track* track = GetTrackByCategory(category);
    return track ? GetPigLevel(*track) : 0;
}

int UpgradeController::TotalPigLevels() const {
    int total = 0;
    for (const auto& [name, level] : _pigLevels)
        total += level;
    return total;
}

int UpgradeController::GetGlobalLevel(const Track& track) const {
    return _economy.GetGlobalLevel(track.category);
}

// Removes only the records whose id ends in the tournament suffix, so the levels of the cities
// stay.
void UpgradeController::ResetTournamentProgress() {
    RazUvorOziz& data = GameData();
    const auto tournament = [](const std::string& id) { return id.ends_with(TournamentPigSuffix); };
    std::erase_if(data.pigUpgradeProgress, [&](const PigUpgradeData& pig) { return tournament(pig.pigId); });
    std::erase_if(data.globalUpgradeProgress,
                  [&](const GlobalUpgradeData& count) { return tournament(count.trackId); });
    _save.SaveGame();
    // The table may still hold levels that were just erased; reading them again turns those into
    // 0.
    if (_currentPigConfig) LoadUpgrades();
}

RazUvorOziz& UpgradeController::GameData() const {
    return _save.GameData();
}

// Negative input becomes 0, so -3 resets every track. The global levels are set before
// SaveUpgrades, because that reads them back from the economy service when it writes the record.
void UpgradeController::SetAllUpgradeLevels(int level) {
    if (!HasPigToCheat()) return;
    level = std::max(level, 0);
    for (const auto& track : Tracks()) {
        _pigLevels[track->trackName] = level;
        _economy.SetGlobalLevel(track->category, level);
    }
    SaveUpgrades();
    ApplyAllUpgradesToRuntime();
    EvaluateCardLockStates(false);
    // The cards and offers show the new levels at once.
    OnPigSet.Raise();
    Log::Info("[Cheat] All upgrade tracks set to level {}", level);
}

bool UpgradeController::SetUpgradeLevel(UpgradeCategory category, int level) {
    if (!HasPigToCheat()) return false;
    if (!GetTrackByCategory(category)) {
        Log::Warning("[Cheat] Current pig has no '{}' upgrade track.", EnumName(category));
        return false;
    }
    level = std::max(level, 0);
    // Goes through all tracks instead of using the one found above, so that several tracks of one
    // category end up at the same level.
    for (const auto& track : Tracks())
        if (track->category == category) _pigLevels[track->trackName] = level;
    _economy.SetGlobalLevel(category, level);
    SaveUpgrades();
    ApplyAllUpgradesToRuntime();
    OnPigSet.Raise();
    Log::Info("[Cheat] '{}' upgrade tracks set to level {}", EnumName(category), level);
    return true;
}

bool UpgradeController::HasPigToCheat() const {
    if (!_currentPigConfig) Log::Warning("[UpgradeController] No pig config set, cannot cheat upgrades.");
    return static_cast<bool>(_currentPigConfig);
}

std::span<const Asset<UpgradeTrackConfig>> UpgradeController::Tracks() const {
    if (!_currentPigConfig) return {};
    return _currentPigConfig->tracks;
}

// The track's current level is part of the question, so an effect that starts at a higher level is
// not found yet. If several tracks match, the first in the pig's list wins.
const UpgradeTrackConfig* UpgradeController::FindTrackWith(UpgradeEffectType effect) const {
    for (const auto& track : Tracks())
        if (track->HasEffect(effect, GetPigLevel(*track))) return track.Get();
    return nullptr;
}

int UpgradeController::EconomyGameLevel() const {
    return _levels ? _levels->EconomyGameLevel() : 0;
}

// Keeps tournament progress apart from that of the cities: a pig saved as "A" becomes
// "A#tournament" while the tournament is active. Pig names and category names both pass through
// here, and reading and writing must both do so, or saved levels would not be found again.
std::string UpgradeController::SaveId(std::string name) const {
    if (_tournament->IsActive()) name += TournamentPigSuffix;
    return name;
}

// Leaves exactly one entry for each track name of the current pig; nothing of the previous pig
// survives the clear.
void UpgradeController::FillLevelTable(const std::vector<PigTrackLevel>& levels) {
    _pigLevels.clear();
    for (const auto& track : Tracks()) {
        const PigTrackLevel* saved = FindBy(levels, track->trackName, &PigTrackLevel::trackId);
        _pigLevels[track->trackName] = saved ? saved->level : 0;
    }
}

// Needs a current pig, whose name it reads without a test; callers check first.
void UpgradeController::LoadUpgrades() {
    const RazUvorOziz& data = GameData();
    const auto* pig = FindBy(data.pigUpgradeProgress, SaveId(_currentPigConfig->pigName), &PigUpgradeData::pigId);
    FillLevelTable(pig ? pig->trackLevels : std::vector<PigTrackLevel>{});
    for (const auto& track : Tracks()) {
        const auto* count =
            FindBy(data.globalUpgradeProgress, SaveId(EnumName(track->category)), &GlobalUpgradeData::trackId);
        // A category without a record is set to 0 explicitly; otherwise the economy service would
        // keep the count of the previous mode, for instance when the tournament starts.
        _economy.SetGlobalLevel(track->category, count ? count->level : 0);
    }
}

void UpgradeController::SaveUpgrades() {
    // Race levels are not the player's own, so they must not reach the record.
    if (!_currentPigConfig || _multiplayer->IsActive()) return;
    // The levels follow the record when it is read back after a failure.
    Preferences::Batch::OnUndone([this] {
        // The undo can come later, when the pig may already have been cleared, and LoadUpgrades
        // needs one.
        if (_currentPigConfig) LoadUpgrades();
    });
    RazUvorOziz& data = GameData();
    FindOrAddBy(data.pigUpgradeProgress, SaveId(_currentPigConfig->pigName), &PigUpgradeData::pigId).trackLevels =
        GetPigLevels();
    for (const auto& track : Tracks()) {
        const std::string id = SaveId(EnumName(track->category));
        // Erasing before adding leaves one record per id, even if the save held duplicates or two
        // tracks share a category. In the second case both write the same number, because the
        // global level belongs to the category.
        std::erase_if(data.globalUpgradeProgress, [&](const auto& count) { return count.trackId == id; });
        data.globalUpgradeProgress.push_back({id, GetGlobalLevel(*track)});
    }
    try {
        _save.SaveGame();
    } catch (const std::system_error&) {
        // Reads the levels back from the record and passes the error on, so that a caller such as
        // SetPigLevels does not go on to announce levels that were not saved. Other kinds of
        // exception pass through without this reload.
        LoadUpgrades();
        throw;
    }
}

} // namespace Vostrelin
