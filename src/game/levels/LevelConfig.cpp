/*
 * Maps the level and fog settings to their JSON keys and works out the name a level is shown
 * under. The keys must stay as the data spells them, odd spellings included, or the fields lose
 * their values.
 */
#include "game/levels/LevelConfig.h"

#include "engine/core/Strings.h"
#include "game/device/light/LightOverride.h"
#include "game/flight/PigFlightConfig.h"

namespace Vostrelin {

void LevelFogConfig::Describe(Fields& f) {
    f("_overrideFog", overrideFog);
    f("_fogEnabled", fogEnabled);
    f("_fogColor", fogColor);
    f("_fogDensity", fogDensity);
    f("_fogStartDistance", fogStartDistance);
    f("_fogEndDistance", fogEndDistance);
}

void LevelConfig::Describe(Fields& f) {
    f("name", _name);
    f("_displayName", _displayName);
    f("targetDistance", _targetDistance);
    f("distanceMulitplier", _distanceMultiplier);
    f.Optional("_wingsPrefab", _wingsPrefab);
    f.Optional("_helmetPrefab", _helmetPrefab);
    f.Optional("_shoesPrefab", _shoesPrefab);
    f.Optional("_pigFlightConfig", _pigFlightConfig);
    f.Optional("_lightOverridesHolder", _lightOverridesHolder);
    f("_fogConfig", _fogConfig);
    f("_nitroTargetMultiplier", _nitroTargetMultiplier);
    f("_leaderboardLayout", _leaderboardLayout);
    f.Require(_distanceMultiplier > 0, "distanceMulitplier must be positive");
}

std::string LevelConfig::DisplayName() const {
    // A name of spaces alone counts as missing too, and falls through to the derived one.
    if (!Strings::IsBlank(_displayName)) return _displayName;

    constexpr std::string_view Prefix = "Level";
    std::string_view core = _name;
    if (core.starts_with(Prefix)) core.remove_prefix(Prefix.size());
    // When "Config" is not found, the search gives npos and substr keeps everything. A match at 0
    // is left alone, as cutting there would leave nothing: "LevelConfig" shows as "Config".
    if (const size_t suffix = core.find("Config"); suffix != 0) core = core.substr(0, suffix);

    std::string words;
    for (const char letter : core) {
        // A capital gets a space only after a letter, digit or underscore, so none leads the name
        // or follows a space or hyphen. In "SeaPort" the P comes after an "a" and is split off;
        // capitals in a row are split as well, "ABTest" giving "A B Test".
        const bool insideWord = !words.empty() && (Strings::IsLetterOrDigit(words.back()) || words.back() == '_');
        if (insideWord && letter >= 'A' && letter <= 'Z') words += ' ';
        words += letter;
    }
    return words;
}

} // namespace Vostrelin
