#pragma once

#include "game/race/ui/MultiplayerPopupView.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
}

namespace Vostrelin {

class SaveController;

class PlayNewModeRacePopupView final : public MultiplayerPopupView {
public:
    void Describe(Fields& f) override;

    Event<> PlayClicked;

private:
    void OnCreate() override;

    Ref<Button> _playButton;
};

/// Shows the online races once per save; true when the player wants to race now.
class PlayNewModeRacePopupController final : public ResultPopupController<bool> {
private:
    /// The promo counts as shown once it is on screen, whatever the player does next.
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void HandlePlay();
    PlayNewModeRacePopupView& View() const { return GetView<PlayNewModeRacePopupView>(); }

    Injected<SaveController> _save{*this};
};

} // namespace Vostrelin
