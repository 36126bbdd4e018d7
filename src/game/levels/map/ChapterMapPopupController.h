#pragma once

#include "game/economy/rewards/IReward.h"
#include "game/levels/map/ChapterMapRules.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class AnalyticsService;
class ChapterMapPopupView;
class ChaptersRemoteConfigHolder;
class LevelController;
class LevelLeaderboardService;
class LevelsDatabase;
class OfflinePlay;
class PopupService;
class RewardService;
class SaveController;

/// The world map: for browsing and revisiting cities, for celebrating a finished one and paying its chapter's
/// reward, or for choosing where to go after a replay.
class ChapterMapPopupController final : public PopupController {
public:
    // Between `PrepareModal` and `OpenPreparedModal`. Without either, the map is for browsing.
    void Setup(bool animateProgress) {
        _mode = animateProgress ? ChapterMapMode::LevelComplete : ChapterMapMode::Settings;
    }
    void SetupReplayChoice() { _mode = ChapterMapMode::ReplayChoice; }

    /// What follows a finished city. The map then stays until its opener closes it.
    Task<> PlaySequenceAsync(CancellationToken ct);
    void CloseSelf() { Close(); }
    /// -1 unless a city was chosen after a replay.
    int ChosenLevelIndex() const { return _chosenLevelIndex; }
    bool IsFinishSequence() const { return _mode == ChapterMapMode::LevelComplete; }
    bool IsReplayChoice() const { return _mode == ChapterMapMode::ReplayChoice; }
    std::string_view Source() const { return ChapterMapRules::AnalyticsSource(_mode); }

    void Describe(Fields& f) override;

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnPreHide(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;

    ChapterMapPopupView& View() const;
    int CityCountOf(int chapterIndex) const;
    int LevelShownFirst() const;
    /// 0 on the last chapter.
    int NextChapterNumber(int chapterIndex) const;
    void ShowChapter(int chapterIndex, int currentLevel, bool rewardGranted);
    void ShowFinishedCity();
    Task<> PlayNextChapterAsync(CancellationToken ct);

    // Browsing
    void StartBrowsing();
    void ShowBrowseChapter(int chapterIndex);
    int LastBrowsableChapter() const;
    void OnWorldStepClicked(int step);
    bool TakesTaps() const { return !_switching && !_leaderboardOpen && !IsClosing(); }
    bool PlaysOffline() const;
    void OnCardClicked(int cardIndex);
    Task<> SwitchCityAsync(int level, bool switchCity);

    // The chapter's reward
    RewardList RewardsOf(int chapterIndex) const;
    void ReadRewardState();
    Task<> GrantPendingRewardAsync(CancellationToken ct);
    void SendRewardGranted(const IReward& reward);

    // Rank badges
    bool RanksShown() const;
    void OnRankClicked(int cardIndex);
    void ShowRanks(int chapterIndex);
    void ShowSavedRanks(int chapterIndex);
    void RefreshRanks(int chapterIndex);
    Task<> LoadRanksAsync(int chapterIndex, CancellationToken ct);
    void CancelRanks();
    void ApplyRanks(int chapterIndex, const RankTable& byLevel);
    Task<> FlushPendingTimesAsync();
    Task<> OpenLeaderboardAsync(int level);

    Injected<LevelsDatabase> _levelsDatabase{*this};
    Injected<SaveController> _saveController{*this};
    Injected<RewardService> _rewardService{*this};
    Injected<PopupService> _popupService{*this};
    Injected<AnalyticsService> _analytics{*this};
    Injected<LevelController> _levelController{*this};
    Injected<LevelLeaderboardService> _leaderboard{*this};
    Injected<ChaptersRemoteConfigHolder> _configHolder{*this};
    Injected<OfflinePlay> _offlinePlay{*this};
    float _autoCloseDelay = 2; ///< without a close button, the browsing map closes itself after this
    float _holdDelay = 2;

    ChapterMapMode _mode = ChapterMapMode::Settings;
    ChapterMapRules::Progress _progress;
    int _chapterIndex = -1;      ///< the one chosen at opening
    int _browseChapter = 0;      ///< the one on screen
    int _shownChapterNumber = 0; ///< as analytics knows it
    int _markedLevel = 0;        ///< the city just finished, or else the player's
    int _rewardKey = -1;
    int _chosenLevelIndex = -1;
    bool _chapterCompleted = false;
    bool _lastCityJustPassed = false;
    bool _grantPending = false;
    bool _switching = false;
    bool _leaderboardOpen = false;
    double _openedAt = 0;
    Task<> _pendingTimesFlushed;
    std::optional<CancellationSource> _ranksLoad; ///< the running rank load
};

} // namespace Vostrelin
