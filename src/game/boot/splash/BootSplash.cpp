/*
 * Keeps one splash picture up across the scene change and removes it by fading. The fade starts
 * when the loading screen calls HandOff, when Leave is called, or when the fallback wait runs out,
 * and it ends by destroying the node.
 */
#include "game/boot/splash/BootSplash.h"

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
    if (!_instance || _instance->_leaving) return false;
    _instance->FadeOutAsync().Forget();
    return true;
}

void BootSplash::KeepAcrossSceneLoad() {
    _instance = this;
    GetNode().SetParent(nullptr, Keep::LocalPose);
}

void BootSplash::Leave() {
    FadeOutAsync().Forget();
}

void BootSplash::OnMainSceneLoaded() {
    FallbackAsync().Forget();
}

void BootSplash::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

Task<> BootSplash::FallbackAsync() {
    co_await DelayRealtime(_fallbackHideSec, DestroyToken());
    // A fade that began during the wait already owns the ending, so the fallback must not start a
    // second one.
    if (_leaving) co_return;
    Log::Warning("[BootSplash] No preloader took over {:.0f} s after MainScene loaded — hiding the splash.",
                 _fallbackHideSec);
    co_await FadeOutAsync();
}

Task<> BootSplash::FadeOutAsync() {
    _leaving = true;
    // Without a group to fade, the splash goes at once.
    for (float left = _canvasGroup ? _fadeOutSec : 0; left > 0;
         left -= std::min(Time::UnscaledDeltaTime(), MaxFadeStepSec)) {
        // With the default 0.25 s and steps of at most 1/30 s, the fade takes at least eight
        // frames, however long each one is.
        _canvasGroup->SetAlpha(left / _fadeOutSec);
        co_await NextFrame(DestroyToken());
    }
    GetNode().Destroy();
}

} // namespace Vostrelin
