/*
 * Declares the popup that asks whether to create or join a friends room, split into a view that
 * raises events and a controller that turns them into a result.
 */
#pragma once

#include "game/race/ui/MultiplayerPopupView.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
}

namespace Vostrelin {

// None is 0, so a value-initialised choice means that nothing was chosen.
enum class FriendsRoomChoice : int32_t { None = 0, Create = 1, Join = 2 };

class PlayWithFriendsPopupView final : public MultiplayerPopupView {
public:
    void Describe(Fields& f) override;

    Event<> CreateClicked;
    Event<> JoinClicked;

private:
    void OnCreate() override;

    Ref<Button> _createButton;
    Ref<Button> _joinButton;
};

/// Create a friends room, or join one by its code. Closing it chooses nothing.
class PlayWithFriendsPopupController final : public ResultPopupController<FriendsRoomChoice> {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    PlayWithFriendsPopupView& View() const { return GetView<PlayWithFriendsPopupView>(); }
};

} // namespace Vostrelin
