/*
 * Draws one chapter of the world map and plays its animations, without deciding anything about
 * progress. Taps are passed on as events with a card index or a step, and the controller answers
 * through the setters. SetLevels has to run before SetRanks, which reads the cards' states and
 * `_cardCount`. A finish plays either PlayProgressAsync or PlayChapterCompletedAsync; for a new
 * chapter the controller then calls MoveMarkerToNextWorldAsync, SwitchToChapter and
 * PlayNextChapterEntryAsync in that order.
 */
#include "game/levels/map/ChapterMapPopupView.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LinearLayoutGroup.h"
#include "game/backend/content/OnDemandImage.h"
#include "game/economy/display/CurrencyDisplay.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/map/ChapterMapLevelCard.h"
#include "game/levels/map/ChapterMapMarker.h"

namespace Vostrelin {

REGISTER_COMPONENT(ChapterMapPopupView);

constexpr int ChestPulseSwings = 4;

void ChapterMapPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_chapterTitle", _chapterTitle);
    f("_chapterName", _chapterName);
    f("_nextChapterTitle", _nextChapterTitle);
    f("_nextWorldRoot", _nextWorldRoot);
    f.Optional("_nextWorldLabelButton", _nextWorldLabelButton);
    f("_background", _background);
    f("_backgroundFill", _backgroundFill);
    f("_cards", _cards);
    f("_prevWorldButton", _prevWorldButton);
    f("_nextWorldButton", _nextWorldButton);
    f("_rewardRoot", _rewardRoot);
    f("_rewardChest", _rewardChest);
    f("_rewardGrantedRoot", _rewardGrantedRoot);
    f("_currentLevelMarker", _currentLevelMarker);
    f("_topBar", _topBar);
    f("_markerOffset", _markerOffset);
    f("_markerMoveDuration", _markerMoveDuration);
    f("_beatDelay", _beatDelay);
    f("_chestPulseDuration", _chestPulseDuration);
    f("_chestPulseScale", _chestPulseScale);
    f("_markerToChestDuration", _markerToChestDuration);
    f("_markerToLabelDuration", _markerToLabelDuration);
    f("_worldSwitchDelay", _worldSwitchDelay);
    f("_markerEnterDuration", _markerEnterDuration);
    f("_topBarShownY", _topBarShownY);
    f("_topBarSlideDuration", _topBarSlideDuration);
    f("_topBarHideDelay", _topBarHideDelay);
    // A layout with too few cards is reported here, since SetLevels would otherwise leave the
    // surplus cities out.
    f.Require(std::ssize(_cards) >= LevelsDatabase::LevelsPerChapter,
              "the map needs a card for each city of a chapter");
}

void ChapterMapPopupView::OnCreate() {
    PopupView::OnCreate();
    // The arrows raise a step relative to the chapter on screen; the controller checks that the
    // target is open.
    _prevWorldButton->clicked.Subscribe(this, [this] { WorldStepClicked.Raise(-1); });
    _nextWorldButton->clicked.Subscribe(this, [this] { WorldStepClicked.Raise(1); });
    // The marker stands over a corner of its card and must never take the card's taps.
    for (Graphic* graphic : _currentLevelMarker->GetNode().GetAllInChildren<Graphic>(Search::IncludeInactive))
        graphic->SetRaycastTarget(false);
    if (_nextWorldLabelButton) _nextWorldLabelButton->clicked.Subscribe(this, &ChapterMapPopupView::OnNextWorldLabel);
    for (int i = 0; i < std::ssize(_cards); ++i) {
        _cards[i]->CardButton().clicked.Subscribe(this, [this, i] { CardClicked.Raise(i); });
        _cards[i]->RankButton().clicked.Subscribe(this, [this, i] { RankClicked.Raise(i); });
    }
}

void ChapterMapPopupView::OnNextWorldLabel() {
    // The arrow's active state doubles as the answer to whether the next world is open. During a
    // finish both arrows are off, so the label shakes.
    if (_nextWorldButton->GetNode().IsActive()) return WorldStepClicked.Raise(1);
    // Not there yet: the label shakes once from where it stands, and a second tap waits for the first shake.
    if (_refusal.IsActive()) return;
    _refusal = Tweens::PunchRotation(*_nextWorldRoot, {0, 0, 8}, 0.4f, 8).SetLink(*this);
    Audio::Play("Denied");
}

// A layout may have no close button; the controller's OnPostShow then closes the map by itself.
void ChapterMapPopupView::SetCloseVisible(bool visible) {
    if (const Ref<Button> close = CloseButton()) close->GetNode().SetActive(visible);
}

// `nextNumber` is 0 when no chapter follows, and the next world's label is then hidden.
void ChapterMapPopupView::SetChapter(const Chapter& chapter, int number, int nextNumber) {
    _chapterTitle->SetText(std::to_string(number));
    _chapterName->SetText(chapter.title);
    _nextChapterTitle->SetText(std::to_string(nextNumber));
    _nextWorldRoot->SetActive(nextNumber > 0);
    ApplyBackground(chapter);
}

