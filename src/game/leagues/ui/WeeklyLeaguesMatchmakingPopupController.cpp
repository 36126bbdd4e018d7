/*
 * Runs the search popup from its first frame to its true or false answer. On show it hands the
 * view the league, the icons and the group's size; after that one task drives the ring and the
 * countdown together, asking the leagues service whether recruiting goes on. The cancel button,
 * hiding and destruction stop that task through one shared source. With no view to play the search
 * on, the answer is true at once.
 */
#include "game/leagues/ui/WeeklyLeaguesMatchmakingPopupController.h"

#include "game/leagues/WeeklyLeaguesService.h"
#include "game/leagues/ui/WeeklyLeaguesMatchmakingPopupView.h"
#include "game/race/MultiplayerService.h"

namespace Vostrelin {

REGISTER_COMPONENT(WeeklyLeaguesMatchmakingPopupController);

Task<> WeeklyLeaguesMatchmakingPopupController::OnShow(CancellationToken) {
    const Ref<WeeklyLeaguesMatchmakingPopupView> view = FindView<WeeklyLeaguesMatchmakingPopupView>();
    if (!view) return {};
    WeeklyLeaguesService& leagues = *_leagues;
    std::vector<Sprite> opponents;
    for (const WeeklyLeagueParticipant& row : leagues.GetStandings())
        if (!row.IsPlayer()) opponents.push_back(_profile->Icon(row.AvatarIndex));
    view->Setup(leagues.LeagueIndex(), leagues.CurrentLeague().value_or(WeeklyLeagueConfig{}).Name,
                _profile->Icon(_profile->IconIndex()), opponents, leagues.Data().GroupSize);
    // Comes after Setup, which fills the bar and writes the group's size there: while the week
    // recruits, the time left replaces both.
    if (leagues.IsRecruiting()) view->SetCountdown(leagues.RecruitLeft(), leagues.RecruitDuration());
    view->CancelClicked.Subscribe(this, &WeeklyLeaguesMatchmakingPopupController::HandleCancel);
    return {};
}

Task<> WeeklyLeaguesMatchmakingPopupController::OnPostShow(CancellationToken ct) {
    const Ref<WeeklyLeaguesMatchmakingPopupView> view = FindView<WeeklyLeaguesMatchmakingPopupView>();
    if (!view) {
        Complete(true);
        return {};
    }
    SearchAsync(*view, _search.Restart(ct)).Forget();
    return {};
}

void WeeklyLeaguesMatchmakingPopupController::HandleCancel() {
    // The search is stopped before the answer is given, so it ends quietly instead of following
    // this false with a true.
    _search.Cancel();
    Complete(false);
}

Task<> WeeklyLeaguesMatchmakingPopupController::OnHide(CancellationToken) {
    _search.Cancel();
    if (const Ref<WeeklyLeaguesMatchmakingPopupView> view = FindView<WeeklyLeaguesMatchmakingPopupView>())
        view->CancelClicked.Unsubscribe(this, &WeeklyLeaguesMatchmakingPopupController::HandleCancel);
    return {};
}

void WeeklyLeaguesMatchmakingPopupController::OnDestroy() {
    _search.Cancel();
}

Task<> WeeklyLeaguesMatchmakingPopupController::SearchAsync(WeeklyLeaguesMatchmakingPopupView& view,
                                                            CancellationToken ct) {
    Task<> search = view.PlaySearchAsync([this] { return _leagues->IsRecruiting(); }, ct);
    Task<> countdown = CountdownAsync(view, ct);
    // Both tasks are awaited to their end before either outcome is looked at, so a failure of one
    // doesn't leave the other running on the view.
    const auto searched = co_await search.Settled();
    const auto counted = co_await countdown.Settled();
    // A cancel ends the search quietly; any other failure is the task's to report, and the popup stays open.
    if (searched.WasCancelled() || counted.WasCancelled()) co_return;
    searched.Rethrow();
    counted.Rethrow();
    if (!IsClosing()) Complete(true);
}

Task<> WeeklyLeaguesMatchmakingPopupController::CountdownAsync(WeeklyLeaguesMatchmakingPopupView& view,
                                                               CancellationToken ct) {
    while (_leagues->IsRecruiting()) {
        // The wait comes before the update, so a last reading is still written when recruiting
        // ended meanwhile.
        co_await DelayRealtime(0.25, ct);
        view.SetCountdown(_leagues->RecruitLeft(), _leagues->RecruitDuration());
    }
}

} // namespace Vostrelin
