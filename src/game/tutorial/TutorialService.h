#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Walks the player through features on the real buttons.
// TODO(tutorial): the tutorials; until then none runs.
class TutorialService {
public:
    bool IsEnabled(std::string_view /*id*/) const { return false; }
    bool IsBusy() const { return false; }
    bool IsCompleted(std::string_view /*id*/) const { return false; }
    bool IsPending(std::string_view id) const { return IsEnabled(id) && !IsCompleted(id); }
    bool IsRunning() const { return false; }
    bool IsCatSceneEnabled() const { return true; }
};

} // namespace Vostrelin
