/*
 * Keeps the lobby widget in step with the league's state and opens the league's popups, by button
 * or automatically. A ready lobby or a league event starts a wait for a free lobby; after it a
 * reason is picked from the saved data and one chain of popups runs from nickname to standings.
 * One flag merges waits and another admits a single chain at a time, and both are cleared even
 * after a failure. The counters behind automatic opening are reset once a chain has been accepted,
 * not before.
 */
#include "game/leagues/WeeklyLeaguesFlowService.h"

#include "game/device/connectivity/OfflinePlay.h"
#include "game/leagues/WeeklyLeagueToastService.h"
#include "game/leagues/ui/PlayerProfilePopup.h"
#include "game/leagues/ui/WeeklyLeaguesIntroPopupController.h"
#include "game/leagues/ui/WeeklyLeaguesMatchmakingPopupController.h"
#include "game/leagues/ui/WeeklyLeaguesPopupController.h"
#include "game/levels/LevelController.h"
#include "game/levels/progress/CityVisit.h"
#include "game/race/MultiplayerService.h"
#include "game/tutorial/FeatureUnlockService.h"
#include "game/tutorial/LobbyFreeWait.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/popups/PopupRegistry.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class LobbyState;

Task<> WeeklyLeaguesFeatureGate::PostInitialize(CancellationToken) {
    _leagues.Unlocked.Subscribe(this, &WeeklyLeaguesFeatureGate::Refresh);
    _leagues.Changed.Subscribe(this, &WeeklyLeaguesFeatureGate::Refresh);
    _features->OnRevalidated.Subscribe(this, &WeeklyLeaguesFeatureGate::Refresh);
    // The events report later changes; this call covers the state as it already is.
    Refresh();
    return {};
}

void WeeklyLeaguesFeatureGate::Dispose() {
    _leagues.Unlocked.Unsubscribe(this);
    _leagues.Changed.Unsubscribe(this);
    _features->OnRevalidated.Unsubscribe(this);
}

// Makes no check of what is registered now, so the fragment service has to accept repeated calls
// with the same id.
void WeeklyLeaguesFeatureGate::Refresh() {
    if (_leagues.WidgetState() != FeatureWidgetState::Hidden)
        _fragments.RegisterFragment(FragmentId::WeeklyLeagues);
    else
        _fragments.UnregisterFragment(FragmentId::WeeklyLeagues);
}

// These events can each bring a new reason to open: the intro, a week's result, or the end of a
// search the player had left. The handler doesn't need to know which, as the reason is read from
// the state later.
Task<> WeeklyLeaguesFlowService::PostInitialize(CancellationToken) {
    _leagues.Unlocked.Subscribe(this, &WeeklyLeaguesFlowService::HandleLeagueEvent);
    _leagues.WeekFinished.Subscribe(this, &WeeklyLeaguesFlowService::HandleLeagueEvent);
    _leagues.RecruitEnded.Subscribe(this, &WeeklyLeaguesFlowService::HandleLeagueEvent);
    return {};
}

void WeeklyLeaguesFlowService::Dispose() {
    _leagues.Unlocked.Unsubscribe(this);
    _leagues.WeekFinished.Unsubscribe(this);
    _leagues.RecruitEnded.Unsubscribe(this);
}

PopupShowData WeeklyLeaguesFlowService::LobbyOnly() const {
    // The condition captures the level controller and not this service, so the controller has to
    // outlive the popups that hold it.
    return PopupShowData().AddAllowedState<LobbyState>().OnlyWhile(
        [levels = &*_levels] { return CityVisit::AllowsAutoOpen(levels->IsVisitingPassedCity()); });
}

WeeklyLeagueToastService* WeeklyLeaguesFlowService::Toasts() {
    return _resolver.TryResolve<WeeklyLeagueToastService>();
}

bool WeeklyLeaguesFlowService::IsInLobby() {
    return LobbyFreeWait(_resolver, _popups).IsInLobby();
}

