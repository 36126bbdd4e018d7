#pragma once

#include "game/race/ui/MultiplayerPopupView.h"
#include "game/rules/RoomListing.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Text;
class TextInput;
} // namespace Engine

namespace Vostrelin {

class MultiplayerPasswordPopupView final : public MultiplayerPopupView {
public:
    static constexpr char WrongPasswordText[] = "WRONG PASSWORD";

    void SetRoomName(std::string_view name);
    /// Shown only when there is one.
    void SetError(std::string_view error);
    /// Without surrounding blanks.
    std::string Password() const;

    void Describe(Fields& f) override;

    Event<> JoinClicked;

private:
    void OnCreate() override;

    Ref<Text> _titleText;
    Ref<Text> _roomNameText;
    Ref<TextInput> _passwordInput;
    Ref<Button> _joinButton;
    Ref<Text> _errorText;
};

/// Asks for a private room's password, and answers only one that the room's verifier accepts.
class MultiplayerPasswordPopupController final : public ResultPopupController<std::optional<std::string>> {
public:
    void Setup(RoomListing room) { _room = std::move(room); }

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void HandleJoin();
    MultiplayerPasswordPopupView& View() const { return GetView<MultiplayerPasswordPopupView>(); }

    std::optional<RoomListing> _room;
};

} // namespace Vostrelin
