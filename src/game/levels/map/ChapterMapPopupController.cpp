/*
 * Drives the world map popup in three modes: browsing, celebrating a finished city, and choosing
 * where to go after a replay. OnShow turns the save into a marked city, a chapter and a progress
 * record that the later steps share. A finish then waits for PlaySequenceAsync, while the other
 * modes subscribe to the view's taps and page through chapters. A tapped city leads to a city
 * switch or is kept for the opener to read. `_browseChapter` ties the cards on screen to taps and
 * rank loads.
 */
#include "game/levels/map/ChapterMapPopupController.h"

#include "game/analytics/AnalyticsService.h"
#include "game/arena/LevelLeaderboardService.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/levels/LevelController.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/levels/loading/LevelDownloadCheck.h"
#include "game/levels/map/ChapterMapPopupView.h"
#include "game/levels/progress/CityEntry.h"
#include "game/saving/RazUvorOziz.h"
#include "game/saving/SaveController.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/states/GameStateMachine.h"

namespace Vostrelin {

class SettingsPopupController;

REGISTER_COMPONENT(ChapterMapPopupController);

namespace MapEvents = AnalyticsConstants::Events::WorldMap;
namespace Params = AnalyticsConstants::Properties::WorldMap;
using AnalyticsConstants::Properties::Gameplay::LevelIndex;

void ChapterMapPopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f("_autoCloseDelay", _autoCloseDelay);
    f("_holdDelay", _holdDelay);
}

ChapterMapPopupView& ChapterMapPopupController::View() const {
    return GetView<ChapterMapPopupView>();
}

// Dereferences the chapter unchecked, so callers first make sure that GetChapter finds one.
int ChapterMapPopupController::CityCountOf(int chapterIndex) const {
    return static_cast<int>(_levelsDatabase->GetChapter(chapterIndex)->levels.size());
}

// The order matters: ReadRewardState needs the chapter, `_chapterCompleted` and
// `_lastCityJustPassed`, and ShowFinishedCity in turn needs the reward key.
Task<> ChapterMapPopupController::OnShow(CancellationToken) {
    const RazUvorOziz& data = _saveController->GameData();
    // After a finish the save is on the following city already, unless there is none.
    _lastCityJustPassed = IsFinishSequence() && CityEntry::IsOnPassedLastCity(data);
    // After a finish with the save on 7, `next` is 7 and the marker goes on 6. After the last of
    // 20 cities the save stays on 19, so `next` becomes 20 and the marker goes on 19.
    const int next = data.currentLevel + (_lastCityJustPassed ? 1 : 0);
    _markedLevel = IsFinishSequence() ? std::max(next - 1, 0) : next;
    _progress.currentLevel = data.currentLevel;
    // Clamped into the list: with 20 cities a level of 20 falls back to 19, and an empty list
    // gives 0.
    _chapterIndex =
        _levelsDatabase->ChapterOfLevel(std::max(std::min(LevelShownFirst(), _levelsDatabase->LevelCount() - 1), 0));
    _shownChapterNumber = _chapterIndex + 1;
    _openedAt = Time::RealtimeSinceStartup();
    _analytics->TrySendEvent(
        MapEvents::Opened,
        {{Params::Source, Source()}, {Params::Chapter, _shownChapterNumber}, {LevelIndex, data.currentLevel}});
    if (!_levelsDatabase->GetChapter(_chapterIndex)) return {};

    // A chapter of 5 cities starting at level 10 ends before 15, so it is completed once `next`
    // reaches 15.
    _chapterCompleted = next >= _levelsDatabase->FirstLevelOfChapter(_chapterIndex) + CityCountOf(_chapterIndex);
    ReadRewardState();
    View().SetCloseVisible(!IsFinishSequence());
    View().SetRanksClickable(ChapterMapRules::BadgeOpensLeaderboard(_mode));
    // Started before the cards are filled, because the rank load that follows waits for this task
    // before it asks the server.
    _pendingTimesFlushed = FlushPendingTimesAsync();
    IsFinishSequence() ? ShowFinishedCity() : StartBrowsing();
    return {};
}

int ChapterMapPopupController::LevelShownFirst() const {
    const RazUvorOziz& data = _saveController->GameData();
    if (_mode != ChapterMapMode::ReplayChoice) return _markedLevel;
    return ChapterMapRules::ReplayChoiceMapLevel(data.lastCityPassed, _markedLevel, data.ProgressLevel());
}

// The marker's place is relative to the chapter: level 12 in a chapter starting at 10 is card 2. A
// marked level without a card here hides the marker.
void ChapterMapPopupController::ShowChapter(int chapterIndex, int currentLevel, bool rewardGranted) {
    const Chapter& chapter = *_levelsDatabase->GetChapter(chapterIndex);
    const int first = _levelsDatabase->FirstLevelOfChapter(chapterIndex);
    View().SetChapter(chapter, chapterIndex + 1, NextChapterNumber(chapterIndex));
    View().SetLevels(chapter, first, currentLevel, _progress.looped);
    View().PlaceMarker(_markedLevel - first);
    View().SetReward(!RewardsOf(chapterIndex).empty(), rewardGranted);
}

