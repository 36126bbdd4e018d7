#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/arena/ArenaLeagueSettings.h"
#include "game/economy/rewards/Rewards.h"
#include "game/ui/popups/PopupView.h"

namespace Engine {
class ContentSizeFitter;
class Image;
class LayoutElement;
class Text;
class UiRect;
class VerticalLayoutGroup;
} // namespace Engine

namespace Vostrelin {

class RewardVisualizer;

/// One league in the reward-info column; a press raises `Clicked` with the item.
class ArenaLeagueItem final : public Component {
public:
    void Describe(Fields& f) override;
    void SetLeagueIcon(const Sprite& sprite, std::string leagueName = "");
    UiRect& Rect() const { return *_rect; }
    const std::string& LeagueName() const { return _leagueName; }

    Event<ArenaLeagueItem&> Clicked;

private:
    void OnCreate() override;

    Ref<Image> _leagueIcon;
    Ref<Image> _shadowImage;
    Ref<UiRect> _rect;
    std::string _leagueName;
};

/// The column of leagues with a selector that slides to the chosen one and names it.
class ArenaLeagueRewardsSelector final : public Component {
public:
    void Describe(Fields& f) override;
    /// Icon and name of each league, in order; slots beyond them are hidden.
    void SetLeagueIcons(const std::vector<std::pair<Sprite, std::string>>& leagueIcons);
    void MoveSelectorToIndex(int currentLeagueIndex);
    void MoveSelectorTo(ArenaLeagueItem& target);
    void SetSelectorLabel(const std::string& text);

    /// The index of the pressed slot.
    Event<int> ItemClicked;

private:
    void OnDestroy() override;
    void OnItemClicked(ArenaLeagueItem& item);

    Ref<VerticalLayoutGroup> _layoutGroup;
    Ref<UiRect> _layoutGroupRect;
    std::vector<Ref<ArenaLeagueItem>> _arenaLeagueItems;
    Ref<Text> _selectorLabel;
    Ref<UiRect> _selectorTransform;
    Tween _moveSelectorTween;
    Tween _fadeSelectorTween;
    bool _itemsSubscribed = false;
};

/// One place range and what it pays, marked when the player stands in it.
class ArenaLeagueRewardsInfoDataCell final : public Component {
public:
    static constexpr char CurrentRankingFormat[] = "Current Ranking: {0}";

    void Describe(Fields& f) override;
    void SetRewardsInfo(const ArenaPlaceRange& placesRange, const RewardList& rewards);
    void SetPlacesRange(const ArenaPlaceRange& placesRange);
    void SetAsUser(int userPosition);

private:
    Ref<Text> _placesRangeLabel;
    Ref<RewardVisualizer> _rewardVisualizer;
    Ref<Node> _userPositionMarker;
    Ref<Text> _currentRankingLoc;
    Ref<LayoutElement> _layoutElement;
    Ref<UiRect> _rootTransform;
    Ref<Image> _rangeBackgroundImage;
    Ref<Image> _rewardsBackgroundImage;
    Sprite _defaultRangeBackgroundSprite;
    Sprite _defaultRewardsBackgroundSprite;
    Sprite _userRangeBackgroundSprite;
    Sprite _userRewardsBackgroundSprite;
};

/// A league's place ranges, one cell each, as far as the cells go.
class ArenaLeagueRewardsScroll final : public Component {
public:
    void Describe(Fields& f) override;
    /// A placement of 0 or less marks no cell.
    void SetRewardsByRange(int userPlacement, const std::vector<LeagueRewardRange>& leagueRewardRanges);
    void DisableAllCells();

private:
    std::vector<Ref<ArenaLeagueRewardsInfoDataCell>> _arenaRewardsInfoDataCells;
    Ref<VerticalLayoutGroup> _verticalLayoutGroup;
    Ref<ContentSizeFitter> _contentSizeFitter;
    Ref<UiRect> _verticalLayoutGroupRect;
};

/// Every league's rewards by place, chosen in a column of leagues.
class ArenaLeagueRewardsInfoPopupView final : public PopupView {
public:
    void Describe(Fields& f) override;
    void SetLeagueIcons(const std::vector<std::pair<Sprite, std::string>>& leagueIcons);
    void SetCurrentLeague(int leagueIndex);
    void SetRewardsByRange(int userPlacement, const std::vector<LeagueRewardRange>& arenaLeagueRewards);

    Event<int> ItemClicked;

private:
    void OnCreate() override;

    Ref<ArenaLeagueRewardsSelector> _arenaLeagueRewardsSelector;
    Ref<ArenaLeagueRewardsScroll> _arenaLeagueRewardsScroll;
};

/// The league the new season is played in.
class ArenaNewLeaguePopupView final : public PopupView {
public:
    void Describe(Fields& f) override;
    void SetLeagueName(const std::string& leagueName, const ArenaLeagueDataEntry* arenaLeagueDataEntry);
    void SetLeagueIcon(const Sprite& leagueIcon);
    /// Whether the player went up, down or simply starts.
    void SetVerdict(const std::string& verdict);

private:
    Ref<Text> _leagueName;
    Ref<Image> _leagueIcon;
    Ref<Text> _verdictText;
};

} // namespace Vostrelin
