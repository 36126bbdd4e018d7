#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class UiInteractionLock;

/// A feature's widget on a screen. It neither takes nor blocks taps while the interface is locked.
class Fragment : public Component {
public:
    void InjectInteractionLock(UiInteractionLock& uiLock);

private:
    void ApplyLockState(bool locked);
};

} // namespace Vostrelin
