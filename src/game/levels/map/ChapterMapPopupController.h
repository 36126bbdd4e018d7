#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

/// The world map.
// TODO(map): the popup; without a template it is never asked for.
class ChapterMapPopupController : public PopupController {
public:
    void Setup(bool /*levelCompleted*/) {}
    void SetupReplayChoice() {}
    Task<> PlaySequenceAsync(CancellationToken) { return {}; }
    void CloseSelf() { Close(); }
    int ChosenLevelIndex() const { return -1; }
};

} // namespace Vostrelin
