#pragma once

#include "game/common/Game.h"

#include <functional>

namespace Vostrelin {

/// The weekly league's toasts on the screens that end a flight.
// TODO(leagues): the league and its toasts. Until then the service is not registered, and no toast is pending.
class WeeklyLeagueToastService {
public:
    bool HasLevelCompleteToast() const { return false; }
    /// Slides the toast over `place`; `started` is called as it comes in.
    Task<> PlayLevelCompleteAsync(Ref<Node> /*place*/, std::function<void()> /*started*/, CancellationToken /*ct*/) {
        return {};
    }
    void DismissLevelComplete() {}
};

} // namespace Vostrelin