/// The picture is on-demand content: the image stays hidden until it has arrived.
void ChapterMapPopupView::ApplyBackground(const Chapter& chapter) {
    _backgroundFill->SetColor(chapter.fillColor);
    OnDemandImage::Show(_background.Get(), Sprite(chapter.background));
}

void ChapterMapPopupView::SetLevels(const Chapter& chapter, int firstLevelIndex, int currentLevelIndex,
                                    bool allCompleted) {
    _allCompleted = allCompleted;
    // Forgets the city passed in the previous chapter, or the card in the same place would show
    // its badge as if just passed.
    _passedCard = -1;
    // Takes the smaller of both counts: 4 cities on 5 cards give 4, and 6 cities on 5 cards give
    // 5, so neither list is read past its end.
    _cardCount = static_cast<int>(std::min(chapter.levels.size(), _cards.size()));
    for (int i = 0; i < std::ssize(_cards); ++i) {
        const int level = firstLevelIndex + i;
        if (HasCard(i))
            _cards[i]->Setup(level + 1, chapter.levels[i],
                             ChapterMapRules::StateOf(level, currentLevelIndex, allCompleted));
        else
            _cards[i]->Hide();
    }
}

// The current level is set just before the chapter, for example 9 for one starting at 10, so no
// card is the current one until PlayNextChapterEntryAsync unlocks the first. Marker and ranks are
// left to the caller.
void ChapterMapPopupView::SwitchToChapter(const Chapter& chapter, int number, int nextNumber, int firstLevelIndex,
                                          bool hasReward) {
    SetChapter(chapter, number, nextNumber);
    SetLevels(chapter, firstLevelIndex, firstLevelIndex - 1, false);
    SetReward(hasReward, false);
}

// The offset is in the card's own space, so the result follows the card's position and scale. The
// index is not checked; callers make sure that the card exists.
Vector3 ChapterMapPopupView::MarkerPlaceOn(int cardIndex) const {
    return _cards[cardIndex]->GetNode().TransformPoint(Vector3(_markerOffset, 0));
}

void ChapterMapPopupView::PlaceMarker(int cardIndex) {
    HasCard(cardIndex) ? _currentLevelMarker->StandAt(MarkerPlaceOn(cardIndex)) : _currentLevelMarker->Hide();
}

void ChapterMapPopupView::SetReward(bool hasReward, bool granted) {
    _rewardRoot->SetActive(hasReward);
    _rewardGrantedRoot->SetActive(hasReward && granted);
}

void ChapterMapPopupView::SetWorldNavigation(bool canPrev, bool canNext) {
    _prevWorldButton->GetNode().SetActive(canPrev);
    _nextWorldButton->GetNode().SetActive(canNext);
}

// `std::nullopt` means that ranks are off, while a table may hold cards without a rank. The table
// is kept so that MarkPassed can work out the badges again.
void ChapterMapPopupView::SetRanks(std::optional<RankTable> byCardIndex) {
    _ranks = std::move(byCardIndex);
    for (int i = 0; i < _cardCount; ++i) {
        // The just passed card is let through by its index, because `_allCompleted` speaks for the
        // whole chapter.
        const bool visible =
            ChapterMapRules::ShowsRankBadge(_cards[i]->State(), _ranks.has_value(), _allCompleted || i == _passedCard);
        _cards[i]->SetRank(_ranks ? (*_ranks)[i] : std::nullopt, visible);
    }
}

void ChapterMapPopupView::SetRanksClickable(bool clickable) {
    for (const Ref<ChapterMapLevelCard>& card : _cards)
        card->SetRankClickable(clickable);
}

void ChapterMapPopupView::SetRanksLoading(bool loading) {
    for (const Ref<ChapterMapLevelCard>& card : _cards)
        card->SetRankLoading(loading);
}

void ChapterMapPopupView::MarkPassed(int cardIndex) {
    if (!HasCard(cardIndex)) return;
    _cards[cardIndex]->SetCompleted(true);
    Tweens::PunchScale(_cards[cardIndex]->GetNode(), Vector3(0.12f), _beatDelay, 6);
    Audio::Play("LevelUp");
    _passedCard = cardIndex;
    // `_passedCard` has to be set before this call, which brings up the new badge. The parameter
    // is a copy, so handing in the member itself does no harm.
    SetRanks(_ranks);
}

// The next city unlocks before the finished one is marked, one beat apart, and the marker moves
// last. For card 2 that means: unlock 3, mark 2, move to 3.
Task<> ChapterMapPopupView::PlayProgressAsync(int completedCardIndex, CancellationToken ct) {
    const int next = completedCardIndex + 1;
    co_await Delay(_beatDelay, ct);
    if (HasCard(next)) co_await _cards[next]->PlayUnlockAsync(ct);
    co_await Delay(_beatDelay, ct);
    MarkPassed(completedCardIndex);
    co_await Delay(_beatDelay, ct);
    if (!HasCard(next)) co_return; // the marker stays on the city just passed
    co_await _currentLevelMarker->MoveAsync(MarkerPlaceOn(next), _markerMoveDuration, Ease::InOutQuad, ct);
    // Puts the marker at rest on the card after the move.
    PlaceMarker(next);
}

