/*
 * Brings one save up to date in a fixed order: the inserted city, the city keys, then the
 * configured pig entries. Each step reports whether it changed the data, and Run saves once at the
 * end. RunEntry decides whether an entry is due, and ApplyMigration copies the best saved level of
 * each category to the other pig's tracks. The ids in appliedPigMigrations keep an entry from
 * running twice.
 */
#include "game/economy/upgrades/migration/PigProgressMigrationService.h"

#include "engine/core/Log.h"
#include "game/common/Collections.h"
#include "game/economy/upgrades/UpgradeTrackConfig.h"
#include "game/economy/upgrades/migration/PigProgressMigrationConfig.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/saving/CityKeyRemap.h"
#include "game/saving/InsertedCityMigration.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {
namespace {

using namespace Engine;

int GetSavedLevel(const PigUpgradeData& data, const std::string& trackName) {
    const PigTrackLevel* saved = FindBy(data.trackLevels, trackName, &PigTrackLevel::trackId);
    return saved ? saved->level : 0;
}

OrderedMap<UpgradeCategory, int> BestLevelsByCategory(const PigFlightConfig& pig, const PigUpgradeData& saved) {
    OrderedMap<UpgradeCategory, int> levels;
    for (const auto& track : pig.tracks) {
        if (!track) continue;
        // Tracks of one category share one result: saved levels 3 and 7 give 7. A category without
        // a saved level still gets an entry, at 0.
        int& best = levels[track->category];
        best = std::max(best, GetSavedLevel(saved, track->trackName));
    }
    return levels;
}

} // namespace

void PigProgressMigrationService::Run() {
    RazUvorOziz& data = _saveController.GameData();
    bool changed = false;
    if (InsertedCityMigration::Run(data)) {
        Log::Info("[PigProgressMigration] '{}': city {}, economy index {}.", InsertedCityMigration::MigrationId,
                  data.currentLevel, data.economyLevelIndex);
        changed = true;
    }
    if (_levels && CityKeyRemap::Run(data, _levels->Keys())) {
        Log::Info("[PigProgressMigration] City keys: {}", fmt::join(data.cityKeys, ", "));
        changed = true;
    }
    // Comes after the city steps, since AppliesTo reads currentLevel as they leave it. The |=
    // calls RunEntry for each entry, where || would stop calling after the first change.
    if (_config)
        for (const PigProgressMigrationEntry& entry : _config->Migrations())
            changed |= RunEntry(data, entry);
    if (changed) _saveController.SaveGame();
}

/// True when the entry was settled now, whether or not there was anything to carry over.
bool PigProgressMigrationService::RunEntry(RazUvorOziz& data, const PigProgressMigrationEntry& entry) {
    if (entry.migrationId.empty()) {
        Log::Warning("[PigProgressMigration] Skipping entry with empty migrationId.");
        return false;
    }
    if (Contains(data.appliedPigMigrations, entry.migrationId)) return false;
    if (!entry.fromPig || !entry.toPig) {
        Log::Warning("[PigProgressMigration] '{}' has a missing fromPig/toPig; skipping (will retry next launch).",
                     entry.migrationId);
        return false;
    }
    if (AppliesTo(entry, data))
        ApplyMigration(data, entry);
    else
        Log::Info("[PigProgressMigration] '{}': the save is not in city {}, no cards to carry over.", entry.migrationId,
                  entry.onlyInCity);
    // Recorded even when the city did not match or nothing was saved, so the entry does not fire
    // later when the player reaches that city.
    data.appliedPigMigrations.push_back(entry.migrationId);
    return true;
}

bool PigProgressMigrationService::AppliesTo(const PigProgressMigrationEntry& entry, const RazUvorOziz& data) {
    // The reset flag counts only for an entry bound to a city: with onlyInCity 3, a save in city 3
    // is passed over while the flag is set, but with -1 it is still migrated.
    return entry.onlyInCity < 0 || (entry.onlyInCity == data.currentLevel && !data.resetCardsOnNextEntry);
}

void PigProgressMigrationService::ApplyMigration(RazUvorOziz& data, const PigProgressMigrationEntry& entry) {
    const PigFlightConfig& from = *entry.fromPig;
    const PigFlightConfig& to = *entry.toPig;
    const PigUpgradeData* source = FindBy(data.pigUpgradeProgress, from.pigName, &PigUpgradeData::pigId);
    if (!source) {
        Log::Info("[PigProgressMigration] '{}': no saved progress for '{}', nothing to copy.", entry.migrationId,
                  from.pigName);
        return;
    }
    // Taken before FindOrAddBy below, which may grow the list that source points into.
    const auto levels = BestLevelsByCategory(from, *source);

    PigUpgradeData& target = FindOrAddBy(data.pigUpgradeProgress, to.pigName, &PigUpgradeData::pigId);
    int copied = 0;
    for (const auto& track : to.tracks) {
        // A category that the old pig lacks keeps the level it has on the new one.
        const int* level = track ? levels.Find(track->category) : nullptr;
        if (!level) continue;
        // The carried level replaces the target's own, even a higher one: 4 over 9 gives 4. Tracks
        // that share a category get the same level.
        FindOrAddBy(target.trackLevels, track->trackName, &PigTrackLevel::trackId).level = *level;
        ++copied;
    }
    Log::Info("[PigProgressMigration] '{}': copied {} track(s) from '{}' to '{}'.", entry.migrationId, copied,
              from.pigName, to.pigName);
}

} // namespace Vostrelin
