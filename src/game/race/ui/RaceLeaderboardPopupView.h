#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/race/leaderboard/SeasonRewardRow.h"
#include "game/race/ui/MultiplayerPopupView.h"
#include "game/race/ui/RaceLeaderboardEntry.h"
#include "game/ui/widgets/RowRecycler.h"

namespace Engine {
class Button;
class Image;
class ScrollView;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class SeasonInfoBubble;
class SlidingCurrencyBar;
enum class Currency;

/// One racer of the season: a medal or the place, the portrait, the nickname, the races and the trophies.
class RaceLeaderboardRowView final : public Component {
public:
    static constexpr int MedalRanks = 3;
    static constexpr char LoadingText[] = "...";

    void Describe(Fields& f) override;
    UiRect& Body() const;
    void Bind(const RaceLeaderboardEntry& entry, const Sprite& portrait, const std::string& nickname);
    void BindLoading(int rank);
    void SetMe(bool me);
    void ShowMedal(int rank);

private:
    Ref<UiRect> _body;
    Ref<Text> _rankText;
    std::string _rankFormat = "{0}";
    Ref<Image> _medal;
    std::vector<Sprite> _medalSprites;
    Ref<Image> _portrait;
    Ref<Text> _nicknameText;
    Ref<Text> _matchesText;
    Ref<Text> _trophiesText;
    Ref<Image> _background;
    /// The player's row shows this picture in place of the background's own, which is remembered on first use.
    Sprite _meBackground;
    std::optional<Sprite> _normalBackground;
};

/// The season board's popup. It decides nothing: every number and text comes from its controller.
class RaceLeaderboardPopupView final : public MultiplayerPopupView {
public:
    using EntryAt = std::function<std::optional<RaceLeaderboardEntry>(int)>;
    using PortraitOf = std::function<Sprite(int)>;
    using RewardIcon = std::function<Sprite(const IReward&)>;
    using RewardAmount = std::function<std::string(const IReward&)>;

    static constexpr char LoadingText[] = "Loading...";
    static constexpr char FailedText[] = "Could not load the leaderboard.\nTry again later.";
    static constexpr char EmptyText[] = "No results this season yet.";

    RaceLeaderboardPopupView();
    void Describe(Fields& f) override;

    void ShowList(int count, int focusIndex, int meIndex, EntryAt entryAt, PortraitOf portrait);
    void ShowLoading();
    void ShowFailed() { SetStatus(FailedText); }
    void ShowEmpty() { SetStatus(EmptyText); }
    void ShowWaiting() { SetStatus(LoadingText); }
    void RefreshLoading() { _rows.Rebind(std::set(_loadingIndices)); }
    std::pair<int, int> ShownRange() const { return _rows.ShownRange(); }
    std::pair<int, int> RangeAround(int index) const { return _rows.RangeAround(index); }
    void ScrollTo(int index) { _rows.ScrollTo(index); }
    Task<> PlayExitAsync(CancellationToken ct) { return _rows.PlayExitAsync(ct); }
    void ShowPlayer(const RaceLeaderboardEntry& entry, const Sprite& portrait, const std::string& nickname);
    void SetNextRank(int trophies, int rank);
    void SetSeason(int number);
    /// `endsAt` in real seconds since start-up, negative when unknown.
    void SetSeasonEnd(double endsAt, bool rewardNow, bool rewardAtEnd, int rewardSeasonNumber);
    void SetSeasonInfo(const std::string& title, const std::vector<SeasonRewardRow>& rows, RewardIcon icon,
                       RewardAmount amount);
    void SetRewardBusy(bool busy);
    bool SeasonEnded() const;
    /// Where a claimed reward flies from.
    Vector3 RewardButtonPosition() const;
    /// The counters of these currencies slide in, so that what a claim grants can fly to them.
    Task<> ShowTopBarAsync(std::set<Currency> currencies);
    Task<> HideTopBarAsync();

    Task<> ShowAsync(CancellationToken ct) override;
    Task<> HideAsync(CancellationToken ct) override;

    Event<int, int> RangeShown;
    Event<> MeClicked;
    Event<> RewardClicked;

private:
    void OnCreate() override;
    void OnDisable() override;
    void Update() override;
    void SetStatus(const std::string& text);
    void BindRow(Node& row, int index);
    void ApplyHeaderRight();
    void ShowSeasonEnd();
    void StartPulse();
    void StopPulse();
    const std::vector<Ref<Node>>& PulseTargets();

    Ref<Text> _seasonText;
    Ref<Node> _seasonEndGroup;
    Ref<Text> _seasonEndText;
    std::string _seasonEndFormat = "End in: {0}";
    std::string _seasonEndedFormat = "season {0} ended";
    std::string _seasonOverText = "Season ended";
    Ref<SeasonInfoBubble> _seasonInfo;
    Ref<Node> _seasonRewardGroup;
    Ref<Button> _seasonRewardButton;
    /// What pulses; without any, the button's own children but its separators.
    std::vector<Ref<Node>> _rewardAttentionTargets;
    float _rewardAttentionScale = 1.05f;
    float _rewardAttentionHalfPeriod = 0.6f;
    Ref<SlidingCurrencyBar> _topBar;
    Ref<Text> _statusText;
    Ref<ScrollView> _scroll;
    Ref<UiRect> _rowsRoot;
    Template _rowTemplate;
    Ref<RaceLeaderboardRowView> _playerRow;
    Ref<Node> _nextRankLabel;
    Ref<Text> _nextRankText;

    RowRecycler _rows;
    std::set<int> _loadingIndices;
    EntryAt _entryAt;
    PortraitOf _portrait;
    int _meIndex = -1;
    double _seasonEndsAt = -1;
    bool _rewardNow = false;
    bool _rewardAtEnd = false;
    int _rewardSeason = 1;
    int _season = 1;
    double _nextSeasonTick = 0;
    Tween _rewardAttention;
    std::vector<Ref<Node>> _rewardPulseTargets;
    bool _opening = false;
    bool _enterPending = false;
};

} // namespace Vostrelin