Task<> ChapterMapPopupView::PlayChapterCompletedAsync(int completedCardIndex, CancellationToken ct) {
    co_await Delay(_beatDelay, ct);
    MarkPassed(completedCardIndex);
    const Vector3 chestScale = _rewardChest->LocalScale();
    // The whole pulse is split evenly: 0.8 seconds over 4 swings give 0.2 each. A scale setting of
    // 0.25 makes the chest swell to 1.25 times its size.
    co_await Tweens::Scale(*_rewardChest, chestScale * (1 + _chestPulseScale), _chestPulseDuration / ChestPulseSwings)
        .SetEase(Ease::InOutSine)
        .SetLoops(ChestPulseSwings, LoopType::Yoyo)
        .SetLink(*this)
        .Await(ct, TweenCancel::KillAndThrow);
    // Restores the exact scale, so that the pulse leaves no trace on the chest.
    _rewardChest->SetLocalScale(chestScale);
    co_await _currentLevelMarker->MoveAsync(_rewardChest->Position(), _markerToChestDuration, Ease::InOutQuad, ct);
}

// Keeps the card's horizontal place and drops the marker one full height under the screen's edge:
// with the edge at -5 and a height of 2 it stands at -7. Returns false if the card does not exist.
bool ChapterMapPopupView::TryPlaceMarkerBelowScreen(int cardIndex) {
    if (!HasCard(cardIndex)) return false;
    const Vector3 place = MarkerPlaceOn(cardIndex);
    const float screenBottom = UiRect::Of(GetNode()).WorldCorners().front().y;
    _currentLevelMarker->PlaceStill(WithY(place, screenBottom - _currentLevelMarker->Height()));
    return true;
}

// The marker ends up out of sight below the first card, ready to rise once the chapter has been
// switched.
Task<> ChapterMapPopupView::MoveMarkerToNextWorldAsync(CancellationToken ct) {
    co_await _currentLevelMarker->VanishIntoAsync(_nextWorldRoot->Position(), _markerToLabelDuration, ct);
    TryPlaceMarkerBelowScreen(0);
}

// Expects SwitchToChapter to have run, as it unlocks the first card of the new chapter.
Task<> ChapterMapPopupView::PlayNextChapterEntryAsync(CancellationToken ct) {
    co_await Delay(_worldSwitchDelay, ct);
    if (HasCard(0)) co_await _cards.front()->PlayUnlockAsync(ct);
    co_await Delay(_beatDelay, ct);
    // Placed below the screen again, because the cards have been set up anew since the marker
    // vanished.
    if (!TryPlaceMarkerBelowScreen(0)) co_return;
    co_await _currentLevelMarker->MoveAsync(MarkerPlaceOn(0), _markerEnterDuration, Ease::OutBack, ct);
    PlaceMarker(0);
}

Task<> ChapterMapPopupView::ShowTopBarAsync(std::set<Currency> currencies, CancellationToken ct) {
    // Leaving before `_topBarHiddenY` is set means that HideTopBarAsync has nothing to undo
    // either, if the bar was not shown earlier.
    if (currencies.empty()) return {};
    for (CurrencyDisplay* counter : _topBar->GetNode().GetAllInChildren<CurrencyDisplay>(Search::IncludeInactive))
        counter->GetNode().SetActive(currencies.contains(counter->GetCurrency()));
    // Switching counters on and off changes the rows, so they are laid out again before the bar
    // slides in.
    for (HorizontalLayoutGroup* row : _topBar->GetNode().GetAllInChildren<HorizontalLayoutGroup>())
        Layout::Rebuild(UiRect::Of(row->GetNode()));
    // Noted once, from the first resting place. Reading it on each call could take the shown
    // position for the hidden one.
    if (!_topBarHiddenY) _topBarHiddenY = _topBar->AnchoredPosition().y;
    return Tweens::AnchoredMoveY(*_topBar, _topBarShownY, _topBarSlideDuration)
        .SetEase(Ease::OutBack)
        .SetLink(*this)
        .Await(ct, TweenCancel::KillAndThrow);
}

// Does nothing if the bar was never shown. The delay leaves the counters readable for a moment
// before they slide away.
Task<> ChapterMapPopupView::HideTopBarAsync(CancellationToken ct) {
    if (!_topBarHiddenY) return {};
    return Tweens::AnchoredMoveY(*_topBar, *_topBarHiddenY, _topBarSlideDuration)
        .SetDelay(_topBarHideDelay)
        .SetEase(Ease::InBack)
        .SetLink(*this)
        .Await(ct, TweenCancel::KillAndThrow);
}

} // namespace Vostrelin
