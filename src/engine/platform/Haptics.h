#pragma once

#include <optional>

namespace Engine {

enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

/// Vibration feedback. A desktop has no motor, so here a preset is only noted.
namespace Haptics {

void Play(HapticPreset preset);
void SetEnabled(bool enabled);
bool IsEnabled();

/// What has been played while enabled.
int PlayCount();
std::optional<HapticPreset> LastPlayed();

} // namespace Haptics
} // namespace Engine
