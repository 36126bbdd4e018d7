#pragma once

namespace Vostrelin {

enum class FeatureWidgetState { Hidden, Preview, Unlocked };

/// How the lobby widget of a feature that opens with progress looks.
namespace FeaturePreview {

/// A negative `previewFromLevel` means no preview.
constexpr FeatureWidgetState Resolve(bool enabled, bool unlocked, int previewFromLevel, int levelIndex) {
    if (!enabled) return FeatureWidgetState::Hidden;
    if (unlocked) return FeatureWidgetState::Unlocked;
    return previewFromLevel >= 0 && levelIndex >= previewFromLevel ? FeatureWidgetState::Preview
                                                                   : FeatureWidgetState::Hidden;
}

/// Players count levels from 1.
constexpr int DisplayLevel(int unlockLevel) {
    return unlockLevel + 1;
}

} // namespace FeaturePreview
} // namespace Vostrelin
