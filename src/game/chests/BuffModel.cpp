/*
 * Counts one booster down in whole seconds and tells listeners of each new remaining time after
 * the state has changed.
 */
#include "game/chests/BuffModel.h"

namespace Vostrelin {

void BuffModel::Activate(TimeSpan remaining) {
    _timeRemaining = remaining;
    _isActive = true;
    OnTimeChanged.Raise(remaining);
}

void BuffModel::ForceDeactivate() {
    _isActive = false;
    _timeRemaining = TimeSpan::Zero();
    OnTimeChanged.Raise(_timeRemaining);
}

bool BuffModel::TickSecond() {
    _timeRemaining = _timeRemaining - TimeSpan::FromSeconds(1);
    if (_timeRemaining > TimeSpan::Zero()) {
        OnTimeChanged.Raise(_timeRemaining);
        return false;
    }
    // With 0.5 s left, a tick gives -0.5 s; this resets it to zero.
    ForceDeactivate();
    return true;
}

} // namespace Vostrelin
