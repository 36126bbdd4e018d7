#pragma once

#include "engine/ui/Text.h"
#include "game/common/Game.h"
#include "game/ui/popups/PopupView.h"

namespace Vostrelin {

class UserService;

/// A header, a message, one button, and the user id for a word with support.
class ErrorPopupView : public PopupView {
public:
    static constexpr int BlockingSortingOrder = 30000;

    void SetContent(const std::string& header, const std::string& message, const std::string& buttonText);
    /// Without an action, the button closes the popup.
    void SetOkAction(std::function<void()> okAction) { _okAction = std::move(okAction); }
    void SetOkButtonVisible(bool visible);
    /// Takes away every way of closing, gives the button `okAction`, and lifts the popup onto a canvas of its own in
    /// front of everything, scaled as the loading screen is.
    void SetBlocking(std::function<void()> okAction);

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Construct() override;
    void OnOkClicked();

    Ref<Text> _headerText;
    Ref<Text> _messageText;
    Ref<Text> _okButtonText;
    Ref<Text> _userIdText;
    Ref<Button> _okButton;
    std::function<void()> _okAction;
    Injected<UserService> _user{*this};
};

} // namespace Vostrelin
