/*
 * Leads the player from the end of a flight to the next state in a fixed chain. First comes a
 * staging, the dice after an ordinary flight or the camera push and perhaps the leaderboard after
 * a replay; then ForceReset runs the ad break, the results, the city choice where one is due, the
 * clouds and the level's reset. It ends by requesting either the pet room or the lobby. The order
 * matters, since the results and their analytics read the level that the reset replaces or
 * rewinds.
 */
#include "game/states/LevelFailState.h"

#include "game/ads/AdRemoteConfigHolder.h"
#include "game/ads/CoffeeBreakPopupController.h"
#include "game/ads/FsAttemptGate.h"
#include "game/analytics/AnalyticsService.h"
#include "game/arena/tournament/TournamentService.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/LevelFailCameraPoint.h"
#include "game/cameras/points/PlayCameraPoint.h"
#include "game/chests/dice/DiceRoll.h"
#include "game/common/GameEvents.h"
#include "game/common/ads/IAdService.h"
#include "game/flight/PigController.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/database/LevelsDatabase.h"
#include "game/pet/TamagochiController.h"
#include "game/states/FinishFlowRules.h"
#include "game/ui/popups/PopupRegistry.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {
namespace {

constexpr float DiceBeatSeconds = 0.25f;
constexpr float BeforeCoffeeBreakSeconds = 0.7f;
constexpr float AfterAdBreakSeconds = 0.1f;
constexpr char AdBreakPlacement[] = "coffee_break";
// Stands for "no city chosen" where a level index is expected, and is handed to
// SelectCityAfterReplay as it is.
constexpr int FrontierCity = -1;

} // namespace

LevelFailState::LevelFailState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                               FlightEndServices& services, TamagochiController& pet, TournamentService& tournament,
                               AnalyticsService& analytics, AdRemoteConfigHolder& adConfig, IAdService& ads,
                               FsAttemptGate& attemptGate, LevelsDatabase& database)
    : FlightEndState("LevelFailState", screens, camera, gameEvents, services), _pet(pet), _tournament(tournament),
      _analytics(analytics), _adConfig(adConfig), _ads(ads), _attemptGate(attemptGate), _database(database) {}

void LevelFailState::SwitchCamera() {
    // Three cases: a replay keeps the flight camera and halts it, a flight without the break-up
    // turns to the pig's head at once, and with the break-up nothing happens here, because
    // StageDiceAsync switches the camera after the body has landed.
    if (_levels.LastFinishWasReplay()) {
        if (PlayCameraPoint* point = FlightCamera()) point->StopMove();
    } else if (!CrashBreakup::Enabled()) {
        _camera.SwitchToState<LevelFailState>();
        _camera.SetLookAtTarget(_levels.CurrentPig()->HeadTransform());
        _camera.SetFollowTarget(_levels.CurrentPig()->HeadTransform());
    }
}

Task<> LevelFailState::OnEnterAsync(CancellationToken ct) {
    const bool replay = _levels.LastFinishWasReplay();
    co_await Tolerate(replay ? StageReplayAsync(ct) : StageDiceAsync(ct));
    co_await ForceReset(replay, ct);
}

Task<> LevelFailState::StageDiceAsync(CancellationToken ct) {
    // With the break-up on, the body may still be in the air when this state begins, so the record
    // mark and the dice wait for it.
    if (const Ref<PigController> pig = _levels.CurrentPig(); pig && CrashBreakup::Enabled())
        co_await pig->WaitForBodyToLandAsync(ct);
    _levels.SetRecordPosition();
    co_await Delay(DiceBeatSeconds, ct);

    _levels.PlaceDice();
    // Makes up for the switch that SwitchCamera left out. The new point has to be current before
    // UpdateCameraViewToCube frames it, and the targets have to be set before SnapToTargets jumps
    // to them.
    if (CrashBreakup::Enabled()) _camera.SwitchToState<LevelFailState>();
    UpdateCameraViewToCube();
    if (CrashBreakup::Enabled()) _camera.SnapToTargets();
    FadeMusicOut();

    co_await Delay(DiceBeatSeconds, ct);
    co_await _levels.PlayDiceVisualAsync(ct);
}

void LevelFailState::UpdateCameraViewToCube() {
    const Ref<DiceRoll> roll = _levels.Actors().GetDiceRoll();
    // Works only after PlaceDice if the dice are to be seen; with no roll in the level the camera
    // takes the pig's anchor instead.
    Node& dice = roll ? roll->GetNode() : _levels.CurrentPig()->CameraAnchor();
    _camera.SetLookAtTarget(dice);
    _camera.SetFollowTarget(dice);
    if (auto* point = dynamic_cast<LevelFailCameraPoint*>(_camera.CurrentPoint())) point->ApplyCubeFraming();
}

Task<> LevelFailState::StageReplayAsync(CancellationToken ct) {
    // Both values are taken before the first await, so that the event and the leaderboard describe
    // the same flight.
    const LevelFinishResult finish = _levels.LastFinish();
    const int flownLevel = _levels.CurrentLevelIndex();
    _levels.SetRecordPosition();
    FadeMusicOut();
    if (PlayCameraPoint* point = FlightCamera()) co_await PushFlightCameraAsync(*point, ct);
    SendReplayFinished(flownLevel, finish);

    if (!FinishFlowRules::FailShowsLeaderboard(true, LeaderboardEnabled(), finish)) co_return;
    co_await _screens.HideCurrentAsync(ct);
    co_await ShowFinishLeaderboardAsync(finish, ct);
}

