#pragma once

#include "game/ui/screens/ScreenView.h"

namespace Vostrelin {

/// Celebrates a completed city.
// TODO(screens): the screen.
class CompleteScreen : public StateScreen<CompleteLevelState> {
public:
    Task<> WaitForContinueAsync() const;
    void DoFadeOut();
};

} // namespace Vostrelin
