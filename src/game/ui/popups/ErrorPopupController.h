#pragma once

#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

/// A message with one button. Configure it between `PrepareModal` and `OpenPreparedModal`.
class ErrorPopupController : public PopupController {
public:
    using Action = std::function<void()>;

    /// The button closes the popup.
    void Configure(std::string header, std::string message, std::string buttonText);
    /// Stands in front of everything; only the caller can close it.
    void ConfigureBlocking(std::string header, std::string message, std::string buttonText, Action onButtonClicked);
    /// The button runs the action and leaves the popup open. One that is not closable is blocking.
    void ConfigureUpdate(std::string header, std::string message, std::string buttonText, bool buttonVisible,
                         bool closable, Action onButtonClicked);

private:
    Task<> OnShow(CancellationToken ct) override;

    std::string _header;
    std::string _message;
    std::string _buttonText;
    bool _blocking = false;
    /// The button runs the caller's action in a popup that still closes.
    bool _actionMode = false;
    bool _buttonVisible = true;
    Action _onButtonClicked;
};

} // namespace Vostrelin
