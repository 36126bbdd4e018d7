#pragma once

#include "game/ui/popups/AnimatedPopupView.h"

namespace Engine {
class TextInput;
} // namespace Engine

namespace Vostrelin {

/// The e-mail field and the two buttons. Confirm speaks only for a well-formed address; otherwise it shows the hint.
class DeleteAccountPopupView final : public AnimatedPopupView {
public:
    /// One or more word characters, dots or hyphens, an at sign, then a domain of parts joined by dots: the first
    /// of word characters or hyphens, each other of two or more word characters. Nothing is trimmed.
    static bool ValidateEmail(std::string_view email);

    Event<const std::string&> ConfirmClicked;
    Event<> CancelClicked;

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void OnConfirmClicked();
    void OnCancelClicked();
    void OnEmailValueChanged(const std::string& text);

    Ref<Button> _confirmButton;
    Ref<Button> _cancelButton;
    Ref<TextInput> _emailInputField;
    Ref<Node> _emailHint;
};

} // namespace Vostrelin
