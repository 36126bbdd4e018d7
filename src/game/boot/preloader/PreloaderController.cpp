/*
 * Switches the loading screen's node on and off around the view's animations. The node goes
 * inactive only when the fade-out has ended, and the caller's callback runs after that.
 */
#include "game/boot/preloader/PreloaderController.h"

#include "game/boot/preloader/PreloaderView.h"
#include "game/boot/splash/BootSplash.h"

namespace Vostrelin {

REGISTER_COMPONENT(PreloaderController);

void PreloaderController::Describe(Fields& f) {
    f("_view", _view);
}

void PreloaderController::Show() {
    GetNode().SetActive(true);
    // Reset before the view appears, so that a bar left full by an earlier sequence does not show.
    _view->SetProgressImmediate(0);
    if (BootSplash::HandOff())
        _view->ShowImmediate();
    else
        _view->FadeIn();
}

void PreloaderController::TweenToFullAndHide(float duration, std::function<void()> onComplete) {
    _view->TweenToFull(duration, [this, onComplete] {
        _view->FadeOut([this, onComplete] {
            GetNode().SetActive(false);
            onComplete();
        });
    });
}

} // namespace Vostrelin
