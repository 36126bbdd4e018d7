/*
 * Stores developer switches in the preferences as 1 or 0, passing the caller's fallback in the
 * same form when reading.
 */
#include "game/config/DeveloperSwitches.h"

#include "engine/platform/Preferences.h"

namespace Vostrelin {

bool DeveloperSwitches::Switch(std::string_view key, bool fallback) {
    return Preferences::GetInt(key, fallback ? 1 : 0) == 1;
}

void DeveloperSwitches::SetSwitch(std::string_view key, bool on) {
    Preferences::SetInt(key, on ? 1 : 0);
}

} // namespace Vostrelin
