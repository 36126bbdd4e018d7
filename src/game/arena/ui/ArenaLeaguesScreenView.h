#pragma once

#include "engine/core/DateTime.h"
#include "game/arena/leagues/ArenaLeaguesData.h"
#include "game/ui/layout/UiComponentBase.h"
#include "game/ui/popups/PopupView.h"
#include "game/ui/widgets/RowRecycler.h"

namespace Engine {
class Button;
class Image;
class ScrollView;
class Text;
} // namespace Engine

namespace Vostrelin {

class ArenaLeagueService;
class ArenaLeaguesPedestalView;
class ArenaLeaguesUserView;
class RankStatusView;

/// The season's countdown.
class ArenaLeaguesTimerView final : public UiComponentBase {
public:
    void Describe(Fields& f) override;
    void SetTimeLeft(TimeSpan timeLeft);

private:
    Ref<Text> _timeLeftLoc;
};

/// The whole ranking, drawn by a few recycled rows.
class ArenaLeaguesScrollView final : public Component {
public:
    void Describe(Fields& f) override;
    /// The first call sets the list up; later ones reload it.
    void UpdateDataSource(std::vector<LeagueUser> users);
    int GetItemCount() const { return static_cast<int>(_users.size()); }
    void SetCell(Node& cell, int index);
    void ReleaseCell(Node& cell, int index);

private:
    Ref<ScrollView> _recyclableScrollRect;
    Ref<UiRect> _content;
    Template _rowTemplate;
    RowRecycler _rows;
    std::vector<LeagueUser> _users;
    bool _initialized = false;
};

/// What the arena screen draws: the league's look, the countdown, the podium, the ranking with the player's row
/// pinned below it, the promotion line and the rank markers.
class ArenaLeaguesScreenView final : public PopupView {
public:
    static constexpr char PromotionInfoFormat[] =
        "Those ranked in the top <color=#9DF63E>{0}</color> will be promoted at settlement";
    static constexpr char PlayLabel[] = "Play";

    void Describe(Fields& f) override;
    /// The promotion line, the podium and the ranking.
    void Initialize(ArenaLeagueService& leagueService);
    void SetTimeLeft(TimeSpan timeLeft);
    void SetLeagueVisualInfo(const std::string& leagueName, const ArenaLeagueDataEntry* arenaLeagueDataEntry);
    void SetNextLeagueAllowedPosition(int position);
    void SetUserView(const LeagueUser& leagueUser, int place, const ArenaLeagueDataEntry* arenaLeagueDataEntry);
    void ShowRankStatus(RankStatus rankStatus);

    Event<> LaunchBattleEvent;
    Event<> OpenRewardsEvent;

private:
    void OnCreate() override;

    Ref<ArenaLeaguesTimerView> _timerView;
    std::vector<Ref<ArenaLeaguesPedestalView>> _pedestalViews;
    Ref<Text> _leagueName;
    Ref<Text> _nextLeagueAllowedPositionTextLoc;
    Ref<ArenaLeaguesUserView> _mainUserView;
    Ref<Image> _leagueIcon;
    Ref<Image> _infoIcon;
    Ref<Image> _delimeterIcon;
    Ref<Image> _backgroundGlow;
    Ref<Button> _battleButton;
    Ref<Button> _rewardsButton;
    Ref<ArenaLeaguesScrollView> _arenaLeaguesScrollView;
    Ref<RankStatusView> _rankStatusView;
};

} // namespace Vostrelin
