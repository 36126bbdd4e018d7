/*
 * Fills the popup's labels and decides what its button does: run `_okAction` when one is set,
 * otherwise ask for a close. Each part is optional in the template, so each is tested before use.
 * `SetBlocking` changes the popup most, moving its node out of its layer to a canvas of its own.
 */
#include "game/ui/popups/ErrorPopupView.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/device/user/UserService.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/popups/PopupBackdrop.h"

namespace Vostrelin {

REGISTER_COMPONENT(ErrorPopupView);

void ErrorPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f.Optional("_headerText", _headerText);
    f.Optional("_messageText", _messageText);
    f.Optional("_okButton", _okButton);
    f.Optional("_okButtonText", _okButtonText);
    f.Optional("_userIdText", _userIdText);
}

void ErrorPopupView::OnCreate() {
    PopupView::OnCreate();
    if (_okButton) _okButton->clicked.Subscribe(this, &ErrorPopupView::OnOkClicked);
}

void ErrorPopupView::Construct() {
    // With the id "42" the label reads "User ID: 42"; without an id it is blank rather than a bare
    // prefix.
    if (_userIdText) _userIdText->SetText(_user->UserId().empty() ? "" : "User ID: " + _user->UserId());
}

void ErrorPopupView::SetContent(const std::string& header, const std::string& message, const std::string& buttonText) {
    if (_headerText) _headerText->SetText(header);
    if (_messageText) _messageText->SetText(message);
    if (_okButtonText) _okButtonText->SetText(buttonText);
}

void ErrorPopupView::SetOkButtonVisible(bool visible) {
    if (_okButton) _okButton->GetNode().SetActive(visible);
}

void ErrorPopupView::SetBlocking(std::function<void()> okAction) {
    _okAction = std::move(okAction);
    SetCloseEnabled(false);
    if (CloseButton()) CloseButton()->GetNode().SetActive(false);
    // Scaled as the loading screen is, whose canvas the popup leaves behind.
    const auto* layers = Services()->TryResolve<UILayerProvider>();
    // A missing provider or a missing Preloader layer leaves `loading` null, and the popup's
    // canvas then keeps its own reference size.
    const Ref<Node> preloader = layers ? layers->GetLayer(UILayerType::Preloader) : Ref<Node>();
    const Canvas* loading = preloader ? UiRect::Of(*preloader).RootCanvas() : nullptr;
    // Detached first, so that the canvas added below belongs to a root node and no longer depends
    // on the layer the popup was spawned in.
    GetNode().SetParent(nullptr, Keep::LocalPose);
    Canvas& canvas = GetNode().GetOrAdd<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = BlockingSortingOrder;
    if (loading) canvas.referenceSize = loading->referenceSize;
    // The shared dimmer stays behind on the main canvas.
    for (const auto* backdrop : GetNode().GetAllInChildren<PopupBackdrop>())
        backdrop->GetNode().Require<Graphic>().hidden = false;
}

void ErrorPopupView::OnOkClicked() {
    // Tested at each click, so an action set after `OnCreate` still counts.
    if (_okAction)
        _okAction();
    else
        RequestClose();
}

} // namespace Vostrelin
