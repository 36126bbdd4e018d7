/*
 * Starts the camera switch without awaiting it, so entry ends when OnEnterAsync does.
 */
#include "game/states/GameStateBase.h"

namespace Vostrelin {

Task<> GameStateBase::EnterAsync(CancellationToken ct) {
    SwitchCameraAsync(ct).Forget();
    co_await OnEnterAsync(ct);
}

Task<> GameStateBase::SwitchCameraAsync(CancellationToken) {
    SwitchCamera();
    co_return;
}

} // namespace Vostrelin
