/*
 * Describes the race settings and finds those that apply to a city.
 */
#include "game/levels/RaceLevelsConfig.h"

namespace Vostrelin {

void RaceLevelConfig::WingsEntry::Describe(Fields& f) {
    f.Optional("wings", wings);
    f("variant", variant);
}

void RaceLevelConfig::Describe(Fields& f) {
    f("_city", _city);
    f("_pigLevels", _pigLevels);
    f("_wings", _wings);
}

void RaceLevelsConfig::Describe(Fields& f) {
    f("_default", _default);
    f("_levels", _levels);
}

const RaceLevelConfig* RaceLevelsConfig::For(int city) const {
    // A second entry for the same city is never reached.
    for (const RaceLevelConfig& level : _levels)
        if (level.City() == city) return &level;
    // The pointer leads into this config and must not outlive it.
    return _default ? &*_default : nullptr;
}

} // namespace Vostrelin
