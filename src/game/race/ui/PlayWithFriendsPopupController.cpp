/*
 * Lets the player choose between creating a friends room and joining one. The view turns button
 * presses into events, and the controller completes with the matching choice.
 */
#include "game/race/ui/PlayWithFriendsPopupController.h"

#include "engine/ui/controls/Button.h"

namespace Vostrelin {

REGISTER_COMPONENT(PlayWithFriendsPopupView);
REGISTER_COMPONENT(PlayWithFriendsPopupController);

void PlayWithFriendsPopupView::Describe(Fields& f) {
    MultiplayerPopupView::Describe(f);
    f("_createButton", _createButton);
    f("_joinButton", _joinButton);
}

void PlayWithFriendsPopupView::OnCreate() {
    MultiplayerPopupView::OnCreate();
    _createButton->clicked.Subscribe(this, [this] { CreateClicked.Raise(); });
    _joinButton->clicked.Subscribe(this, [this] { JoinClicked.Raise(); });
}

Task<> PlayWithFriendsPopupController::OnShow(CancellationToken) {
    // The lambdas are registered under this, which lets OnHide remove them by owner; left in
    // place, they would pile up with each showing.
    View().CreateClicked.Subscribe(this, [this] { Complete(FriendsRoomChoice::Create); });
    View().JoinClicked.Subscribe(this, [this] { Complete(FriendsRoomChoice::Join); });
    return {};
}

Task<> PlayWithFriendsPopupController::OnHide(CancellationToken) {
    View().CreateClicked.Unsubscribe(this);
    View().JoinClicked.Unsubscribe(this);
    return {};
}

} // namespace Vostrelin
