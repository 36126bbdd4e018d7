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
    /// Makes this the splash the loading screen hands off from, and lifts it out of the boot scene's tree so that
    /// whatever replaces that tree leaves it standing.
    void KeepAcrossSceneLoad();
    /// Fades the splash out now, whoever else may be fading it.
    void Leave();
    /// Starts the wait after which the splash hides itself.
    void OnMainSceneLoaded();

    void Describe(Fields& f) override;

private:
    void OnDestroy() override;
    Task<> FadeOutAsync();

    static inline BootSplash* _instance = nullptr;

    Ref<CanvasGroup> _canvasGroup;
    float _fadeOutSec = 0.25f;
    float _fallbackHideSec = 15;
    bool _leaving = false;
};

} // namespace Vostrelin
