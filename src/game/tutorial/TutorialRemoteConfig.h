#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// One tutorial's switches and tuning.
struct TutorialSettings {
    std::string Id;
    bool Enabled = false;
    bool HighlightAlternativeButtons = false;
    float StallRecoveryMinLaunchPull = 0.95f;
    float StallRecoveryAutoPassMeters = 400;
    float NitroUseSpeedThreshold = 80;
    float NitroUseStartDelaySeconds = 3;
    float NitroUseVisibleSeconds = 10;
    float NitroUseCooldownSeconds = 60;

    void Describe(Fields& f);
};

/// The remote document "tutorial_settings".
struct TutorialRemoteConfig {
    int ShopTutorialStartupFlights = 5;
    std::vector<TutorialSettings> Tutorials;
    /// Whether the cities' intros play.
    bool CatSceneEnabled = true;

    /// The tutorial's entry, or else the defaults: on, unless it is the nitro hint.
    TutorialSettings SettingsOf(std::string_view id) const;
    void Describe(Fields& f);
};

} // namespace Vostrelin
