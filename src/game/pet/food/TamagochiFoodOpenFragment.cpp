/*
 * Opens the pet food popup from a button, with `_open` held from the click until the popup has
 * closed, so that clicks in between do nothing.
 */
#include "game/pet/food/TamagochiFoodOpenFragment.h"

#include "engine/ui/controls/Button.h"
#include "game/pet/food/TamagochiFoodPopup.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiFoodOpenFragment);

void TamagochiFoodOpenFragment::Describe(Fields& f) {
    f("_openButton", _openButton);
}

void TamagochiFoodOpenFragment::Start() {
    _openButton->clicked.Subscribe(this, [this] {
        if (!_open) OpenAsync().Forget();
    });
}

Task<> TamagochiFoodOpenFragment::OpenAsync() {
    _open = true;
    // Runs however the coroutine ends, by an exception too, so the button can't stay blocked.
    const ScopeExit closed([this] { _open = false; });
    co_await _popups->ShowScheduled<TamagochiFoodPopup>().Closed();
}

} // namespace Vostrelin
