#pragma once

#include "game/race/ui/MultiplayerPopupView.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

/// A question with two answers.
class MultiplayerConfirmPopupView final : public MultiplayerPopupView {
public:
    /// No title keeps the template's; empty answers read "OK" and "CANCEL".
    void Setup(std::string_view message, std::string_view confirm, std::string_view cancel, std::string_view title);

    void Describe(Fields& f) override;

    Event<> ConfirmClicked;
    Event<> CancelClicked;

private:
    void OnCreate() override;

    Ref<Text> _titleText;
    Ref<Text> _messageText;
    Ref<Button> _confirmButton;
    Ref<Text> _confirmLabel;
    Ref<Button> _cancelButton;
    Ref<Text> _cancelLabel;
};

/// Yes or no, or a choice between two: true for the first answer, none when closed without one.
class MultiplayerConfirmPopupController final : public ResultPopupController<std::optional<bool>> {
public:
    void Setup(std::string message, std::string confirm, std::string cancel, std::string title);
    bool Answered() const { return _answered; }

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void HandleConfirm();
    void HandleCancel();
    MultiplayerConfirmPopupView& View() const { return GetView<MultiplayerConfirmPopupView>(); }

    std::string _message;
    std::string _confirm;
    std::string _cancel;
    std::string _title;
    bool _answered = false;
};

} // namespace Vostrelin
