#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PopupService;

/// Whether the lobby is on screen with no popup and no tutorial on it, as the features that open by themselves need.
class LobbyFreeWait {
public:
    LobbyFreeWait(Container& resolver, PopupService& popups) : _resolver(resolver), _popups(popups) {}

    bool IsInLobby() const;
    bool IsLobbyFree() const;
    /// True once the lobby has been free for that long without a break, on unscaled time; false when it is left.
    Task<bool> WaitAsync(float settleSeconds) const;

private:
    Container& _resolver;
    PopupService& _popups;
};

} // namespace Vostrelin
