/*
 * Puts the leagues' lobby fragment up and decides when the arena screen opens. Season events and
 * `OnLobbyReady` lead to one delayed check in the lobby, which opens the screen when the saved
 * league data still holds something to tell. Two flags keep this single: `_lobbyCheckQueued`
 * covers the wait for a free lobby, `_screenScheduledOrOpened` the time from scheduling the popup
 * until it has closed.
 */
#include "game/arena/leagues/ArenaLeaguesFlowService.h"

#include "game/arena/leagues/ArenaLeagueService.h"
#include "game/arena/ui/ArenaLeaguesScreen.h"
#include "game/levels/LevelController.h"
#include "game/levels/progress/CityVisit.h"
#include "game/ui/fragments/FragmentService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class LobbyState;

ArenaLeaguesFeatureGate::ArenaLeaguesFeatureGate(ArenaLeagueService& leagues, FragmentService& fragments)
    : _leagues(leagues), _fragments(fragments) {
    _leagues.FeatureUnlockedEvent.Subscribe(this, &ArenaLeaguesFeatureGate::RegisterFragment);
}

Task<> ArenaLeaguesFeatureGate::PostInitialize(CancellationToken) {
    // Covers leagues unlocked in an earlier session; an unlock during play comes through the event
    // instead.
    if (_leagues.FeatureUnlocked()) RegisterFragment();
    return {};
}

void ArenaLeaguesFeatureGate::RegisterFragment() {
    if (_leagues.IsFeatureEnabled()) _fragments.RegisterFragment(FragmentId::Leagues);
}

Task<> ArenaLeaguesFlowService::PostInitialize(CancellationToken) {
    _leagues.SeasonFinished.Subscribe(this, &ArenaLeaguesFlowService::HandleSeasonEvent);
    _leagues.InitialSeasonStarted.Subscribe(this, &ArenaLeaguesFlowService::HandleSeasonEvent);
    return {};
}

bool ArenaLeaguesFlowService::IsInLobby() {
    return _lobby.IsInLobby();
}

bool ArenaLeaguesFlowService::IsLobbyFree() {
    return _lobby.IsLobbyFree();
}

bool ArenaLeaguesFlowService::NeedsAutoOpen() const {
    const ArenaLeaguesData& data = _leagues.Data();
    return !data.UnAcquiredRewards.empty() || data.PromotionAvailable || data.DemotionAvailable ||
           data.WelcomeMessageShown;
}

void ArenaLeaguesFlowService::OnLobbyReady() {
    if (_leagues.FeatureUnlocked() && CityVisit::AllowsAutoOpen(_levels->IsVisitingPassedCity()))
        RunWhenLobbyFreeAsync().Forget();
}

void ArenaLeaguesFlowService::ForceOpen() {
    if (_leagues.FeatureUnlocked()) OpenScreen();
}

void ArenaLeaguesFlowService::TryAutoOpen() {
    if (_leagues.FeatureUnlocked() && NeedsAutoOpen()) OpenScreen();
}

void ArenaLeaguesFlowService::HandleSeasonEvent() {
    // Outside the lobby nothing is lost: the league data keeps its flags, and a later
    // `OnLobbyReady` looks at them.
    if (IsInLobby()) OnLobbyReady();
}

Task<> ArenaLeaguesFlowService::RunWhenLobbyFreeAsync() {
    if (std::exchange(_lobbyCheckQueued, true)) co_return;
    // `Settled` hands a failure back as a value, so the flag below is reset even then. The city is
    // checked again because the player may have moved on during the wait.
    const auto waited = co_await _lobby.WaitAsync(LobbyFreeSettleSeconds).Settled();
    if (waited.Failed()) Log::Error("{} {}", ArenaLeagueService::LogTag, waited.Message());
    if (waited.Succeeded() && waited.Value() && CityVisit::AllowsAutoOpen(_levels->IsVisitingPassedCity()))
        TryAutoOpen();
    _lobbyCheckQueued = false;
}

void ArenaLeaguesFlowService::OpenScreen() {
    // The flag goes up before the popup is asked for and comes down in `WatchClosedAsync`, so
    // further calls in between do nothing.
    if (std::exchange(_screenScheduledOrOpened, true)) return;
    const PopupShowData lobbyOnly = PopupShowData().AddAllowedState<LobbyState>().OnlyWhile(
        [levels = &*_levels] { return CityVisit::AllowsAutoOpen(levels->IsVisitingPassedCity()); });
    WatchClosedAsync(_popups.ShowScheduled<ArenaLeaguesScreen>(lobbyOnly)).Forget();
}

Task<> ArenaLeaguesFlowService::WatchClosedAsync(PopupHandle handle) {
    const auto closed = co_await handle.Closed().Settled();
    if (closed.Failed()) Log::Warning("{} {}", ArenaLeagueService::LogTag, closed.Message());
    _screenScheduledOrOpened = false;
}

} // namespace Vostrelin
