#pragma once

#include "engine/ui/Sprite.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class MultiplayerService;
class WeeklyLeagueAvatarSlotView;
class WeeklyLeaguesService;

/// The search for a group while the week recruits: a ring of opponents that fills, and the time left. True when the
/// search is over, false when cancelled.
class WeeklyLeaguesMatchmakingPopupController final : public ResultPopupController<bool> {
public:
    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    Task<> SearchAsync(CancellationToken ct);
    Task<> PlaySearchAsync(CancellationToken ct);
    Task<> CountdownAsync(CancellationToken ct);
    void SetCountdown();
    void SetProgress(float fill, std::string text);
    void HideSlots();
    void RevealSlot(size_t index);

    Ref<Image> _leagueIcon;
    Ref<Image> _playerAvatar;
    Ref<Text> _leagueName;
    Ref<Text> _progressText;
    std::vector<Ref<WeeklyLeagueAvatarSlotView>> _slots;
    Ref<Node> _progressFill;
    Ref<Button> _cancelButton;
    float _searchSeconds = 3.6f;
    Ref<Node> _shield;
    Ref<Node> _ring;
    Ref<Node> _center;
    Ref<Node> _bottomBlock;
    Injected<WeeklyLeaguesService> _leagues{*this};
    Injected<MultiplayerService> _profile{*this};
    std::vector<Sprite> _opponents;
    CancellationSource _search;
};

} // namespace Vostrelin
