#pragma once

#include "engine/animation/Tween.h"
#include "game/common/Currency.h"
#include "game/levels/map/ChapterMapRules.h"
#include "game/ui/popups/PopupView.h"

namespace Engine {
class Image;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

struct Chapter;
class ChapterMapLevelCard;
class ChapterMapMarker;

/// One chapter's page of the world map, and the animations that follow a finished city. It holds no rules.
class ChapterMapPopupView final : public PopupView {
public:
    void SetCloseVisible(bool visible);
    bool HasCloseButton() const { return static_cast<bool>(CloseButton()); }
    /// `nextNumber` is 0 on the last chapter.
    void SetChapter(const Chapter& chapter, int number, int nextNumber);
    void SetLevels(const Chapter& chapter, int firstLevelIndex, int currentLevelIndex, bool allCompleted = false);
    /// Hides the marker when the page has no such card.
    void PlaceMarker(int cardIndex);
    void SetReward(bool hasReward, bool granted);
    void SetWorldNavigation(bool canPrev, bool canNext);
    /// The next chapter's page as it looks before its entry: every card locked, its chest not yet paid.
    void SwitchToChapter(const Chapter& chapter, int number, int nextNumber, int firstLevelIndex, bool hasReward);

    /// Without a table every badge is hidden.
    void SetRanks(std::optional<RankTable> byCardIndex);
    void SetRanksClickable(bool clickable);
    void SetRanksLoading(bool loading);

    Task<> PlayProgressAsync(int completedCardIndex, CancellationToken ct);
    Task<> PlayChapterCompletedAsync(int completedCardIndex, CancellationToken ct);
    Task<> MoveMarkerToNextWorldAsync(CancellationToken ct);
    Task<> PlayNextChapterEntryAsync(CancellationToken ct);
    Task<> ShowTopBarAsync(std::set<Currency> currencies, CancellationToken ct);
    Task<> HideTopBarAsync(CancellationToken ct);

    void Describe(Fields& f) override;

    Event<int> CardClicked;
    Event<int> RankClicked;
    /// -1 for the previous chapter, 1 for the next.
    Event<int> WorldStepClicked;

private:
    void ApplyBackground(const Chapter& chapter);
    void OnCreate() override;
    void OnNextWorldLabel();
    bool HasCard(int cardIndex) const { return cardIndex >= 0 && cardIndex < _cardCount; }
    Vector3 MarkerPlaceOn(int cardIndex) const;
    /// Just under the bottom of the page, below the card, at the marker's own scale.
    bool TryPlaceMarkerBelowScreen(int cardIndex);
    void MarkPassed(int cardIndex);

    Ref<Text> _chapterTitle;
    Ref<Text> _chapterName;
    Ref<Text> _nextChapterTitle;
    Ref<Node> _nextWorldRoot;
    /// On the next-chapter label: a tap there steps forward as the next button does, and where that button is hidden
    /// the label shakes its head.
    Ref<Button> _nextWorldLabelButton;
    Tween _refusal;
    Ref<Image> _background;
    Ref<Image> _backgroundFill;
    std::vector<Ref<ChapterMapLevelCard>> _cards; ///< as many as a chapter can hold
    Ref<Button> _prevWorldButton;
    Ref<Button> _nextWorldButton;
    /// The chest with the road that leads to it.
    Ref<Node> _rewardRoot;
    /// The chest alone: it pulses, and the marker flies to it.
    Ref<Node> _rewardChest;
    Ref<Node> _rewardGrantedRoot;
    Ref<ChapterMapMarker> _currentLevelMarker;
    Ref<UiRect> _topBar;

    Vector2 _markerOffset{0};
    float _markerMoveDuration = 0.6f;
    float _beatDelay = 0.5f;
    float _chestPulseDuration = 2;
    float _chestPulseScale = 0.15f;
    float _markerToChestDuration = 0.6f;
    float _markerToLabelDuration = 0.8f;
    float _worldSwitchDelay = 0.6f;
    float _markerEnterDuration = 1.2f;
    float _topBarShownY = -60;
    float _topBarSlideDuration = 0.5f;
    float _topBarHideDelay = 0.8f;

    int _cardCount = 0;
    int _passedCard = -1;
    bool _allCompleted = false;
    std::optional<RankTable> _ranks;
    std::optional<float> _topBarHiddenY; ///< known once the bar has been shown
};

} // namespace Vostrelin
