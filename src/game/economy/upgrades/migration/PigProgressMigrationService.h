#pragma once

namespace Vostrelin {

class LevelsDatabase;
class PigProgressMigrationConfig;
class SaveController;
struct PigProgressMigrationEntry;
struct RazUvorOziz;

/// Brings a progress record of an older version up to date. Runs at every launch, before the first game state.
class PigProgressMigrationService {
public:
    /// The step that needs an absent argument is skipped.
    PigProgressMigrationService(SaveController& saveController, PigProgressMigrationConfig* config,
                                LevelsDatabase* levels)
        : _saveController(saveController), _config(config), _levels(levels) {}

    void Run();

private:
    static bool RunEntry(RazUvorOziz& data, const PigProgressMigrationEntry& entry);
    static bool AppliesTo(const PigProgressMigrationEntry& entry, const RazUvorOziz& data);
    static void ApplyMigration(RazUvorOziz& data, const PigProgressMigrationEntry& entry);

    SaveController& _saveController;
    const PigProgressMigrationConfig* _config;
    const LevelsDatabase* _levels;
};

} // namespace Vostrelin
