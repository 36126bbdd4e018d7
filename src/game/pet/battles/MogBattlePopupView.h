#pragma once

#include "engine/core/DateTime.h"
#include "engine/ui/Sprite.h"
#include "game/pet/battles/MogJudge.h"
#include "game/ui/popups/PopupView.h"

#include <array>

namespace Engine {
class CanvasGroup;
class Image;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class MogPlayerCard;
class RvButton;

using MogStats = std::array<int, 6>;

/// The looks battles' popup: the lobby with the statistics and the start, the search for an opponent, and the
/// battle with its two cards. It raises its buttons' events and never calls a service.
class MogBattlePopupView final : public PopupView {
public:
    static constexpr std::array<const char*, 6> StatColors{nullptr,   "#7CFF4F", "#FF5A4F",
                                                           "#9EC9FF", "#FFC200", nullptr};

    Task<> ShowAsync(CancellationToken ct) override;

    void ShowLobby(const MogStats& stats, const MogScore& drip);
    void ShowStart(TimeSpan freeAgainIn, int battlesLeft, int battlesTotal, int battlesForRv);
    void ShowRules(bool shown, bool instant);
    void ShowStats(const MogStats& stats);
    Task<> UpdateStatsAsync(MogStats from, MogStats to, float delay, std::function<void()> onLine,
                            CancellationToken ct);
    /// Grows one line of the statistics and lets it settle back to its size.
    Task<> PopLineAsync(int line, CancellationToken ct);
    void ScaleLine(int line, float scale);
    Task<> SearchAsync(std::vector<Sprite> avatars, std::vector<std::string> nicknames, Sprite opponentAvatar,
                       std::string opponentNickname, float seconds, float holdSeconds, std::function<void()> onFace,
                       std::function<void()> onFound, CancellationToken ct);
    void ShowBattle();
    void ShowHud(float seconds);
    void SetVersusText(std::string text);
    void ShowCountdown(std::string_view text);
    void ShowContinue();
    /// Lowers the bottom edges of `_toScreenBottom` to the bottom of the screen, wherever the view itself ends.
    void ReachScreenBottom();

    MogPlayerCard& Top() const { return *_top; }
    MogPlayerCard& Bottom() const { return *_bottom; }
    Ref<RvButton> RvStart() const { return _rvStartButton; }

    Event<> StartClicked;
    Event<> ContinueClicked;
    Event<> RulesOpened;

    void Describe(Fields& f) override;

protected:
    void OnCreate() override;

private:
    void Switch(CanvasGroup& shown);

    Ref<CanvasGroup> _lobby;
    Ref<Button> _startButton;
    Ref<RvButton> _rvStartButton;
    Ref<Text> _freeAgainText;
    Ref<Node> _battlesBadge;
    Ref<Text> _battlesBadgeText;
    Ref<Text> _statsValues;
    Ref<Text> _dripText;
    Ref<Button> _rulesButton;
    Ref<CanvasGroup> _rules;
    std::vector<Ref<Button>> _rulesClose;
    Ref<CanvasGroup> _search;
    Ref<Image> _searchAvatar;
    Ref<Text> _searchNickname;
    Ref<Text> _searchStatus;
    std::string _searchingLabel = "SEARCHING FOR OPPONENT...";
    std::string _foundLabel = "OPPONENT FOUND!";
    Ref<CanvasGroup> _battle;
    Ref<MogPlayerCard> _top;
    Ref<MogPlayerCard> _bottom;
    Ref<Text> _versusText;
    Ref<Text> _countdownText;
    Ref<Button> _continueButton;
    std::vector<Ref<CanvasGroup>> _hud;
    std::vector<Ref<UiRect>> _toScreenBottom;
};

} // namespace Vostrelin
