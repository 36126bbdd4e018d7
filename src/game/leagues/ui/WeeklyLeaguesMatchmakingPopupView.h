#pragma once

#include "engine/core/TimeSpan.h"
#include "engine/ui/Sprite.h"
#include "game/ui/popups/PopupView.h"

#include <functional>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class WeeklyLeagueAvatarSlotView;

/// The search for a group: the league's shield, the player in the middle of a ring of opponents that fill one by one,
/// and a bar of the recruiting time left.
class WeeklyLeaguesMatchmakingPopupView final : public PopupView {
public:
    void Describe(Fields& f) override;

    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override;

    /// Every slot hidden, and a full bar of the group's size.
    void Setup(int leagueIndex, const std::string& leagueName, const Sprite& player,
               const std::vector<Sprite>& opponents, int groupSize);
    /// The share of the recruiting time still left, and that time.
    void SetCountdown(TimeSpan left, TimeSpan total);
    void SetProgress(float fill, std::string text);
    void HideSlots();
    /// The opponents repeat in order when there are more slots than them.
    void RevealSlot(size_t index);
    /// Fills the ring once, then again and again while `searching` holds; then all at once, and a last beat.
    Task<> PlaySearchAsync(std::function<bool()> searching, CancellationToken ct);

    Event<> CancelClicked;

private:
    void OnCreate() override;

    Ref<Image> _leagueIcon;
    Ref<Image> _playerAvatar;
    Ref<Text> _leagueName;
    Ref<Text> _progressText;
    std::vector<Ref<WeeklyLeagueAvatarSlotView>> _slots;
    Ref<Node> _progressFill;
    Ref<Button> _cancelButton;
    float _searchSeconds = 3.6f;
    Ref<CanvasGroup> _backdrop;
    Ref<Node> _shield;
    Ref<Node> _ring;
    Ref<Node> _center;
    Ref<Node> _bottomBlock;
    std::vector<Sprite> _opponents;
};

} // namespace Vostrelin
