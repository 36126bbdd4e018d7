#pragma once

#include "engine/ui/Sprite.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class AnalyticsService;
class MultiplayerService;
class PlayerProfilePopupView;
class PopupService;
class WeeklyLeaguesService;

/// Where the player chooses the nickname and avatar that the leagues and races show.
class PlayerProfilePopup final : public PopupController {
public:
    static constexpr std::string_view WrongCharactersText = "ONLY A-Z, 0-9 AND _";
    static constexpr std::string_view BadNicknameText = "YOU CAN DO BETTER";

    /// True at once when the player has chosen a nickname; otherwise asks in the lobby, and tells whether one was
    /// chosen by the time the popup closed.
    static Task<bool> EnsureNicknameAsync(PopupService& popups, MultiplayerService& profile);

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    /// The nickname to save, when the field holds one that may be.
    std::optional<std::string> Validate();
    void HandleAvatar(int index);
    void HandleDone();

    Injected<MultiplayerService> _profile{*this};
    Injected<WeeklyLeaguesService> _leagues{*this};
    Injected<AnalyticsService> _analytics{*this};
    std::vector<Sprite> _portraits;
    int _selected = -1;
    /// The filter has turned down a nickname since the popup showed.
    bool _blocked = false;
};

} // namespace Vostrelin
