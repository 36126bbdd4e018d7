#pragma once

#include "game/flight/PigFlightConfig.h"

namespace Vostrelin {

/// Carries upgrade levels from one pig to another, once.
struct PigProgressMigrationEntry {
    std::string migrationId;
    Engine::Asset<PigFlightConfig> fromPig;
    Engine::Asset<PigFlightConfig> toPig;
    int onlyInCity = -1; ///< when set, only a save that stands in this city is migrated

    void Describe(Engine::Fields& f) {
        f("migrationId", migrationId);
        f.Optional("fromPig", fromPig);
        f.Optional("toPig", toPig);
        f("onlyInCity", onlyInCity);
    }
};

/// The pig migrations that this version ships with.
class PigProgressMigrationConfig {
public:
    const std::vector<PigProgressMigrationEntry>& Migrations() const { return _migrations; }
    void Describe(Engine::Fields& f) { f("_migrations", _migrations); }

private:
    std::vector<PigProgressMigrationEntry> _migrations;
};

} // namespace Vostrelin
