#pragma once

#include "game/arena/LevelFinishResult.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

/// A city's board of best times.
// TODO(arena): the popup; without a template it is never asked for.
class LevelLeaderboardPopupController : public PopupController {
public:
    static Task<> BrowseAsync(PopupService&, int /*level*/, CancellationToken) { return {}; }
    static Task<> ShowFinishAsync(PopupService&, LevelFinishResult, CancellationToken) { return {}; }
};

} // namespace Vostrelin
