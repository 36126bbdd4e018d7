#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Tells the popup service that a tutorial runs, and which popup it lets through.
struct TutorialGate {
    bool IsRunning = false;
    std::optional<Type> AllowedPopupType;
};

} // namespace Vostrelin
