/*
 * Reads the tournament's settings and puts the wings or sled of an upgrade step on the pig.
 */
#include "game/arena/tournament/TournamentConfig.h"

#include "game/flight/PigController.h"
#include "game/flight/PigFlightConfig.h"
#include "game/flight/body/wings/WingsReferences.h"
#include "game/flight/sled/SledReferences.h"

namespace Vostrelin {

void TournamentUpgradeItems::Item::Describe(Fields& f) {
    f("template", itemTemplate);
    f.Optional("variant", variant);
}

void TournamentUpgradeItems::Apply(PigController* pig, int step) const {
    if (!pig || _items.empty()) return;
    // With three items, step -1 takes item 0 and step 7 takes item 2. The list must not be empty
    // here, or the upper bound would be -1, below the lower one.
    const Item& item = _items[static_cast<size_t>(std::clamp(step, 0, Count() - 1))];
    if (!item.itemTemplate) return;
    const Node& prototype = item.itemTemplate.Prototype();
    // The template's contents decide the kind, wings first. The other kind is cleared before
    // spawning, so that the two are not worn together; with neither, the pig stays as it is.
    if (prototype.GetInChildren<WingsReferences>(Search::IncludeInactive)) {
        pig->ClearSled();
        pig->SpawnLevelWings(item.itemTemplate);
        if (item.variant >= 0) pig->ApplyWingVariant(item.variant);
    } else if (prototype.GetInChildren<SledReferences>(Search::IncludeInactive)) {
        pig->ClearLevelWings();
        pig->SpawnSled(item.itemTemplate);
    }
}

void TournamentConfig::Describe(Fields& f) {
    f.Optional("_map", _map);
    f.Optional("_pigConfig", _pigConfig);
    f.Optional("_upgradeItems", _upgradeItems);
    f.Optional("_seasonDays", _seasonDays);
    f.Optional("_seasonStartUtc", _seasonStartUtc);
}

bool TournamentConfig::HasMap() const {
    return !_map.empty() && Content::Exists(_map);
}

DateTime TournamentConfig::SeasonStartUtc() const {
    if (const std::optional<DateTime> start = DateTime::TryParse(_seasonStartUtc)) return *start;
    // `DefaultSeasonStart` has to stay readable, as its result is used without a check.
    return *DateTime::TryParse(DefaultSeasonStart);
}

} // namespace Vostrelin
