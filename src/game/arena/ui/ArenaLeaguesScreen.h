#pragma once

#include "engine/core/DateTime.h"
#include "game/arena/leagues/ArenaLeaguesData.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Image;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class ArenaLeagueService;
class ArenaLeaguesPedestalView;
class ArenaLeaguesUserView;
class PopupService;
class RankStatusView;
class UniversalRewardsService;

namespace ArenaLeaguesTexts {
inline constexpr char PromotionInfoFormat[] =
    "Those ranked in the top <color=#9DF63E>{0}</color> will be promoted at settlement";
inline constexpr char PlayLabel[] = "Play";
inline constexpr char TimerPrefix[] = "Season ends in: ";
inline constexpr char FinishedAtFormat[] = "Finished at {0} position";
} // namespace ArenaLeaguesTexts

/// Hands the last season's rewards to the rewards popup. Each reward is struck from the saved list in the batch
/// that pays it, so a kill during the popup pays each once, and whatever was not collected waits for the next
/// opening.
namespace ShowArenaRewardProcessor {
Task<> ShowRewardsAsync(ArenaLeagueService& leagues, UniversalRewardsService& rewardsService);
}

/// The arena season: the league's look and time left, the podium, the table with the player's row pinned below it,
/// the promotion line, and the way into the rewards. After a season change it first pays the last season, then tells
/// the new league, then shows whether the player's place went up or down.
class ArenaLeaguesScreen final : public PopupController {
public:
    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void OnDestroy() override;
    void Subscribe();
    void Unsubscribe();
    void SetTimeLeft(TimeSpan timeLeft);
    void HandleSwitchActivity(bool active);
    void SetLeagueLook();
    void FillTable();
    void SetUserView();
    Task<> ShowNewLeagueAsync();
    void ShowRankStatus(RankStatus status);
    void OpenRewards();

    Ref<Text> _timerText;
    Ref<Text> _leagueName;
    Ref<Image> _leagueIcon;
    Ref<Image> _backgroundGlow;
    Ref<Text> _promotionText;
    std::vector<Ref<ArenaLeaguesPedestalView>> _pedestalViews;
    Ref<Node> _rowsRoot;
    Template _rowTemplate;
    Ref<ArenaLeaguesUserView> _mainUserView;
    Ref<Button> _battleButton;
    Ref<Button> _rewardsButton;
    Ref<RankStatusView> _rankStatusView;

    Injected<ArenaLeagueService> _leagues{*this};
    Injected<PopupService> _popups{*this};
    Injected<UniversalRewardsService> _universalRewards{*this};
    std::vector<Ref<ArenaLeaguesUserView>> _rows;
    bool _subscribed = false;
};

/// Every league's rewards by place, chosen from a column of leagues, with the player's place marked in its own.
class ArenaLeagueRewardsInfoPopup final : public PopupController {
public:
    void Describe(Fields& f) override;
    void SetLeagueRewards(const std::string& leagueId);
    void OnLeagueItemClicked(int index);
    static std::string PlacesText(const ArenaPlaceRange& range);

private:
    Task<> OnShow(CancellationToken ct) override;
    /// Slides the selector to the item, and names its league once there.
    void MoveSelectorTo(int index);

    std::vector<Ref<Button>> _leagueItems;
    Ref<UiRect> _selector;
    Ref<Text> _selectorLabel;
    Ref<Node> _cellsRoot;
    Template _cellTemplate;
    Injected<ArenaLeagueService> _leagues{*this};
    std::vector<Ref<Node>> _cells;
    bool _itemsSubscribed = false;
};

/// The league the new season is played in.
class ArenaNewLeaguePopup final : public PopupController {
public:
    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;

    Ref<Text> _leagueName;
    Ref<Image> _leagueIcon;
    Ref<Text> _verdictText;
    Injected<ArenaLeagueService> _leagues{*this};
};

} // namespace Vostrelin
