/*
 * Collects an address and raises an event for the controller once it passes validation. Button
 * clicks and text changes arrive from the controls subscribed in Construct. The hint node is
 * optional, so each use of it is guarded.
 */
#include "game/backend/account/DeleteAccountPopupView.h"

#include "engine/core/Strings.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"

namespace Vostrelin {

namespace {

// Decodes first, so that minLength counts characters and not bytes: a single accented letter takes
// two bytes in UTF-8 but has length 1. With a minLength of 1 or more, empty text fails.
bool IsWord(std::string_view text, size_t minLength, std::u32string_view alsoAllowed = {}) {
    const std::u32string characters = Strings::Decode(text);
    return characters.size() >= minLength && std::ranges::all_of(characters, [&](char32_t c) {
               return Strings::IsWordCharacter(c) || alsoAllowed.find(c) != std::u32string_view::npos;
           });
}

} // namespace

REGISTER_COMPONENT(DeleteAccountPopupView);

bool DeleteAccountPopupView::ValidateEmail(std::string_view email) {
    // Exactly two halves means exactly one at sign.
    const std::vector<std::string> halves = Strings::Split(email, '@');
    if (halves.size() != 2 || !IsWord(halves[0], 1, U".-")) return false;
    const std::vector<std::string> labels = Strings::Split(halves[1], '.');
    // The domain "mail.co" gives "mail" and "co" and passes. "b.c" fails, because "c" is shorter
    // than two characters, and "mail" fails for having only one label.
    return labels.size() >= 2 && IsWord(labels[0], 1, U"-") &&
           std::all_of(labels.begin() + 1, labels.end(), [](const std::string& label) { return IsWord(label, 2); });
}

void DeleteAccountPopupView::Describe(Fields& f) {
    AnimatedPopupView::Describe(f);
    f("_confirmButton", _confirmButton);
    f("_cancelButton", _cancelButton);
    f("_emailInputField", _emailInputField);
    f.Optional("_emailHint", _emailHint);
}

void DeleteAccountPopupView::Construct() {
    _confirmButton->clicked.Subscribe(this, &DeleteAccountPopupView::OnConfirmClicked);
    _cancelButton->clicked.Subscribe(this, &DeleteAccountPopupView::OnCancelClicked);
    _emailInputField->changed.Subscribe(this, &DeleteAccountPopupView::OnEmailValueChanged);
}

void DeleteAccountPopupView::OnEmailValueChanged(const std::string&) {
    // Any edit hides the hint; the text is not checked again until the next confirm.
    if (_emailHint) _emailHint->SetActive(false);
}

void DeleteAccountPopupView::OnConfirmClicked() {
    const std::string email = _emailInputField->GetText();
    if (ValidateEmail(email))
        ConfirmClicked.Raise(email);
    else if (_emailHint)
        _emailHint->SetActive(true);
}

void DeleteAccountPopupView::OnCancelClicked() {
    CancelClicked.Raise();
}

} // namespace Vostrelin