// Chapter numbers count from 1. With 3 chapters, index 1 gives 3, while index 2 would give 4 and
// so returns 0, which hides the label.
int ChapterMapPopupController::NextChapterNumber(int chapterIndex) const {
    const int count = _levelsDatabase->ChapterCount();
    return count > 0 && chapterIndex + 2 > count ? 0 : chapterIndex + 2;
}

// Shows the map as it was before the finish: the marked city is passed as the current one until
// PlaySequenceAsync marks it as passed. `_progress.progressLevel` is already one further, for the
// rank requests.
void ChapterMapPopupController::ShowFinishedCity() {
    _browseChapter = _chapterIndex;
    _progress.progressLevel = _markedLevel + 1;
    ShowChapter(_chapterIndex, _markedLevel, _saveController->GameData().IsChapterRewardGranted(_rewardKey));
    View().SetWorldNavigation(false, false);
    ShowRanks(_chapterIndex);
}

// A finish is left to PlaySequenceAsync, which pays the reward at its own moment. Otherwise the
// map closes itself if the view has no close button, at once when the delay is zero or less.
Task<> ChapterMapPopupController::OnPostShow(CancellationToken ct) {
    if (IsFinishSequence()) co_return;
    co_await GrantPendingRewardAsync(ct);
    if (View().HasCloseButton()) co_return;
    if (_autoCloseDelay > 0) co_await Delay(_autoCloseDelay, ct);
    Close();
}

// The reward is paid while the chest on screen still belongs to the finished chapter. After the
// last city the move to another chapter is skipped.
Task<> ChapterMapPopupController::PlaySequenceAsync(CancellationToken ct) {
    if (!IsFinishSequence()) co_return;
    const int card = _markedLevel - _levelsDatabase->FirstLevelOfChapter(_chapterIndex);
    if (_chapterCompleted) {
        co_await View().PlayChapterCompletedAsync(card, ct);
        co_await GrantPendingRewardAsync(ct);
        if (!_lastCityJustPassed) co_await PlayNextChapterAsync(ct);
    } else {
        co_await View().PlayProgressAsync(card, ct);
        co_await GrantPendingRewardAsync(ct);
    }
    if (_holdDelay > 0) co_await Delay(_holdDelay, ct);
}

Task<> ChapterMapPopupController::PlayNextChapterAsync(CancellationToken ct) {
    const int count = _levelsDatabase->ChapterCount();
    if (count <= 0) co_return;
    // Wraps around: with 3 chapters, index 2 leads back to 0.
    const int next = (_chapterIndex + 1) % count;
    if (!_levelsDatabase->GetChapter(next)) co_return;
    co_await View().MoveMarkerToNextWorldAsync(ct);
    co_await _popupService->ShowModalAsync<LoadingPopupController>({}, ct);
    // `_browseChapter` still names the finished chapter, so ApplyRanks would accept a late answer
    // for it and put those ranks on the new chapter's cards.
    CancelRanks();
    _markedLevel = -1;
    View().SwitchToChapter(*_levelsDatabase->GetChapter(next), next + 1, NextChapterNumber(next),
                           _levelsDatabase->FirstLevelOfChapter(next), !RewardsOf(next).empty());
    View().SetRanks(std::nullopt);
    // Sent before `_shownChapterNumber` moves on, since the event reports it as the chapter being
    // left.
    _analytics->TrySendEvent(MapEvents::ChapterChanged, {{Params::FromChapter, _shownChapterNumber},
                                                         {Params::ToChapter, next + 1},
                                                         {LevelIndex, _progress.currentLevel}});
    _shownChapterNumber = next + 1;
    co_await _popupService->TryCloseModal<LoadingPopupController>(ct);
    co_await View().PlayNextChapterEntryAsync(ct);
}

// Taps are subscribed to here and not in ShowFinishedCity, so cards, arrows and badges do nothing
// in this class during a finish.
void ChapterMapPopupController::StartBrowsing() {
    const RazUvorOziz& data = _saveController->GameData();
    // During a visit, progress is judged by the frontier index and not by that of the visited
    // city. With 20 cities, an index of 20 counts as looped and opens all chapters for paging.
    const int economyIndex = data.IsVisitingCity() ? data.frontierEconomyLevelIndex : data.economyLevelIndex;
    _progress.progressLevel = data.ProgressLevel();
    _progress.looped = economyIndex >= _levelsDatabase->LevelCount() || data.lastCityPassed;
    ShowBrowseChapter(_chapterIndex);
    View().CardClicked.Subscribe(this, &ChapterMapPopupController::OnCardClicked);
    View().WorldStepClicked.Subscribe(this, &ChapterMapPopupController::OnWorldStepClicked);
    View().RankClicked.Subscribe(this, &ChapterMapPopupController::OnRankClicked);
}

