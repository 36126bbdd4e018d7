#pragma once

#include "game/ui/screens/ScreenView.h"

namespace Vostrelin {

/// The lobby's interface.
// TODO(screens): the screen.
class LobbyScreen : public StateScreen<LobbyState> {
public:
    void NotifyLevelLoaded();
    void SetStartButtonInteractable();
    /// An empty sound is the screen's own.
    void PlayPurchaseConfetti(const std::string& sound);

    Event<> GoToLaunch;
    Event<> GoToTamagochi;
};

} // namespace Vostrelin
