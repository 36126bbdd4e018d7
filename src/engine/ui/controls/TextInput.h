#pragma once

#include "engine/ui/controls/Selectable.h"

#include <functional>
#include <string>

namespace Engine {

class Text;
enum class Key;

/// A one-line text field. A tap gives it the keyboard; Enter or a press elsewhere ends the editing.
class TextInput : public Selectable {
public:
    /// In characters; 0 is no limit. It applies to typing only.
    int characterLimit = 0;
    /// When set, typed and pasted characters that it refuses are dropped.
    std::function<bool(char32_t)> acceptsCharacter;
    /// Focusing selects the whole text, which what is typed next then replaces.
    bool selectAllOnFocus = false;

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    void SetPassword(bool password);
    Text& Label() const { return *_label; }

    bool IsFocused() const { return _focused; }
    /// Until the caret moves, the field loses the keyboard, or the text is typed over or erased.
    bool IsAllSelected() const { return _allSelected; }
    void Focus();
    void Unfocus();
    void MoveCaretToEnd();

    Event<const std::string&> changed;
    Event<const std::string&> submitted;
    Event<const std::string&> editingEnded;
    Event<> focused;

    void OnPointerDown(const PointerEvent& event) override;
    void Describe(Fields& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ReadKeyboard();
    /// True as the key goes down, and again and again once it has been held a moment.
    bool Strikes(Key key);
    void Insert(std::string_view typed);
    void Erase(std::size_t index);
    void EraseAll();
    void Deselect();
    void Show();
    void ShowCaret();

    std::string _text;
    bool _password = false;
    Ref<Text> _label;
    Ref<Node> _placeholder;
    Ref<UiRect> _caret;
    Ref<UiRect> _selection;
    bool _focused = false;
    bool _allSelected = false;
    std::size_t _caretIndex = 0;
    float _nextRepeatTime = 0;
    float _blinkSeconds = 0;
};

} // namespace Engine
