/*
 * Leads from the lobby to the pet room and keeps the badge current. Start draws the badge once,
 * and each change of owned or equipped items asks the service again.
 */
#include "game/screens/lobby/TamagochiFragment.h"

#include "engine/ui/controls/Button.h"
#include "game/screens/lobby/LobbyScreen.h"
#include "game/swag/SwagBoxService.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiFragment);

void TamagochiFragment::Describe(Fields& f) {
    f("_toTamagochiButton", _toTamagochiButton);
    f.Optional("_newBadge", _newBadge);
}

void TamagochiFragment::Start() {
    _toTamagochiButton->clicked.Subscribe(this, &TamagochiFragment::OnClicked);
    _swag->OnOwnedChanged.Subscribe(this, &TamagochiFragment::RefreshBadge);
    _swag->OnEquippedChanged.Subscribe(this, &TamagochiFragment::RefreshBadge);
    RefreshBadge();
}

void TamagochiFragment::OnDestroy() {
    if (!_swag) return;
    _swag->OnOwnedChanged.Unsubscribe(this);
    _swag->OnEquippedChanged.Unsubscribe(this);
}

void TamagochiFragment::RefreshBadge() {
    if (_newBadge) _newBadge->SetActive(_swag->HasNewItems());
}

void TamagochiFragment::OnClicked() {
    // Through the lobby, which covers the way with clouds and takes no other press meanwhile.
    LobbyScreen* lobby = GetNode().GetInParent<LobbyScreen>();
    // Checked before the button is touched: with no lobby above it, a press does nothing and the
    // button stays usable.
    if (!lobby) return;
    // Nothing here enables the button again, so one press is all this instance passes on.
    _toTamagochiButton->SetInteractable(false);
    _toTamagochiButton->clicked.Unsubscribe(this);
    lobby->OnTamagochiClicked();
}

} // namespace Vostrelin
