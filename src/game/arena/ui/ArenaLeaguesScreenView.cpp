/*
 * Fills the arena season screen from data its owner hands in, and turns its two button clicks into
 * events. Initialize reads the league service for the promotion line, the podium and the ranking,
 * while the league's look, the countdown, the player's row and the rank marker arrive through
 * separate setters. The ranking is kept as a copy in the scroll view, whose recycled rows look up
 * their user by index whenever they are bound. Fields described as optional are checked before
 * use; the others are dereferenced directly, so the layout has to supply them.
 */
#include "game/arena/ui/ArenaLeaguesScreenView.h"

#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "game/arena/leagues/ArenaLeagueService.h"
#include "game/arena/ui/ArenaLeaguesViews.h"

namespace Vostrelin {

REGISTER_COMPONENT(ArenaLeaguesTimerView);
REGISTER_COMPONENT(ArenaLeaguesScrollView);
REGISTER_COMPONENT(ArenaLeaguesScreenView);

namespace {
constexpr char TimerPrefix[] = "Season ends in: ";
}

void ArenaLeaguesTimerView::Describe(Fields& f) {
    f("_timeLeftLoc", _timeLeftLoc);
}

void ArenaLeaguesTimerView::SetTimeLeft(TimeSpan timeLeft) {
    _timeLeftLoc->SetText(TimerPrefix + ArenaTimeFormatter::Format(timeLeft));
}

void ArenaLeaguesScrollView::Describe(Fields& f) {
    f("_recyclableScrollRect", _recyclableScrollRect);
    f("_content", _content);
    f("_rowTemplate", _rowTemplate);
    _rows.Describe(f);
}

// The new users are stored before the rows are touched, because binding a row reads _users by
// index. The list is taken by value and moved in, so the caller's list can change later without
// affecting the rows.
void ArenaLeaguesScrollView::UpdateDataSource(std::vector<LeagueUser> users) {
    _users = std::move(users);
    const auto bind = [this](Node& cell, int index) { SetCell(cell, index); };
    // std::exchange returns the old flag, so the setup block runs on the first call and is skipped
    // afterwards.
    if (!std::exchange(_initialized, true)) {
        _rows.Setup(
            _recyclableScrollRect, _content,
            [this] {
                return Ref<Node>(Services()
                                     ->Instantiate<ArenaLeaguesUserView>(_rowTemplate, Ref<Node>(_content->GetNode()))
                                     ->GetNode());
            },
            [](Node& row) -> UiRect& { return UiRect::Of(row); });
        _rows.Show(GetItemCount(), 0, bind);
        return;
    }
    // With an unchanged count the existing rows are just bound again to the new users. A different
    // count lays the list out afresh from index 0.
    if (GetItemCount() == _rows.Count()) return _rows.RebindAll();
    _rows.Show(GetItemCount(), 0, bind);
}

void ArenaLeaguesScrollView::SetCell(Node& cell, int index) {
    ArenaLeaguesUserView* row = cell.Get<ArenaLeaguesUserView>();
    // An index outside the current list leaves the row as it was. Places count from 1, so index 0
    // is bound as place 1.
    if (!row || index < 0 || index >= GetItemCount()) return;
    row->ConfigureCell(_users[static_cast<size_t>(index)], index + 1);
}

void ArenaLeaguesScrollView::ReleaseCell(Node&, int) {}

void ArenaLeaguesScreenView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_timerView", _timerView);
    f("_pedestalViews", _pedestalViews);
    f("_leagueName", _leagueName);
    f("_nextLeagueAllowedPositionTextLoc", _nextLeagueAllowedPositionTextLoc);
    f("_mainUserView", _mainUserView);
    f.Optional("_leagueIcon", _leagueIcon);
    f.Optional("_infoIcon", _infoIcon);
    f.Optional("_delimeterIcon", _delimeterIcon);
    f.Optional("_backgroundGlow", _backgroundGlow);
    f("_battleButton", _battleButton);
    f("_rewardsButton", _rewardsButton);
    f("_arenaLeaguesScrollView", _arenaLeaguesScrollView);
    f.Optional("_rankStatusView", _rankStatusView);
}

