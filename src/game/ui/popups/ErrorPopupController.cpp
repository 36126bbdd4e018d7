/*
 * Keeps the texts, flags and action given before opening, and hands them to the view once, in
 * `OnShow`, while the popup is still invisible. The configure calls only store values, so one made
 * after `OnShow` changes nothing on screen.
 */
#include "game/ui/popups/ErrorPopupController.h"

#include "game/ui/popups/ErrorPopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(ErrorPopupController);

void ErrorPopupController::Configure(std::string header, std::string message, std::string buttonText) {
    _header = std::move(header);
    _message = std::move(message);
    _buttonText = std::move(buttonText);
}

void ErrorPopupController::ConfigureBlocking(std::string header, std::string message, std::string buttonText,
                                             Action onButtonClicked) {
    Configure(std::move(header), std::move(message), std::move(buttonText));
    _onButtonClicked = std::move(onButtonClicked);
    _blocking = true;
}

// Both flags follow from `closable`: false gives `_blocking` = true and `_actionMode` = false,
// true gives the reverse. The button gets the action in either case.
void ErrorPopupController::ConfigureUpdate(std::string header, std::string message, std::string buttonText,
                                           bool buttonVisible, bool closable, Action onButtonClicked) {
    Configure(std::move(header), std::move(message), std::move(buttonText));
    _onButtonClicked = std::move(onButtonClicked);
    _blocking = !closable;
    _actionMode = closable;
    _buttonVisible = buttonVisible;
}

Task<> ErrorPopupController::OnShow(CancellationToken) {
    const Ref<ErrorPopupView> view = FindView<ErrorPopupView>();
    // A view of another class is left as its template made it, and the popup still opens.
    if (!view) return {};
    view->SetContent(_header, _message, _buttonText);
    if (_blocking)
        view->SetBlocking(_onButtonClicked);
    else if (_actionMode)
        view->SetOkAction(_onButtonClicked);
    view->SetOkButtonVisible(_buttonVisible);
    return {};
}

} // namespace Vostrelin
