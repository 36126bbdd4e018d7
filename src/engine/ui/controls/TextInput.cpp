/*
 * Edits one line of text while focused, and shows it through a label, a caret and a selection box.
 * Update reads the keyboard; typing, pasting and erasing all end in SetText, which raises changed
 * after SetTextWithoutNotify has stored the text, limited the caret and redrawn. _caretIndex
 * counts characters, not bytes, so an edit decodes the text, changes it and encodes it again. A
 * selection covers the whole text or nothing.
 */
#include "engine/ui/controls/TextInput.h"

#include "engine/core/Strings.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace Engine {

REGISTER_COMPONENT(TextInput);

void TextInput::Describe(Fields& f) {
    Selectable::Describe(f);
    f("text", _text);
    f("characterLimit", characterLimit);
    f("password", _password);
    f("label", _label);
    f.Optional("placeholder", _placeholder);
    f.Optional("caret", _caret);
    f.Optional("selection", _selection);
    f.Optional("selectAllOnFocus", selectAllOnFocus);
}

void TextInput::SetText(std::string text) {
    if (text == _text) return;
    SetTextWithoutNotify(std::move(text));
    changed.Raise(std::string(_text));
}

void TextInput::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    if (_text.empty()) _allSelected = false;
    // A shorter text may end before the old caret, and Insert and Erase use the index as a
    // position in the text.
    _caretIndex = std::min<std::size_t>(_caretIndex, Strings::Length(_text));
    Show();
}

void TextInput::SetPassword(bool password) {
    _password = password;
    Show();
}

void TextInput::Focus() {
    if (_focused || !IsInteractable()) return;
    _focused = true;
    MoveCaretToEnd();
    _allSelected = selectAllOnFocus && !_text.empty();
    ShowCaret();
    focused.Raise();
}

void TextInput::Unfocus() {
    // Clearing the flag first makes a second call do nothing, even one from a listener of
    // editingEnded.
    if (!std::exchange(_focused, false)) return;
    _allSelected = false;
    ShowCaret();
    editingEnded.Raise(std::string(_text));
}

void TextInput::MoveCaretToEnd() {
    _caretIndex = Strings::Length(_text);
    _blinkSeconds = 0;
}

void TextInput::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // The press that focuses leaves the caret at the end; later presses place it.
    if (!_focused) return Focus();
    Deselect();
    const float x = _label->GetRect().ScreenToLocal(event.position).x;
    // Counts the characters whose middle lies left of the press. With origins 0, 10 and 20 and
    // advances of 10, a press at 17 passes the middles 5 and 15, so the caret goes to index 2.
    _caretIndex = std::ranges::count_if(_label->GetLayout().characters, [x](const PlacedCharacter& character) {
        return character.origin.x + character.advance / 2 < x;
    });
    _blinkSeconds = 0;
}

void TextInput::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void TextInput::OnDisable() {
    Selectable::OnDisable();
    // Being disabled ends the editing without raising editingEnded.
    _focused = false;
    _allSelected = false;
}

void TextInput::Update() {
    if (!_focused) return;
    if (!IsInteractable()) return Unfocus();
    const std::size_t oldIndex = _caretIndex;
    // What was typed before a press elsewhere is the field's still.
    ReadKeyboard();
    // Enter, or a listener to a change, may have ended the editing meanwhile.
    if (!_focused) return;
    if (Input::PointerPressed() && Ui::PressTargetAt(Input::PointerPosition()) != &GetNode()) return Unfocus();
    // A moved caret restarts the blink, so it stays visible while it travels.
    _blinkSeconds = _caretIndex == oldIndex ? _blinkSeconds + Time::UnscaledDeltaTime() : 0;
    ShowCaret();
}

void TextInput::ReadKeyboard() {
    Insert(Input::TypedText());
    if (Input::KeyPressed(Key::Paste)) Insert(Application::Current().Clipboard());
    const bool back = Strikes(Key::Backspace);
    const bool forward = Strikes(Key::Delete);
    if (_allSelected && (back || forward)) {
        EraseAll();
    } else {
        // Stepping back first makes the index name the character before the caret: in "abc" with
        // the caret at 3, index 2 goes.
        if (back && _caretIndex > 0) Erase(--_caretIndex);
        // At the end of the text this erases nothing, and SetText returns early on the equal text.
        if (forward) Erase(_caretIndex);
    }
    if (Strikes(Key::Left)) {
        Deselect();
        if (_caretIndex > 0) --_caretIndex;
    }
    if (Strikes(Key::Right)) {
        Deselect();
        if (std::cmp_less(_caretIndex, Strings::Length(_text))) ++_caretIndex;
    }
    if (Input::KeyPressed(Key::Home)) {
        Deselect();
        _caretIndex = 0;
    }
    if (Input::KeyPressed(Key::End)) {
        Deselect();
        MoveCaretToEnd();
    }
    if (Input::KeyPressed(Key::Enter)) {
        // Listeners hear submitted before the editingEnded that Unfocus raises.
        submitted.Raise(std::string(_text));
        Unfocus();
    }
}

