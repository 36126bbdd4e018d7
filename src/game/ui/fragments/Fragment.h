#pragma once

#include "game/common/Game.h"

namespace Engine {
class CanvasGroup;
}

namespace Vostrelin {

class UiInteractionLock;

/// A feature's widget on a screen. Unless it opts out, it neither takes nor blocks taps while the interface is locked.
class Fragment : public Component {
public:
    void InjectInteractionLock(UiInteractionLock& uiLock);
    virtual bool GateByUiInteractionLock() const { return true; }
};

/// Switches its node's taps, and their blocking, off for as long as the interface is locked.
class FragmentInteractionLockBinder : public Component {
public:
    void Bind(UiInteractionLock& uiLock);

private:
    void OnDestroy() override;
    void ApplyLockState(bool locked);

    UiInteractionLock* _uiLock = nullptr;
    Ref<CanvasGroup> _uiGroup;
};

} // namespace Vostrelin
