#include "game/flight/presets/LaunchAssistConfigs.h"

namespace Vostrelin {

void LaunchArcRemoteConfig::Describe(Engine::Fields& f) {
    f("cities", Cities);
    f("k", K);
    f("delay_sec", DelaySec);
    f("ramp_sec", RampSec);
    f("target_deg", TargetDeg);
    f("ease_deg", EaseDeg);
}

void LaunchTrimRemoteConfig::Settings::Describe(Engine::Fields& f) {
    f("delay_sec", DelaySec);
    f("start_speed", StartSpeed);
    f("turn_sec", TurnSec);
    f("pitch_above_glide_deg", PitchAboveGlideDeg);
}

const LaunchTrimRemoteConfig::Settings& LaunchTrimRemoteConfig::For(std::string_view city, bool legacyPhysics) const {
    // A pig away from any city has none of its own, whatever the list holds under an empty name.
    if (const Settings* own = city.empty() ? nullptr : Cities.Find(city)) return *own;
    return legacyPhysics ? Legacy : Presets;
}

void LaunchTrimRemoteConfig::Describe(Engine::Fields& f) {
    f("enabled", Enabled);
    f("legacy", Legacy);
    f("presets", Presets);
    f("cities", Cities);
}

} // namespace Vostrelin
