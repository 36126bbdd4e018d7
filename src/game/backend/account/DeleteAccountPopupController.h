#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class CloudSaveService;
class DeleteAccountPopupView;
class PopupService;
class PromoCodesService;
class UserService;

/// Asks for an e-mail address, then deletes the player on the backend and on the device.
class DeleteAccountPopupController final : public PopupController {
private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void OnConfirmClicked(const std::string& email);
    void OnCancelClicked();
    Task<> ConfirmAsync(std::string email);

    Injected<UserService> _userService{*this};
    Injected<PopupService> _popupService{*this};
    Injected<PromoCodesService> _promoCodes{*this};
    Injected<CloudSaveService> _cloudSave{*this};
};

} // namespace Vostrelin
