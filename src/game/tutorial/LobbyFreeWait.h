#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class PopupService;

/// Whether the lobby is on screen with no popup and no tutorial on it, as the features that open by themselves need.
/// Each of them opens after what the lobby was asked to show up to the frame in which it began to wait, as it became
/// ready, and never after a popup asked for later: opening as that one closes, it would seem to come from its button.
class LobbyFreeWait {
public:
    LobbyFreeWait(Container& resolver, PopupService& popups) : _resolver(resolver), _popups(popups) {}

    bool IsInLobby() const;
    bool IsLobbyFree() const;
    /// True once the lobby has been free for that long without a break, on unscaled time. False when it is left, or
    /// when a popup asked for after the wait's first frame has had the lobby: what waited waits for the next lobby.
    Task<bool> WaitAsync(float settleSeconds) const;

private:
    Container& _resolver;
    PopupService& _popups;
};

} // namespace Vostrelin