int ChapterMapPopupController::LastBrowsableChapter() const {
    return _progress.looped ? _levelsDatabase->ChapterCount() - 1
                            : _levelsDatabase->ChapterOfLevel(_progress.progressLevel);
}

void ChapterMapPopupController::ShowBrowseChapter(int chapterIndex) {
    if (!_levelsDatabase->GetChapter(chapterIndex)) return;
    _browseChapter = chapterIndex;
    const int end = _levelsDatabase->FirstLevelOfChapter(chapterIndex) + CityCountOf(chapterIndex);
    // Whether the chest is paid is derived from progress, because `_rewardKey` belongs to the
    // player's own position and not to the chapter paged to.
    ShowChapter(chapterIndex, _progress.progressLevel, _progress.looped || _progress.progressLevel >= end);
    View().SetWorldNavigation(chapterIndex > 0, chapterIndex < LastBrowsableChapter());
    ShowRanks(chapterIndex);
}

void ChapterMapPopupController::OnWorldStepClicked(int step) {
    const int target = _browseChapter + step;
    if (target >= 0 && target <= LastBrowsableChapter()) ShowBrowseChapter(target);
}

bool ChapterMapPopupController::PlaysOffline() const {
    return _offlinePlay && _offlinePlay->IsActive();
}

void ChapterMapPopupController::OnCardClicked(int cardIndex) {
    if (!TakesTaps() || _levelController->IsSwitchingCity()) return;
    const int level = _levelsDatabase->FirstLevelOfChapter(_browseChapter) + cardIndex;
    const ChapterMapTap tap = ChapterMapRules::CardTap(_mode, _levelController->CityRevisitEnabled(), level, _progress,
                                                       _levelController->CanSwitchToCity(level));
    if (tap == ChapterMapTap::Ignore) return;
    // Offline, the current city stays reachable and another one must be on the device. A refused
    // tap leaves `_switching` unset, so the map stays usable.
    if (PlaysOffline() && level != _progress.currentLevel &&
        !Services()->Resolve<LevelDownloadCheck>().IsDownloaded(_levelsDatabase->Levels()[level]))
        return _offlinePlay->ShowDownloadNeeded();

    // Not reset in this class: from here on TakesTaps refuses further taps while the map closes.
    _switching = true;
    _analytics->TrySendEvent(MapEvents::CitySelected, {{Params::Source, Source()},
                                                       {Params::FromLevel, _progress.currentLevel},
                                                       {Params::ToLevel, level},
                                                       {Params::IsFrontier, level == _progress.progressLevel}});
    if (tap != ChapterMapTap::Choose) return SwitchCityAsync(level, tap == ChapterMapTap::SwitchCity).Forget();
    _chosenLevelIndex = level;
    Close();
}

// The loading popup goes up before the map closes, so the switch happens behind it. With
// `switchCity` false, the map and the settings popup just close.
Task<> ChapterMapPopupController::SwitchCityAsync(int level, bool switchCity) {
    if (switchCity && _levelController->CanSwitchToCity(level))
        co_await _popupService->ShowModalAsync<LoadingPopupController>();
    Close();
    co_await _popupService->TryClose(Type::Of<SettingsPopupController>());
    if (switchCity) co_await _levelController->SwitchToCityAsync(level, Services()->Resolve<GameStateMachine>(), {});
}

// `Settled` turns a failed popup into an outcome, so the failure is logged and the map still
// hides.
Task<> ChapterMapPopupController::OnPreHide(CancellationToken ct) {
    if (_mode != ChapterMapMode::ReplayChoice) co_return;
    const auto clouds = co_await _popupService->ShowModalAsync<LoadingPopupController>({}, ct).Settled();
    if (clouds.Failed())
        Log::Warning("[ChapterMap] Clouds over the replay map failed: {}", ExceptionMessage(clouds.Error()));
}

// The Closed event names the chapter that the map opened on, or the next one if a finish moved
// there. Paging does not change `_shownChapterNumber`.
Task<> ChapterMapPopupController::OnHide(CancellationToken) {
    View().CardClicked.Unsubscribe(this);
    View().WorldStepClicked.Unsubscribe(this);
    View().RankClicked.Unsubscribe(this);
    CancelRanks();
    _analytics->TrySendEvent(MapEvents::Closed,
                             {{Params::Source, Source()},
                              {Params::Chapter, _shownChapterNumber},
                              {Params::DurationSec, RoundToInt(Time::RealtimeSinceStartup() - _openedAt)}});
    return {};
}

} // namespace Vostrelin