void WeeklyLeaguesFlowService::OnLobbyReady() {
    if (!_leagues.IsUnlocked()) return;
    // The exchange gives false once, so the first ready lobby of a run with leagues unlocked
    // counts as an app start and later ones as returns. Three such lobbies add 1 to AppStarts and
    // 2 to LobbyReturns.
    if (!std::exchange(_appStartCounted, true))
        ++_leagues.Data().AppStarts;
    else
        ++_leagues.Data().LobbyReturns;
    _leagues.Save();
    RunWhenLobbyFreeAsync().Forget();
    if (WeeklyLeagueToastService* toasts = Toasts()) toasts->OnLobbyReady();
}

void WeeklyLeaguesFlowService::Open() {
    if (!_leagues.IsUnlocked()) return;
    // ShowPopup refuses an unregistered popup silently; the warning explains a button press that
    // does nothing.
    if (!_registry.Has<WeeklyLeaguesPopupController>())
        Log::Warning("{} WeeklyLeaguesPopup is not in the PopupRegistry yet", WeeklyLeaguesService::LogTag);
    ShowPopup(WeeklyLeagueOpenReason::LobbyButton);
}

void WeeklyLeaguesFlowService::DevShowIntro() {
    if (_leagues.IsUnlocked()) ShowPopup(WeeklyLeagueOpenReason::Intro);
}

void WeeklyLeaguesFlowService::DevToast(int kind) {
    if (WeeklyLeagueToastService* toasts = Toasts()) toasts->DevShow(kind);
}

void WeeklyLeaguesFlowService::HandleLeagueEvent() {
    // An event outside the lobby can be dropped, because OnLobbyReady starts the same check on the
    // next return.
    if (IsInLobby()) RunWhenLobbyFreeAsync().Forget();
}

Task<> WeeklyLeaguesFlowService::RunWhenLobbyFreeAsync() {
    // Requests made during a wait merge into it. Nothing is lost, as the reason is chosen after
    // the wait.
    if (std::exchange(_lobbyCheckQueued, true)) co_return;
    // Settled turns an exception into a value, so the flag is still cleared below; left set, it
    // would block later checks for the rest of the run.
    const auto waited = co_await LobbyFreeWait(_resolver, _popups).WaitAsync(LobbyFreeSettleSeconds).Settled();
    if (waited.Failed()) Log::Exception(waited.Error());
    // The visit is tested after the wait, since the player may have entered or left a passed city
    // meanwhile.
    if (waited.Succeeded() && waited.Value() && CityVisit::AllowsAutoOpen(_levels->IsVisitingPassedCity()))
        TryAutoOpen();
    _lobbyCheckQueued = false;
}

// The order is the priority: the first reason that holds wins. The intro stands before the
// availability test because the chain it starts can still join.
std::optional<WeeklyLeagueOpenReason> WeeklyLeaguesFlowService::GetAutoOpenReason() const {
    const WeeklyLeaguesData& data = _leagues.Data();
    const WeeklyLeaguesConfig& config = _leagues.Config();
    if (_leagues.NeedsIntro()) return WeeklyLeagueOpenReason::Intro;
    if (!_leagues.IsAvailable()) return std::nullopt;
    if (data.PendingResult) return WeeklyLeagueOpenReason::WeekResult;
    if (data.WeekStartPending) return WeeklyLeagueOpenReason::WeekStarted;
    // A fresh record has 0 in both week fields, which would match; requiring week 1 or later rules
    // that out.
    if (data.RecruitWaitWeek == data.WeekNumber && data.WeekNumber >= 1 && !_leagues.IsRecruiting())
        return WeeklyLeagueOpenReason::RecruitEnded;
    // With the default of 4, the fourth counted start opens the popup. A setting below 1 switches
    // the rule off, where a bare comparison would hold at once.
    if (config.AutoOpenAppStarts >= 1 && data.AppStarts >= config.AutoOpenAppStarts)
        return WeeklyLeagueOpenReason::AppStart;
    if (config.AutoOpenLobbyReturns >= 1 && data.LobbyReturns >= config.AutoOpenLobbyReturns)
        return WeeklyLeagueOpenReason::LobbyReturn;
    return std::nullopt;
}

