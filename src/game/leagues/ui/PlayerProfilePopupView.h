#pragma once

#include "engine/ui/Sprite.h"
#include "game/ui/popups/PopupView.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
class TextInput;
} // namespace Engine

namespace Vostrelin {

/// One avatar of the profile's grid.
class PlayerAvatarCellView final : public Component {
public:
    void Describe(Fields& f) override;
    /// An empty badge hides it.
    void Bind(const Sprite& portrait, bool locked, const Sprite& badge);
    void SetSelected(bool selected, bool popIn);

    Event<> Clicked;

private:
    void Construct() override;

    Ref<Image> _portrait;
    Ref<Button> _button;
    Ref<Node> _selected;
    Ref<Node> _locked;
    Ref<Image> _leagueBadge;
};

/// The profile's nickname field, its error line and the avatar grid. Every widget may be left out of the template.
class PlayerProfilePopupView final : public PopupView {
public:
    void Describe(Fields& f) override;

    /// The parts come in one after another, the avatars last but the button.
    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override;

    /// One shown cell per portrait, with `selected` marked at once.
    void SetAvatars(const std::vector<Sprite>& portraits, int selected);
    /// An index beyond the cells marks none; an empty portrait empties the large avatar.
    void Select(int index, const Sprite& portrait, bool animated);
    /// Without raising `NicknameChanged`.
    void SetNickname(std::string_view text);
    std::string Nickname() const;
    /// An empty error leaves the last text in place and hides the line.
    void SetValid(bool valid, std::string_view error);
    /// Shown, it fades in and shakes the nickname row.
    void ShowError(bool shown);
    void FocusNickname();

    Event<int> AvatarClicked;
    Event<> DoneClicked;
    Event<> NicknameChanged;

private:
    void OnCreate() override;
    void SetErrorLine(bool shown);
    /// The popup takes input only once it has opened, a moment after it is told to focus.
    static Task<> FocusWhenOpenAsync(Ref<TextInput> field, CancellationToken ct);

    Ref<Image> _avatar;
    Ref<TextInput> _nickname;
    Ref<CanvasGroup> _error;
    Ref<Text> _errorText;
    Ref<Node> _cellsRoot;
    Template _cellTemplate;
    Ref<Button> _doneButton;
    Ref<CanvasGroup> _backdrop;
    Ref<Node> _title;
    Ref<Node> _avatarRoot;
    Ref<Node> _nicknameRoot;
    Ref<Node> _avatarsPanel;
    Ref<Node> _doneButtonRoot;

    std::vector<Ref<PlayerAvatarCellView>> _cells;
    int _selected = -1;
};

} // namespace Vostrelin
