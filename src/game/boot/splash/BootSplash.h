#pragma once

#include "game/common/Game.h"

namespace Engine {
class CanvasGroup;
}

namespace Vostrelin {

/// The picture that shows from the first frame until the loading screen takes over.
class BootSplash : public Component {
public:
    /// Starts the splash's fade. True when it was still showing: the caller must then be opaque at once.
    static bool HandOff();

    /// Hides the splash if nothing takes over in time.
    Task<> FallbackAsync();

    void Describe(Fields& f) override;

private:
    Task<> FadeOutAsync();

    Ref<CanvasGroup> _canvasGroup;
    float _fadeOutSec = 0.25f;
    float _fallbackHideSec = 15;
    bool _leaving = false;
};

} // namespace Vostrelin
