/*
 * Notes haptic presets in one shared record; while disabled, a played preset changes neither the
 * count nor the last one noted.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Runtime.h"

namespace Engine::Haptics {
namespace {

struct Motor final : System {
    bool enabled = true;
    int playCount = 0;
    // Empty until a preset plays; disabling does not clear it.
    std::optional<HapticPreset> last;
};

} // namespace

void Play(HapticPreset preset) {
    Motor& motor = GetSystem<Motor>();
    if (!motor.enabled) return;
    ++motor.playCount;
    motor.last = preset;
}

void SetEnabled(bool enabled) {
    GetSystem<Motor>().enabled = enabled;
}

bool IsEnabled() {
    return GetSystem<Motor>().enabled;
}

int PlayCount() {
    return GetSystem<Motor>().playCount;
}

std::optional<HapticPreset> LastPlayed() {
    return GetSystem<Motor>().last;
}

} // namespace Engine::Haptics
