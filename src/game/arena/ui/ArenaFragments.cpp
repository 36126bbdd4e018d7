/*
 * Connects the lobby to the tournament with two fragments: a button that goes in, and a board that
 * shows the arena table around the player. A press on the button passes the city lock, then the
 * offline download check, and only then reaches the tournament service. The board reads the league
 * service: a balance change redraws the rows, while a tick of the clock rewrites the footer alone.
 * Its subscriptions follow enabling and disabling through one flag, so the calls to attach and
 * detach may repeat.
 */
#include "game/arena/ui/ArenaFragments.h"

#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/arena/leagues/ArenaLeagueService.h"
#include "game/arena/tournament/TournamentService.h"
#include "game/arena/ui/ArenaLeaguesViews.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/levels/LevelController.h"
#include "game/levels/loading/LevelDownloadCheck.h"
#include "game/levels/progress/CityVisit.h"
#include "game/levels/ui/CityVisitLockedMessage.h"
#include "game/ui/widgets/GreyedOutLook.h"

namespace Vostrelin {

REGISTER_COMPONENT(LeaguesFragment);
REGISTER_COMPONENT(TournamentLeagueBoardFragment);

void LeaguesFragment::Describe(Fields& f) {
    f("_button", _button);
    f.Optional("_counter", _counter);
    f.Optional("_greyedLook", _greyedLook);
}

bool LeaguesFragment::IsLocked() const {
    return CityVisit::IsFeatureLocked(CityVisitFeature::Leagues, _levels->IsVisitingPassedCity());
}

void LeaguesFragment::Start() {
    _button->clicked.Subscribe(this, &LeaguesFragment::HandleClick);
    if (_counter) _counter->SetActive(false);
    _levels->OnLevelChanged.Subscribe(this, [this](int) { RefreshLock(); });
    RefreshLock();
}

void LeaguesFragment::OnDestroy() {
    if (_button) _button->clicked.Unsubscribe(this);
    _levels->OnLevelChanged.Unsubscribe(this);
}

void LeaguesFragment::RefreshLock() {
    if (_greyedLook) _greyedLook->SetGreyed(IsLocked());
}

void LeaguesFragment::HandleClick() {
    // The lock is tested again at the press, because the grey look is optional and only shows the
    // state without blocking the button.
    if (IsLocked()) return _lockedMessage->Show(CityVisitFeature::Leagues);
    OpenTournamentAsync().Forget();
}

Task<> LeaguesFragment::OpenTournamentAsync() {
    TournamentService& tournament = *_tournament;
    const auto* offline = Services()->TryResolve<OfflinePlay>();
    const auto* downloads = Services()->TryResolve<LevelDownloadCheck>();
    // The way in is refused only when the player is offline, still outside, and the map has a key
    // that is known not to be downloaded. Inside, Open leads to the leagues instead, so the map is
    // not asked for. If either service is missing, the check is skipped and the tournament opens.
    if (offline && offline->IsActive() && !tournament.IsActive() && tournament.MapKey() && downloads &&
        !downloads->IsDownloaded(*tournament.MapKey())) {
        Services()->Resolve<OfflinePlay>().ShowDownloadNeeded();
        co_return;
    }
    tournament.Open();
}

void TournamentLeagueBoardFragment::Describe(Fields& f) {
    f.Optional("_leagueNameText", _leagueNameText);
    f.Optional("_footerText", _footerText);
    f("_rows", _rows);
    f.Optional("_button", _button);
}

// Without a league service the board stays idle, as every path below tests the pointer. The button
// looks up the tournament at each press, so it works independently of the table.
void TournamentLeagueBoardFragment::Construct() {
    _leagueService = Services()->TryResolve<ArenaLeagueService>();
    if (_button)
        _button->clicked.Subscribe(this, [this] {
            if (auto* tournament = Services()->TryResolve<TournamentService>()) tournament->Open();
        });
    Subscribe();
    Refresh();
}

void TournamentLeagueBoardFragment::OnEnable() {
    if (!_leagueService) return;
    Subscribe();
    Refresh();
}

void TournamentLeagueBoardFragment::OnDisable() {
    Unsubscribe();
}

void TournamentLeagueBoardFragment::OnDestroy() {
    Unsubscribe();
}

void TournamentLeagueBoardFragment::Subscribe() {
    // The null test comes first, so the flag is never set without a subscription behind it. The
    // exchange then lets the first call through and turns the repeats from Construct, OnEnable and
    // Refresh into nothing.
    if (!_leagueService || std::exchange(_subscribed, true)) return;
    _leagueService->EventActivity().TimeLeftChanged.Subscribe(this, &TournamentLeagueBoardFragment::SetTimeLeft);
    _leagueService->BalanceChanged.Subscribe(this, &TournamentLeagueBoardFragment::Refresh);
}

void TournamentLeagueBoardFragment::Unsubscribe() {
    if (!_leagueService || !std::exchange(_subscribed, false)) return;
    _leagueService->EventActivity().TimeLeftChanged.Unsubscribe(this);
    _leagueService->BalanceChanged.Unsubscribe(this);
}

// Place 10 with 5 rows in a table of 30 gives 10 - 1 - 2 = 7, so places 8 to 12 are shown. Place 2
// gives -1 and is held at 0; place 29 gives 26 and is held at 25. A table shorter than the rows
// makes the upper bound 0, which keeps the clamp range valid.
int TournamentLeagueBoardFragment::FirstShownIndex(int place, int rows, int tableSize) {
    return std::clamp(place - 1 - rows / 2, 0, std::max(0, tableSize - rows));
}

std::string TournamentLeagueBoardFragment::FooterText(int place, TimeSpan timeLeft) {
    if (timeLeft < TimeSpan::Zero()) timeLeft = TimeSpan::Zero();
    // From a whole day up the seconds are dropped: place 4 with 1 day, 3 hours and 5 minutes reads
    // "#4   1d 03:05". Below that it reads like "#4   03:05:09".
    if (timeLeft.Days() >= 1)
        return fmt::format("#{}   {}d {:02}:{:02}", place, timeLeft.Days(), timeLeft.Hours(), timeLeft.Minutes());
    return fmt::format("#{}   {:02}:{:02}:{:02}", place, timeLeft.Days() * 24 + timeLeft.Hours(), timeLeft.Minutes(),
                       timeLeft.Seconds());
}

void TournamentLeagueBoardFragment::Refresh() {
    if (!_leagueService || _rows.empty()) return;
    Subscribe();
    const std::vector<LeagueUser>& table = _leagueService->GetUpdatedLeaderboard();
    const std::string& id = _leagueService->Data().CurrentLeagueId;
    if (_leagueNameText) _leagueNameText->SetText(_leagueService->Settings().GetLeagueName(id));
    SetFooter(_leagueService->UserPlace(), _leagueService->EventActivity().TimeLeft());
    const int first =
        FirstShownIndex(_leagueService->UserPlace(), static_cast<int>(_rows.size()), static_cast<int>(table.size()));
    for (size_t i = 0; i < _rows.size(); ++i) {
        const size_t index = static_cast<size_t>(first) + i;
        // Rows past the end of the table are hidden and skipped: 3 users on 5 rows leave the last
        // two off.
        _rows[i]->GetNode().SetActive(index < table.size());
        if (index >= table.size()) continue;
        _rows[i]->ConfigureCell(table[index], static_cast<int>(index) + 1);
        if (table[index].IsUser)
            _rows[i]->SetUserVisual(table[index], static_cast<int>(index) + 1,
                                    _leagueService->Settings().GetLeagueData(id));
    }
}

void TournamentLeagueBoardFragment::SetTimeLeft(TimeSpan timeLeft) {
    if (_leagueService) SetFooter(_leagueService->UserPlace(), timeLeft);
}

void TournamentLeagueBoardFragment::SetFooter(int place, TimeSpan timeLeft) {
    if (_footerText) _footerText->SetText(FooterText(place, timeLeft));
}

} // namespace Vostrelin
