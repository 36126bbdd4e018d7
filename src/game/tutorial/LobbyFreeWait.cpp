/*
 * Polls once a frame until the lobby has stayed free of popups and tutorials for the requested
 * time, and gives up when the lobby is left.
 */
#include "game/tutorial/LobbyFreeWait.h"

#include "engine/core/Time.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

class LobbyState;

bool LobbyFreeWait::IsInLobby() const {
    return _resolver.Resolve<GameStateMachine>().CurrentStateType() == Type::Of<LobbyState>();
}

bool LobbyFreeWait::IsLobbyFree() const {
    const auto* tutorials = _resolver.TryResolve<TutorialService>();
    return (!tutorials || !tutorials->IsBusy()) && !_popups.IsBusy();
}

Task<bool> LobbyFreeWait::WaitAsync(float settleSeconds) const {
    const int64_t began = Time::FrameCount();
    float free = 0;
    while (true) {
        co_await NextFrame();
        if (!IsInLobby()) co_return false;
        if (!IsLobbyFree()) {
            // An interruption discards the time gathered: with 0.5 to settle, 0.4 free and then
            // one busy frame, the full 0.5 is needed again.
            free = 0;
            continue;
        }
        free += Time::UnscaledDeltaTime();
        if (free < settleSeconds) continue;
        // A request made in the starting frame itself still counts as earlier.
        if (_popups.LatestShownRequestFrame() <= began) co_return true;
        Log::Info("[Lobby] A popup asked for during the wait had the lobby; what waited waits for the next lobby");
        co_return false;
    }
}

} // namespace Vostrelin
