#pragma once

#include "engine/core/DateTime.h"
#include "game/common/Game.h"

namespace Vostrelin {

class PigController;
struct PigFlightConfig;

/// The pig's wings or sled for each step of its upgrades, from the first step on.
class TournamentUpgradeItems {
public:
    struct Item {
        /// Holds wings (`WingsReferences`) or a sled (`SledReferences`).
        Template itemTemplate;
        /// The wings' variant; negative for none.
        int variant = -1;
        void Describe(Fields& f);
    };

    void Describe(Fields& f) { f("_items", _items); }
    int Count() const { return static_cast<int>(_items.size()); }
    /// Dresses the pig in the item of that step; a step past either end takes the nearest item.
    void Apply(PigController* pig, int step) const;

private:
    std::vector<Item> _items;
};

/// The tournament's map, pig, items and seasons.
class TournamentConfig {
public:
    static constexpr int DefaultSeasonDays = 5;
    static constexpr char DefaultSeasonStart[] = "2026-01-01";

    void Describe(Fields& f);

    /// A content key of a level; empty when there is none.
    const std::string& Map() const { return _map; }
    bool HasMap() const;
    const Asset<PigFlightConfig>& PigConfig() const { return _pigConfig; }
    const Asset<TournamentUpgradeItems>& UpgradeItems() const { return _upgradeItems; }
    int SeasonDays() const { return _seasonDays; }
    /// A text without a zone is UTC; one that cannot be read gives 2026-01-01.
    DateTime SeasonStartUtc() const;

private:
    std::string _map;
    Asset<PigFlightConfig> _pigConfig;
    Asset<TournamentUpgradeItems> _upgradeItems;
    int _seasonDays = DefaultSeasonDays;
    std::string _seasonStartUtc = DefaultSeasonStart;
};

} // namespace Vostrelin
