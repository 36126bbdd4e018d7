/*
 * Wires a button to schedule the no-ads offer popup, with the lobby as an allowed state, from
 * Start until OnDestroy.
 */
#include "game/shop/NoAdsFragment.h"

#include "engine/ui/controls/Button.h"
#include "game/shop/NoAdsOfferPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class LobbyState;

REGISTER_COMPONENT(NoAdsFragment);

void NoAdsFragment::Describe(Fields& f) {
    f("_openButton", _openButton);
}

void NoAdsFragment::Start() {
    _openButton->clicked.Subscribe(this, &NoAdsFragment::OnOpenClicked);
}

void NoAdsFragment::OnDestroy() {
    // The button may already be gone when the fragment is destroyed, hence the check.
    if (_openButton) _openButton->clicked.Unsubscribe(this);
}

void NoAdsFragment::OnOpenClicked() {
    _popups->ShowScheduled<NoAdsOfferPopupController>(PopupShowData().AddAllowedState<LobbyState>());
}

} // namespace Vostrelin
