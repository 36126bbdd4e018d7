/*
 * Promotes the online races and completes with true when the player presses play. Showing the
 * popup is what marks the promo as seen in the save; the button plays no part in that.
 */
#include "game/race/ui/PlayNewModeRacePopupController.h"

#include "engine/ui/controls/Button.h"
#include "game/saving/SaveController.h"

namespace Vostrelin {

REGISTER_COMPONENT(PlayNewModeRacePopupView);
REGISTER_COMPONENT(PlayNewModeRacePopupController);

void PlayNewModeRacePopupView::Describe(Fields& f) {
    MultiplayerPopupView::Describe(f);
    f("_playButton", _playButton);
}

void PlayNewModeRacePopupView::OnCreate() {
    MultiplayerPopupView::OnCreate();
    _playButton->clicked.Subscribe(this, [this] { PlayClicked.Raise(); });
}

Task<> PlayNewModeRacePopupController::OnShow(CancellationToken) {
    _save->GameData().raceNewModePromoShown = true;
    // Saved here without waiting for a press, so the mark does not depend on how the popup ends.
    _save->SaveGame();
    View().PlayClicked.Subscribe(this, &PlayNewModeRacePopupController::HandlePlay);
    return {};
}

Task<> PlayNewModeRacePopupController::OnHide(CancellationToken) {
    View().PlayClicked.Unsubscribe(this);
    return {};
}

void PlayNewModeRacePopupController::HandlePlay() {
    Complete(true);
}

} // namespace Vostrelin