void LevelFailState::SendReplayFinished(int level, const LevelFinishResult& finish) {
    using namespace AnalyticsConstants;
    // A failure to build or send the event is logged and goes no further, so the leaderboard after
    // it still gets its turn.
    try {
        _analytics.TrySendEvent(Events::LevelLeaderboard::ReplayFinished,
                                {{Properties::Gameplay::LevelName, _database.DisplayNameOf(level)},
                                 {Properties::Gameplay::LevelIndex, level},
                                 {Properties::LevelLeaderboard::TimeMs, finish.FlightMs},
                                 {Properties::LevelLeaderboard::IsNewBest, finish.IsNewBest}});
    } catch (const std::exception& error) {
        Log::Warning("[LevelFailState] level_replay_finished not sent: {}", error.what());
    }
}

Task<> LevelFailState::ForceReset(bool replay, CancellationToken ct) {
    co_await Tolerate(RunAdBreakAsync(ct));
    co_await Tolerate(ShowResultsAsync(ct));
    // A replay whose finish keeps the city goes back without a choice. Otherwise the city is
    // settled before the clouds close and the level resets.
    const bool leavesReplayedCity = replay && !_levels.LastFinishKeepsCity();
    if (leavesReplayedCity) co_await Tolerate(ChooseCityAsync(ct));
    co_await Tolerate(ShowCloudsAsync(ct)); // The next state parts them.

    // Gathered before ResetLevelAsync, so that the next state is chosen by the run that has just
    // ended.
    const bool burger = _levels.BurgerCollectedThisRun();
    const bool petWaits = _levels.HasRecordChestReward() || burger || _pet.PendingGrowReveal();
    co_await Tolerate(ResetLevelAsync());

    // A reason to visit the pet is not enough: a burger collected while the pet is growing, or
    // during a tournament, still leads to the lobby.
    if (petWaits && _pet.IsFeatureUnlocked() && !_pet.IsGrowing() && !_tournament.IsActive()) {
        _gameEvents.PendingBurgerFeed = burger;
        _gameEvents.RequestTamagochi();
    } else {
        _gameEvents.RaiseReturnToMainFromFlight();
        // Set before the request, because the lobby reads it as soon as it is entered and then
        // keeps its clouds until the camera is still, within a time limit.
        _gameEvents.HoldLobbyCloudsUntilCameraStill = leavesReplayedCity;
        _gameEvents.RequestReturnToLobby();
    }
}

Task<> LevelFailState::RunAdBreakAsync(CancellationToken ct) {
    // Counted before the checks, so a flight adds to the gate's attempts even when the config
    // turns this ad off.
    _attemptGate.RegisterAttempt();
    // The gate is asked only when the config allows the ad, since the left side of the condition
    // is tested first.
    if (!_adConfig.IsFsBeforeFailScreenEnabled() || !_attemptGate.TryPass(AdBreakPlacement)) co_return;
    if (_adConfig.IsCoffeeBreakEnabled()) {
        co_await Delay(BeforeCoffeeBreakSeconds, ct);
        const PopupHandle coffeeBreak = co_await _popups.ShowModalAsync<CoffeeBreakPopupController>({}, ct);
        co_await coffeeBreak.Closed();
    } else {
        co_await _ads.ShowInterstitialAsync(AdBreakPlacement);
    }
    co_await Delay(AfterAdBreakSeconds, ct);
}

Task<> LevelFailState::ShowResultsAsync(CancellationToken ct) {
    using namespace AnalyticsConstants;
    co_await _screens.ShowForStateAsync<LevelFailState>(ct); // Ends when the coins have been claimed.
    // Sent before the city choice and the reset, while the current level is still the one flown.
    _analytics.TrySendEvent(Events::Gameplay::PlayAttemptCompletePopup,
                            {{Properties::Gameplay::LevelName, _levels.CurrentLevel()->Config().Name()},
                             {Properties::Gameplay::LevelIndex, _levels.CurrentLevelIndex()}});
}

Task<> LevelFailState::ChooseCityAsync(CancellationToken ct) {
    // Stays the frontier when the rules offer no choice; the selection below is made either way.
    int city = FrontierCity;
    if (FinishFlowRules::FailShowsCityChoice(true, _levels.AllCitiesPassed()))
        city = co_await PickCityAfterReplayAsync(ct);
    _levels.SelectCityAfterReplay(city);
}

Task<int> LevelFailState::PickCityAfterReplayAsync(CancellationToken ct) {
    if (!_popupRegistry.Has<ChapterMapPopupController>()) {
        Log::Warning("[LevelFailState] No world map popup: back to the frontier after the replay.");
        co_return FrontierCity;
    }
    try {
        const auto [handle, map] = co_await OpenMapAsync([](auto& map) { map.SetupReplayChoice(); }, ct);
        co_await handle.Closed().WithCancellation(ct);
        // The popup's node lasts to the end of the frame in which its handle closes.
        co_return map ? map->ChosenLevelIndex() : FrontierCity;
    } catch (const std::exception& error) {
        // An exception from the map also ends as the frontier, so ForceReset still gets a city and
        // can go on.
        Log::Exception(error);
        co_return FrontierCity;
    }
}

} // namespace Vostrelin
