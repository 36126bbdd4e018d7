#pragma once

#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class TextInput;
} // namespace Engine

namespace Vostrelin {

class CloudSaveService;
class PopupService;
class PromoCodesService;
class UserService;

/// Asks for an e-mail address, then deletes the player on the backend and on the device.
class DeleteAccountPopupController final : public PopupController {
public:
    static bool ValidateEmail(std::string_view email);

    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;
    void OnConfirmClicked();
    void OnCancelClicked();
    Task<> ConfirmAsync(std::string email);

    Ref<Button> _confirmButton;
    Ref<Button> _cancelButton;
    Ref<TextInput> _emailInputField;
    Ref<Node> _emailHint;
    Injected<UserService> _userService{*this};
    Injected<PopupService> _popupService{*this};
    Injected<PromoCodesService> _promoCodes{*this};
    Injected<CloudSaveService> _cloudSave{*this};
};

} // namespace Vostrelin
