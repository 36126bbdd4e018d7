/*
 * Records that the intro was shown, gives the view its group size and completes the popup with
 * true on the start click; OnHide drops the subscription that OnShow made.
 */
#include "game/leagues/ui/WeeklyLeaguesIntroPopupController.h"

#include "game/leagues/WeeklyLeaguesService.h"
#include "game/leagues/ui/WeeklyLeaguesIntroPopupView.h"

namespace Vostrelin {

REGISTER_COMPONENT(WeeklyLeaguesIntroPopupController);

Task<> WeeklyLeaguesIntroPopupController::OnShow(CancellationToken) {
    WeeklyLeaguesService& leagues = *_leagues;
    // Marked and reported before the view is looked up, so both happen even when none is found.
    leagues.MarkIntroShown();
    leagues.SendEvent("weekly_league_intro", {{"step", std::string("shown")}});
    const Ref<WeeklyLeaguesIntroPopupView> view = FindView<WeeklyLeaguesIntroPopupView>();
    if (!view) return {};
    // A stored size of at least 1 wins; otherwise the current league's size is used, and with no
    // current league, the default of an empty config.
    const int groupSize = leagues.Data().GroupSize >= 1
                              ? leagues.Data().GroupSize
                              : leagues.CurrentLeague().value_or(WeeklyLeagueConfig{}).GroupSize;
    view->Setup(groupSize);
    view->StartClicked.Subscribe(this, &WeeklyLeaguesIntroPopupController::HandleStart);
    return {};
}

void WeeklyLeaguesIntroPopupController::HandleStart() {
    Complete(true);
}

Task<> WeeklyLeaguesIntroPopupController::OnHide(CancellationToken) {
    if (const Ref<WeeklyLeaguesIntroPopupView> view = FindView<WeeklyLeaguesIntroPopupView>())
        view->StartClicked.Unsubscribe(this, &WeeklyLeaguesIntroPopupController::HandleStart);
    return {};
}

} // namespace Vostrelin
