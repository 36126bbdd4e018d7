/*
 * Joins a caller to its popup request through a state that all copies share. Closing goes through
 * the service once a controller exists, and before that simply ends the request.
 */
#include "game/ui/popups/PopupHandle.h"

#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

PopupHandle PopupHandle::Create(PopupService& service, Type controllerType) {
    PopupHandle handle;
    handle._state = std::make_shared<State>(service, controllerType);
    return handle;
}

void PopupHandle::Close() const {
    if (_state && _state->controller)
        _state->service.ClosePopup(_state->controller).Forget();
    else
        MarkClosed();
}

void PopupHandle::MarkClosed() const {
    const auto state = _state; // A resumed waiter may replace this handle.
    if (!state) return;
    // The result is settled first, so whoever wakes on `Closed` finds it ready. A value given
    // earlier by `CompleteWith` stays, as `TrySetResult` does not replace it.
    state->result.TrySetResult(std::any());
    state->closed.TrySetResult();
}

} // namespace Vostrelin