void ArenaLeaguesScreenView::OnCreate() {
    PopupView::OnCreate();
    _battleButton->clicked.Subscribe(this, [this] { LaunchBattleEvent.Raise(); });
    if (Text* label = _battleButton->GetNode().GetInChildren<Text>(Search::IncludeInactive)) label->SetText(PlayLabel);
    _rewardsButton->clicked.Subscribe(this, [this] { OpenRewardsEvent.Raise(); });
}

// Without a current league or a promotion range the promotion line shows 0. A range with a Max of
// 10 gives "top 10".
void ArenaLeaguesScreenView::Initialize(ArenaLeagueService& leagueService) {
    const ArenaLeague* league = leagueService.GetCurrentLeague();
    SetNextLeagueAllowedPosition(league && league->PromotionPlaceRange ? league->PromotionPlaceRange->Max : 0);
    const std::vector<LeagueUser>& users = leagueService.GetUpdatedLeaderboard();
    for (size_t k = 0; k < _pedestalViews.size(); ++k) {
        const Ref<ArenaLeaguesPedestalView>& pedestal = _pedestalViews[k];
        // A podium place without a user is switched off: with two users and three pedestals, k = 2
        // fails the test and the third is hidden. A later call with enough users switches it on
        // again.
        pedestal->GetNode().SetActive(k < users.size());
        if (k < users.size()) pedestal->SetPedestalVisual(users[k].Avatar, users[k].Name, users[k].Coins);
    }
    _arenaLeaguesScrollView->UpdateDataSource(users);
}

void ArenaLeaguesScreenView::SetTimeLeft(TimeSpan timeLeft) {
    _timerView->SetTimeLeft(timeLeft);
}

// The name is set even when there is no data entry; in that case the icons, the glow and the
// name's material keep what they had.
void ArenaLeaguesScreenView::SetLeagueVisualInfo(const std::string& leagueName,
                                                 const ArenaLeagueDataEntry* arenaLeagueDataEntry) {
    _leagueName->SetText(leagueName);
    if (!arenaLeagueDataEntry) return;
    if (_leagueIcon) _leagueIcon->SetSprite(arenaLeagueDataEntry->Icon);
    if (_infoIcon) _infoIcon->SetSprite(arenaLeagueDataEntry->Info);
    if (_delimeterIcon) _delimeterIcon->SetSprite(arenaLeagueDataEntry->Delemeter);
    if (_backgroundGlow) _backgroundGlow->SetColor(arenaLeagueDataEntry->GlowBackgroundColor);
    if (arenaLeagueDataEntry->LeagueNameMaterial) arenaLeagueDataEntry->LeagueNameMaterial->ApplyTo(*_leagueName);
}

void ArenaLeaguesScreenView::SetNextLeagueAllowedPosition(int position) {
    _nextLeagueAllowedPositionTextLoc->SetText(Format(PromotionInfoFormat, position));
}

void ArenaLeaguesScreenView::SetUserView(const LeagueUser& leagueUser, int place,
                                         const ArenaLeagueDataEntry* arenaLeagueDataEntry) {
    _mainUserView->SetUserVisual(leagueUser, place, arenaLeagueDataEntry);
}

// Statuses other than RankUp and RankDown start no animation, and a layout without the marker
// skips the call altogether.
void ArenaLeaguesScreenView::ShowRankStatus(RankStatus rankStatus) {
    if (!_rankStatusView) return;
    if (rankStatus == RankStatus::RankUp) _rankStatusView->AnimateRankUp();
    if (rankStatus == RankStatus::RankDown) _rankStatusView->AnimateRankDown();
}

} // namespace Vostrelin
