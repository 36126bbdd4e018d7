#pragma once

#include "engine/ui/Sprite.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
class TextInput;
} // namespace Engine

namespace Vostrelin {

class AnalyticsService;
class MultiplayerService;
class PopupService;
class WeeklyLeaguesService;

/// One avatar of the profile's grid.
class PlayerAvatarCellView final : public Component {
public:
    void Describe(Fields& f) override;
    void Bind(const Sprite& portrait);
    void SetSelected(bool selected, bool animated);
    Event<> Clicked;

private:
    void Construct() override;

    Ref<Image> _portrait;
    Ref<Button> _button;
    Ref<Node> _selected;
};

/// Where the player chooses the nickname and avatar that the leagues and races show.
class PlayerProfilePopupController final : public PopupController {
public:
    static constexpr std::string_view WrongCharactersText = "ONLY A-Z, 0-9 AND _";
    static constexpr std::string_view BadNicknameText = "YOU CAN DO BETTER";

    /// True at once when the player has chosen a nickname; otherwise asks in the lobby, and tells whether one was
    /// chosen by the time the popup closed.
    static Task<bool> EnsureNicknameAsync(PopupService& popups, MultiplayerService& profile);

    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    /// The parts come in one after another, the avatars last but the button.
    Task<> PlayShowAsync(CancellationToken ct);
    /// The nickname to save, when the field holds one that may be.
    std::optional<std::string> Validate();
    void SetError(std::string_view error);
    void ShowErrorLine(bool shown);
    /// Shakes the field as well.
    void ShowError();
    void Select(int index, bool animated);
    void HandleDone();

    Ref<Image> _avatar;
    Ref<Node> _avatarRoot;
    Ref<TextInput> _nickname;
    Ref<Node> _nicknameRoot;
    Ref<CanvasGroup> _error;
    Ref<Text> _errorText;
    Ref<Node> _title;
    Ref<Node> _cellsRoot;
    Template _cellTemplate;
    Ref<Button> _doneButton;
    Injected<MultiplayerService> _profile{*this};
    Injected<WeeklyLeaguesService> _leagues{*this};
    Injected<AnalyticsService> _analytics{*this};
    std::vector<Ref<PlayerAvatarCellView>> _cells;
    int _selected = -1;
    bool _blocked = false;
};

} // namespace Vostrelin
