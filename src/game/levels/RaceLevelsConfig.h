#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// What a race host may draw from for one city. Wings are sent by index, so the list is only ever appended to.
class RaceLevelConfig {
public:
    /// The wings that every pig of a race wears.
    struct WingsEntry {
        /// Unset: an entry that is never drawn.
        Template wings;
        /// Negative: the variant that the pig's level gives.
        int variant = -1;

        void Describe(Fields& f);
    };

    int City() const { return _city; }
    const std::vector<int>& PigLevels() const { return _pigLevels; }
    const std::vector<WingsEntry>& Wings() const { return _wings; }

    void Describe(Fields& f);

private:
    int _city = 0;
    /// Empty: pig level 20.
    std::vector<int> _pigLevels{20};
    /// Empty: the city's own wings.
    std::vector<WingsEntry> _wings;
};

/// The race cities' pig levels and wings.
struct RaceLevelsConfig {
    std::optional<RaceLevelConfig> _default;
    std::vector<RaceLevelConfig> _levels;

    void Describe(Fields& f);
    /// The first entry for the city, else the default; null when there is neither.
    const RaceLevelConfig* For(int city) const;
};

} // namespace Vostrelin
