/*
 * Maps the tutorial settings to their field names and looks up one tutorial's settings by id.
 */
#include "game/tutorial/TutorialRemoteConfig.h"

#include "game/tutorial/TutorialIds.h"

namespace Vostrelin {

void TutorialSettings::Describe(Fields& f) {
    f("Id", Id);
    f("Enabled", Enabled);
    f("HighlightAlternativeButtons", HighlightAlternativeButtons);
    f("StallRecoveryMinLaunchPull", StallRecoveryMinLaunchPull);
    f("StallRecoveryAutoPassMeters", StallRecoveryAutoPassMeters);
    f("NitroUseSpeedThreshold", NitroUseSpeedThreshold);
    f("NitroUseStartDelaySeconds", NitroUseStartDelaySeconds);
    f("NitroUseVisibleSeconds", NitroUseVisibleSeconds);
    f("NitroUseCooldownSeconds", NitroUseCooldownSeconds);
}

// Returns a copy. The first entry with the id wins, and a listed entry is taken whole, even when
// it is disabled.
TutorialSettings TutorialRemoteConfig::SettingsOf(std::string_view id) const {
    const auto listed = std::ranges::find(Tutorials, id, &TutorialSettings::Id);
    // The fallback leaves `Id` empty, so callers must keep the id they asked for. An unlisted
    // `Shop` comes back enabled, an unlisted `NitroUse` disabled.
    return listed != Tutorials.end() ? *listed : TutorialSettings{.Id = {}, .Enabled = id != TutorialIds::NitroUse};
}

void TutorialRemoteConfig::Describe(Fields& f) {
    f("ShopTutorialStartupFlights", ShopTutorialStartupFlights);
    f("Tutorials", Tutorials);
    f("CatSceneEnabled", CatSceneEnabled);
}

} // namespace Vostrelin
