#include "game/ui/popups/ErrorPopupView.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "game/device/user/UserService.h"
#include "game/ui/popups/PopupBackdrop.h"

namespace Vostrelin {

REGISTER_COMPONENT(ErrorPopupView);

void ErrorPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_headerText", _headerText);
    f("_messageText", _messageText);
    f("_okButton", _okButton);
    f("_okButtonText", _okButtonText);
    f("_userIdText", _userIdText);
}

void ErrorPopupView::OnCreate() {
    PopupView::OnCreate();
    _okButton->clicked.Subscribe(this, &ErrorPopupView::OnOkClicked);
}

void ErrorPopupView::Construct() {
    _userIdText->SetText(_user->UserId().empty() ? "" : "User ID: " + _user->UserId());
}

void ErrorPopupView::SetContent(const std::string& header, const std::string& message, const std::string& buttonText) {
    _headerText->SetText(header);
    _messageText->SetText(message);
    _okButtonText->SetText(buttonText);
}

void ErrorPopupView::SetOkButtonVisible(bool visible) {
    _okButton->GetNode().SetActive(visible);
}

void ErrorPopupView::SetBlocking() {
    SetCloseEnabled(false);
    CloseButton()->GetNode().SetActive(false);
    GetNode().SetParent(nullptr, Keep::LocalPose);
    GetNode().GetOrAdd<Canvas>().sortingOrder = BlockingSortingOrder;
    // The shared dimmer stays behind on the main canvas.
    for (const auto* backdrop : GetNode().GetAllInChildren<PopupBackdrop>())
        backdrop->GetNode().Require<Graphic>().hidden = false;
}

void ErrorPopupView::OnOkClicked() {
    if (_okAction)
        _okAction();
    else
        RequestClose();
}

} // namespace Vostrelin
