#pragma once

#include "engine/core/Strings.h"
#include "game/common/Game.h"

namespace Vostrelin {

enum class CloudSaveMode {
    Disabled,
    Local,   ///< the device's records are pushed, and the server's are never taken
    PlayFab, ///< what was changed elsewhere is taken at start-up
};

/// The record of "cloud_save".
struct CloudSaveRemoteConfig {
    bool Enabled = true;
    std::string Source = "local";
    float BootWaitSec = 4;
    float PushIntervalSec = 180;
    std::vector<std::string> ExcludeKeys;

    CloudSaveMode Mode() const {
        if (!Enabled) return CloudSaveMode::Disabled;
        return Strings::EqualsIgnoreCase(Strings::Trim(Source), "playfab") ? CloudSaveMode::PlayFab
                                                                           : CloudSaveMode::Local;
    }
    float BootWaitSecClamped() const { return std::clamp(BootWaitSec, 1.0f, 10.0f); }
    float PushIntervalSecClamped() const { return std::max(PushIntervalSec, 5.0f); }
    bool IsExcluded(const std::string& key) const { return std::ranges::find(ExcludeKeys, key) != ExcludeKeys.end(); }

    void Describe(Fields& f) {
        f("Enabled", Enabled);
        f("Source", Source);
        f("BootWaitSec", BootWaitSec);
        f("PushIntervalSec", PushIntervalSec);
        f("ExcludeKeys", ExcludeKeys);
    }
};

/// A developer's choice of cloud-save mode for the next starts, over what remote config says: the empty text for
/// none, "playfab", "local" or "disabled". Kept in the preferences.
namespace CloudSaveDevMode {

std::string Override();
void SetOverride(std::string_view mode);
/// The configuration with the override applied.
CloudSaveRemoteConfig Apply(CloudSaveRemoteConfig config, std::string_view mode);

} // namespace CloudSaveDevMode

} // namespace Vostrelin