bool TextInput::Strikes(Key key) {
    constexpr float FirstRepeatSeconds = 0.45f;
    constexpr float RepeatSeconds = 0.05f;
    const bool pressed = Input::KeyPressed(key);
    if (!pressed && !(Input::KeyHeld(key) && Time::UnscaledNow() >= _nextRepeatTime)) return false;
    // A held key strikes again after 0.45 seconds and then about 20 times a second, at most once a
    // frame. The keys share this time, so pressing another one delays the repeat.
    _nextRepeatTime = Time::UnscaledNow() + (pressed ? FirstRepeatSeconds : RepeatSeconds);
    return true;
}

void TextInput::Insert(std::string_view typed) {
    std::u32string accepted = Strings::Decode(typed);
    std::erase_if(accepted, [this](char32_t character) {
        return Strings::IsControl(character) || (acceptsCharacter && !acceptsCharacter(character));
    });
    // Input that is refused entirely leaves the selection as it was.
    if (accepted.empty()) return;
    // Over a selection, what the field takes replaces the whole text.
    std::u32string characters;
    if (std::exchange(_allSelected, false))
        _caretIndex = 0;
    else
        characters = Strings::Decode(_text);
    for (const char32_t character : accepted) {
        // With a limit of 5, typing "xy" at the end of "abcd" adds the x alone. A selected text
        // does not count, as it is being replaced.
        if (characterLimit > 0 && std::ssize(characters) >= characterLimit) break;
        characters.insert(_caretIndex++, 1, character);
    }
    SetText(Strings::Encode(characters));
}

void TextInput::Erase(std::size_t index) {
    SetText(Strings::Encode(Strings::Decode(_text).erase(index, 1)));
}

void TextInput::EraseAll() {
    // The selection and caret are reset before SetText, so listeners to changed already find them
    // settled.
    _allSelected = false;
    _caretIndex = 0;
    SetText("");
}

void TextInput::Deselect() {
    if (!std::exchange(_allSelected, false)) return;
    _blinkSeconds = 0;
    ShowCaret();
}

void TextInput::Show() {
    // Typed markup must appear as typed, and not be read as formatting.
    _label->SetRichText(false);
    // One star for each character keeps the caret's index valid for the label's characters.
    _label->SetText(_password ? std::string(Strings::Length(_text), '*') : _text);
    if (_placeholder) _placeholder->SetActive(_text.empty());
    ShowCaret();
}

void TextInput::ShowCaret() {
    const std::vector<PlacedCharacter>& placed = _label->GetLayout().characters;
    if (_selection) {
        _selection->GetNode().SetActive(_focused && _allSelected && !placed.empty());
        if (_selection->GetNode().IsActiveSelf()) {
            const float left = placed.front().origin.x;
            const float right = placed.back().origin.x + placed.back().advance;
            const Rect box = _label->Margin().Shrink(_label->GetRect().LocalRect());
            _selection->SetSizeAlong(0, right - left);
            _selection->GetNode().SetPosition(
                _label->GetNode().TransformPoint({(left + right) / 2, box.Center().y, 0}));
        }
    }
    if (!_caret) return;
    // Shown for the first 0.6 of each second.
    _caret->GetNode().SetActive(_focused && Repeat(_blinkSeconds, 1) < 0.6f);
    if (!_focused) return;
    const Rect box = _label->Margin().Shrink(_label->GetRect().LocalRect());
    // With no characters to stand beside, the caret takes the place that the label's alignment
    // gives; otherwise it stands before its character or after the last one.
    float x = box.PointAt(FractionFromTopLeft(_label->GetAlignment())).x;
    if (!placed.empty())
        x = _caretIndex < placed.size() ? placed[_caretIndex].origin.x : placed.back().origin.x + placed.back().advance;
    _caret->GetNode().SetPosition(_label->GetNode().TransformPoint({x, box.Center().y, 0}));
}

} // namespace Engine
