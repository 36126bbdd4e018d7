#pragma once

#include "engine/ui/Sprite.h"
#include "game/economy/rewards/IReward.h"
#include "game/leagues/WeeklyLeaguesConfig.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class ScrollView;
class Text;
} // namespace Engine

namespace Vostrelin {

class IconService;
class MultiplayerService;
class RewardResolver;
class SwagBoxInfoBubble;
class SwagBoxService;
class TimeService;
class WeeklyLeagueCardView;
class WeeklyLeagueRewardsView;
class WeeklyLeagueRowView;
class WeeklyLeagueTrackItemView;
class WeeklyLeaguesFlowService;
class WeeklyLeaguesService;
struct WeeklyLeagueParticipant;

/// The weekly league: the player's league and the ladder, the time left, the rewards by place, the rules, the
/// standings with their zone lines, and over it all the week's result, from which its reward is claimed.
class WeeklyLeaguesPopupController final : public PopupController {
public:
    static constexpr char NextLeagueTitle[] = "Next league";
    static constexpr char TopLeagueTitle[] = "Top league";

    void Describe(Fields& f) override;
    /// 1 up to the fourth league; from there up to 1.25 at the top.
    static float ShieldScale(int index, int count);
    /// The place rewards as they read today: a coin formula worked out, and a reward that comes to nothing left out.
    static std::vector<WeeklyLeaguePlaceRewards> ShownRewards(const std::vector<WeeklyLeaguePlaceRewards>& ranges,
                                                              const RewardResolver& resolver);

private:
    struct Panel {
        Ref<CanvasGroup> group;
        Ref<Node> box;
    };

    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    bool AnswerBack() override;
    void Refresh();
    std::vector<std::string> LeagueNames() const;
    Sprite RewardIcon(const IReward& reward) const;
    std::string RulesText() const;
    void SetLeague(int index, const std::vector<std::string>& names);
    void SetTimeLeft();
    void SetRewards(const std::vector<WeeklyLeaguePlaceRewards>& ranges, int next);
    void SetBoxInfo();
    void SetStandings(const std::vector<WeeklyLeagueParticipant>& rows, int promotionPlaces, int demotionStart,
                      const std::string& status, int tone);
    void ScrollToPlayer(bool animated);
    void SetResult();
    /// A template may leave the week's result out: the result is then claimed as soon as the popup has shown.
    bool HasWeekResultScreen() const { return static_cast<bool>(_weekResult.group); }
    void ShowWeekResult();
    Task<> HideWeekResultAsync();
    Task<> ClaimWeekResultAsync();
    Task<> PlayShowAsync(CancellationToken ct);
    void OpenPanel(const Panel& panel, std::string_view name);
    static void ClosePanel(const Panel& panel);
    static void HidePanel(const Panel& panel);
    /// Stops what moves the target's scale and sets it back to 1.
    static Node& ResetScale(Node& target);

    // Header and ladder
    Ref<Image> _leagueIcon;
    Ref<Image> _leagueGlow;
    Ref<Text> _leagueName;
    Ref<Text> _timeLeft;
    Ref<Node> _header;
    Ref<Node> _topBar;
    Ref<Node> _trackRoot;
    Template _trackItemTemplate;
    Ref<Button> _trackButton;
    // Rewards
    Ref<Node> _rewardsBlock;
    Sprite _coinsIcon; ///< Coins on the cards, in place of their pile; optional.
    std::vector<Ref<WeeklyLeagueRewardsView>> _rangeCards;
    Ref<WeeklyLeagueRewardsView> _nextLeagueCard;
    Ref<Button> _allRewardsButton;
    Ref<SwagBoxInfoBubble> _boxInfoBubble;
    // Board
    Ref<Node> _boardBlock;
    Ref<ScrollView> _scroll;
    Ref<Node> _rowsRoot;
    Template _rowTemplate;
    Ref<Node> _promotionZone;
    Ref<Node> _demotionZone;
    Ref<WeeklyLeagueRowView> _playerRow;
    Ref<Button> _playerRowButton;
    Ref<Node> _toPromotionRoot;
    Ref<Text> _toPromotionText;
    // The badge of a result still to be settled
    Ref<Node> _resultRoot;
    Ref<Node> _promotedMark;
    Ref<Node> _demotedMark;
    Ref<Text> _resultPlace;
    // The week's result
    Panel _weekResult;
    Ref<Text> _weekResultPlace;
    Ref<Text> _weekResultMeters;
    Ref<Image> _weekResultOldShield;
    Ref<Image> _weekResultNewShield;
    Ref<Node> _weekResultRays;
    Ref<Text> _weekResultVerdict;
    Ref<Button> _weekResultButton;
    Ref<Text> _weekResultButtonLabel;
    // Rules, all rewards, all leagues
    Ref<Button> _infoButton;
    Panel _info;
    Ref<Text> _rulesText;
    std::vector<Ref<Button>> _infoCloseButtons;
    Panel _rewardsPanel;
    Ref<Node> _rewardsRowsRoot;
    Template _rewardRowTemplate;
    std::vector<Ref<Button>> _rewardsCloseButtons;
    Panel _leaguesPanel;
    Ref<Node> _leaguesGrid;
    Template _leagueCardTemplate;
    std::vector<Ref<Button>> _leaguesCloseButtons;
    // Frame
    Ref<Node> _playButtonRoot;
    Ref<Button> _playButton;

    Injected<WeeklyLeaguesService> _leagues{*this};
    Injected<WeeklyLeaguesFlowService> _flow{*this};
    Injected<MultiplayerService> _profile{*this};
    Injected<TimeService> _time{*this};
    Injected<IconService> _icons{*this};
    Injected<RewardResolver> _resolver{*this};
    Injected<SwagBoxService> _swagBoxes{*this};

    std::optional<WeeklyLeagueResult> _result;
    std::vector<Ref<WeeklyLeagueRowView>> _rows;
    std::vector<Ref<WeeklyLeagueRewardsView>> _rewardRows;
    std::vector<Ref<WeeklyLeagueCardView>> _leagueCards;
    std::vector<Ref<WeeklyLeagueTrackItemView>> _track;
    int _playerRowIndex = -1;
    std::optional<Color> _neutralColor;
};

} // namespace Vostrelin
