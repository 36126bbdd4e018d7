#include "game/boot/splash/BootSplash.h"

#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace Vostrelin {
namespace {

/// Loading makes frames long; without this limit the fade could pass in one.
constexpr float MaxFadeStepSec = 1.0f / 30;

} // namespace

REGISTER_COMPONENT(BootSplash);

void BootSplash::Describe(Fields& f) {
    f("_canvasGroup", _canvasGroup);
    f("_fadeOutSec", _fadeOutSec);
    f("_fallbackHideSec", _fallbackHideSec);
}

bool BootSplash::HandOff() {
    BootSplash* splash = Scene::Current().FindFirst<BootSplash>();
    if (!splash || splash->_leaving) return false;
    splash->FadeOutAsync().Forget();
    return true;
}

Task<> BootSplash::FallbackAsync() {
    co_await DelayRealtime(_fallbackHideSec, DestroyToken());
    if (_leaving) co_return;
    Log::Warning("[BootSplash] No preloader took over {:.0f} s after MainScene loaded — hiding the splash.",
                 _fallbackHideSec);
    co_await FadeOutAsync();
}

Task<> BootSplash::FadeOutAsync() {
    _leaving = true;
    for (float left = _fadeOutSec; left > 0; left -= std::min(Time::UnscaledDeltaTime(), MaxFadeStepSec)) {
        _canvasGroup->SetAlpha(left / _fadeOutSec);
        co_await NextFrame(DestroyToken());
    }
    GetNode().Destroy();
}

} // namespace Vostrelin
