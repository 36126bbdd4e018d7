#include "game/screens/lobby/TamagochiFragment.h"

#include "engine/ui/controls/Button.h"
#include "game/screens/lobby/LobbyScreen.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiFragment);

void TamagochiFragment::Describe(Fields& f) {
    f("_toTamagochiButton", _toTamagochiButton);
}

void TamagochiFragment::Start() {
    _toTamagochiButton->clicked.Subscribe(this, &TamagochiFragment::OnClicked);
}

void TamagochiFragment::OnClicked() {
    // Through the lobby, which covers the way with clouds and takes no other press meanwhile.
    LobbyScreen* lobby = GetNode().GetInParent<LobbyScreen>();
    if (!lobby) return;
    _toTamagochiButton->SetInteractable(false);
    _toTamagochiButton->clicked.Unsubscribe(this);
    lobby->OnTamagochiClicked();
}

} // namespace Vostrelin