void WeeklyLeaguesFlowService::TryAutoOpen() {
    if (const auto* offline = _resolver.TryResolve<OfflinePlay>(); offline && offline->IsActive()) return;
    const std::optional<WeeklyLeagueOpenReason> reason = GetAutoOpenReason();
    // When ShowPopup refuses, the counters and the week-start mark stay, so the same reason can be
    // tried at the next free lobby.
    if (!reason || !ShowPopup(*reason)) return;
    // Both counters restart whichever reason won. A pending result is left alone, because the
    // chain still has to show it.
    _leagues.Data().AppStarts = 0;
    _leagues.Data().LobbyReturns = 0;
    _leagues.Data().WeekStartPending = false;
    _leagues.Save();
}

bool WeeklyLeaguesFlowService::ShowPopup(WeeklyLeagueOpenReason reason) {
    if (_popupScheduledOrOpened || !_registry.Has<WeeklyLeaguesPopupController>()) return false;
    // Set before the chain starts, so a second request is refused from here until ShowAsync clears
    // it.
    _popupScheduledOrOpened = true;
    _openReason = reason;
    ShowAsync(reason == WeeklyLeagueOpenReason::Intro).Forget();
    return true;
}

Task<> WeeklyLeaguesFlowService::ShowAsync(bool intro) {
    // As with the lobby wait, a failure is caught here so that the flag is cleared and later
    // openings remain possible.
    const auto chain = co_await ShowChainAsync(intro).Settled();
    if (chain.Failed()) Log::Exception(chain.Error());
    _popupScheduledOrOpened = false;
}

// Each co_return before the end abandons the rest of the chain: no nickname, a closed intro, a
// failed join or a cancelled search.
Task<> WeeklyLeaguesFlowService::ShowChainAsync(bool intro) {
    if (!co_await PlayerProfilePopup::EnsureNicknameAsync(_popups, _resolver.Resolve<MultiplayerService>())) co_return;
    if (intro && _registry.Has<WeeklyLeaguesIntroPopupController>()) {
        const auto handle = _popups.ShowScheduled<WeeklyLeaguesIntroPopupController>(LobbyOnly());
        const bool start = co_await handle.Result();
        SendIntroStep(start ? "start" : "close");
        // Result arrives before the popup is gone; waiting for Closed keeps the next one from
        // being scheduled over it.
        co_await handle.Closed();
        if (!start) co_return;
    }
    if (!_leagues.IsAvailable() && !co_await _leagues.JoinAsync({})) co_return;
    if (_leagues.PendingResult()) {
        co_await ShowStandingsAsync();
        // A result still pending ends the chain here. With it gone, the chain goes on only while
        // recruiting; otherwise the standings have just been shown and would open twice.
        if (_leagues.PendingResult() || !_leagues.IsRecruiting()) co_return;
    }
    if ((intro || _leagues.IsRecruiting()) && _registry.Has<WeeklyLeaguesMatchmakingPopupController>()) {
        // Noted before the popup shows, so the mark remains if the player leaves the search;
        // ShowStandingsAsync takes it back.
        _leagues.MarkRecruitWaited(true);
        const auto handle = _popups.ShowScheduled<WeeklyLeaguesMatchmakingPopupController>(LobbyOnly());
        const bool found = co_await handle.Result();
        if (intro) SendIntroStep(found ? "search_done" : "search_cancel");
        co_await handle.Closed();
        if (!found) co_return;
    }
    co_await ShowStandingsAsync();
}

// Not a coroutine: the mark is removed and the popup scheduled as soon as this is called, and the
// caller awaits just the closing.
Task<> WeeklyLeaguesFlowService::ShowStandingsAsync() {
    _leagues.MarkRecruitWaited(false);
    return _popups.ShowScheduled<WeeklyLeaguesPopupController>(LobbyOnly()).Closed();
}

void WeeklyLeaguesFlowService::SendIntroStep(std::string step) {
    _leagues.SendEvent("weekly_league_intro", {{"step", std::move(step)}});
}

} // namespace Vostrelin
