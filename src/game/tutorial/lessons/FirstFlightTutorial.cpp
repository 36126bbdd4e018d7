/*
 * Decides whether the scripted first flight is due, prepares the pig, slingshot and giant for it,
 * runs it and then undoes the preparation. RunAsync takes the script's result as an outcome, so a
 * failure or an unloaded city still reaches one of two endings: back on the slingshot, or a
 * handover to the next city. Cancellation skips both. PlayAsync runs the rail flight beside the
 * giant's scene; the two share their state through members, and the rail loop ends once `_knocked`
 * is set.
 */
#include "game/tutorial/lessons/FirstFlightTutorial.h"

#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/LaunchCameraPoint.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/flight/bonus/NearCrashService.h"
#include "game/hazards/giant/Giant.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/markers/TextRecord.h"
#include "game/screens/launch/LaunchScreen.h"
#include "game/screens/play/PlayScreen.h"
#include "game/tutorial/TutorialIds.h"
#include "game/tutorial/TutorialService.h"
#include "game/tutorial/TutorialSetup.h"
#include "game/tutorial/lessons/FirstFlightConfig.h"
#include "game/ui/screens/ScreenService.h"
#include "game/ui/states/GameStateMachine.h"
#include "game/ui/widgets/MobileJoystick.h"

namespace Vostrelin {
namespace {

namespace Reports = AnalyticsConstants::Events::Tutorial;

constexpr float LabelFadeSeconds = 0.2f;
constexpr int SettleFrames = 2;

/// The furthest along the course.
Giant* FindBoss(const LevelHolder& level) {
    // Inactive giants do not count. Null when none is left, and TryCreate then declines.
    Giant* boss = nullptr;
    for (const Ref<Giant>& giant : level.Giants())
        if (giant && giant->GetNode().IsActive() &&
            (!boss || giant->GetNode().Position().z > boss->GetNode().Position().z))
            boss = giant.Get();
    return boss;
}

} // namespace

std::shared_ptr<FirstFlightTutorial> FirstFlightTutorial::TryCreate(Container& services) {
    const auto& levels = services.Resolve<LevelController>();
    const auto& config = services.Resolve<FirstFlightConfig>();
    const bool due = services.Resolve<TutorialService>().IsPending(TutorialIds::FirstFlight) &&
                     levels.TotalFlights() == 0 && levels.CurrentLevelIndex() == 0 && levels.EconomyLevelIndex() == 0 &&
                     levels.CurrentLevel();
    // `due` ends with the check that a level is loaded, so FindBoss must stay behind it: it gets
    // the level by reference.
    Giant* const boss = due && !config.waypoints.empty() ? FindBoss(*levels.CurrentLevel()) : nullptr;
    return boss ? std::make_shared<FirstFlightTutorial>(services, config, *boss) : nullptr;
}

// `_pig` is read through `_level`, and members are initialised in the order of their declaration,
// so `_level` must stay declared before `_pig`.
FirstFlightTutorial::FirstFlightTutorial(Container& services, const FirstFlightConfig& config, Giant& boss)
    : _services(services), _config(config), _levels(services.Resolve<LevelController>()),
      _joystick(services.Resolve<MobileJoystick>()), _level(_levels.CurrentLevel()), _pig(_level->Pig()), _boss(boss) {}

// What is set here is taken back in both ReturnToSlingshotAsync and GiveUpAsync, so an addition
// needs its counterpart in each. The giant is the exception: GiveUpAsync leaves it, as it went
// with its city.
void FirstFlightTutorial::Prepare() {
    if (_config.wings) {
        _pig->SpawnLevelWings(_config.wings);
        _pig->ApplyWingVariant(_config.wingVariant);
    }
    _pig->SetScripted(true);
    _pig->SetForceWings(true);
    _pig->CheckParts(true);
    SetUpSlingshot(true);
    StageBoss();
}

// False sets the scales to 1 rather than to values noted earlier. The slingshot goes with its city
// while the camera point is looked up separately, hence the two checks.
void FirstFlightTutorial::SetUpSlingshot(bool scripted) const {
    if (_level) {
        SlingshotController& slingshot = *_level->Slingshot();
        slingshot.SetStraightOnly(scripted);
        slingshot.SetPullScale(scripted ? _config.pullScale : 1);
        slingshot.SetCameraPullScale(scripted ? _config.cameraPullScale : 1);
    }
    if (auto* point = _services.Resolve<CameraController>().TryGetPoint<LaunchCameraPoint>())
        point->SetPullRise(scripted ? _config.cameraPullRise : 1);
}

Task<> FirstFlightTutorial::RunAsync(CancellationToken ct) {
    const float physicsStep = Time::FixedDeltaTime();
    // Settled turns a throw or a cancellation into a value, so the lines below restore the clock
    // in either case before the outcome is acted upon.
    const Outcome<> played = co_await PlayAsync(ct).Settled();
    // Stops a rail flight that the script left running when it ended early; it would go on moving
    // the pig during the clean-up.
    _knocked = true;
    Time::SetScale(1);
    Time::SetFixedDeltaTime(physicsStep);
    played.ThrowIfCancelled();
    // Comes before the log, so a script that broke because its city was unloaded leaves no error
    // there.
    if (!_level) co_return co_await GiveUpAsync();
    if (played.Failed()) Log::Exception(played.Error());
    co_await ReturnToSlingshotAsync();
}

Task<> FirstFlightTutorial::PlayAsync(CancellationToken ct) {
    const CompletionSource<> launched;
    _pig->OnLaunch.Subscribe(this, [launched] { launched.TrySetResult(); });
    // A jump to another city unloads the farm, its giant and its slingshot: the flight is no longer due.
    co_await WaitUntil([&] { return launched.GetTask().IsDone() || !_level; }, ct);
    _pig->OnLaunch.Unsubscribe(this);
    if (!_level) co_return;
    _services.Resolve<AnalyticsService>().TrySendEvent(Reports::FirstFlightStarted);

    // Started but not awaited here: it runs beside the script until `_knocked` is set.
    const Task<> railFlight = FlyRailAsync(ct);
    // With the giant at z 400 and a distance of 60, the scene starts once the pig reaches z 340.
    // The end of the rail starts it too, so a rail that stops short of the line does not hold up
    // the script.
    const float triggerLine = _boss->GetNode().Position().z - _config.bossTriggerDistance;
    const auto railEnded = [&] { return railFlight.IsDone() || (_rail && _distance >= _rail->Length()); };
    co_await WaitUntil([&] { return railEnded() || _pig->GetNode().Position().z >= triggerLine || !_level; }, ct);
    if (!_level) {
        _knocked = true;
        co_return co_await railFlight;
    }
    _inputLocked = true;
    _joystick.SetLocked(true);
    co_await PlayGiantSceneAsync(ct);

    // The flag comes first, or the wait would not end; the wait comes before the fall, so that the
    // rail and the fall never both place the pig.
    _knocked = true;
    co_await railFlight;
    _pig->KnockOffWingsScripted();
    DropCarrot();
    _level->GetTextRecord()->FadeOut(LabelFadeSeconds);
    co_await DropIntoTroughAsync(ct);
    if (const auto screen = _services.Resolve<ScreenService>().TryGetCurrentScreen<PlayScreen>())
        co_await screen->ShowWastedAsync(_config.ouchText, _config.ouchSeconds, _config.ouchScale);
    else
        co_await Delay(_config.ouchSeconds, ct);
}

Task<> FirstFlightTutorial::ReturnToSlingshotAsync() {
    // Recorded before the first wait, so a failure in a later step leaves the flight completed.
    _services.Resolve<TutorialService>().MarkCompleted(TutorialIds::FirstFlight);
    _services.Resolve<AnalyticsService>().TrySendEvent(Reports::FirstFlightCompleted);
    _services.Resolve<NearCrashService>().TakeCoins(); // The next flight must not pay them.

    _pig->StopScriptedClip();
    // Null when the script ended before the fall.
    if (_trough) _trough->Destroy();
    ReleaseBoss();
    SetUpSlingshot(false);
    _joystick.SetLocked(false);
    _pig->SetScripted(false);
    _pig->SetForceWings(false);
    _levels.ResetFail();
    co_await DelayFrames(SettleFrames);

    if (_config.wings) _levels.SpawnLevelWings(*_pig);
    _pig->RefreshPartFlags();
    _level->SetupSled();
    _pig->CheckParts(true);
    co_await GoToLaunchAsync();
}

/// The pig, which every city shares, serves the next city under the player's hand, with that city's wings. The
/// flight stays due: only the farm stages it.
Task<> FirstFlightTutorial::GiveUpAsync() {
    _pig->OnLaunch.Unsubscribe(this);
    if (_camera) _camera->Destroy();
    if (_trough) _trough->Destroy();
    SetUpSlingshot(false);
    _joystick.SetLocked(false);
    _pig->StopScriptedClip();
    _pig->SetScripted(false);
    _pig->SetForceWings(false);
    // Takes no token: once the handover has begun, cancelling the run does not cut it short.
    co_await WaitUntil([this] { return _levels.IsLevelReady(); });
    if (!_pig->IsIdle()) _levels.ResetFail(); // broken off in the air: the next launch starts from rest
    _levels.SpawnLevelWings(*_pig);
    _pig->RefreshPartFlags();
    _levels.CurrentLevel()->SetupSled();
    _pig->CheckParts(true);
}

Task<> FirstFlightTutorial::GoToLaunchAsync() {
    // Held to the end of the function, past the last wait, so that it covers both the close-up's
    // removal and the state's own change of view.
    const auto noBlends = ForbidBlends();
    if (_camera) _camera->Destroy();
    // Awaited only further down, so the line of text can appear as soon as the launch screen does,
    // while the state is still changing.
    const Task<> entered = _services.Resolve<GameStateMachine>().ChangeStateAsync<LaunchState>();
    if (!_config.wingsBackText.empty())
        if (const auto screen = co_await _services.Resolve<ScreenService>().WaitForScreenAsync<LaunchScreen>({}))
            screen->ShowLine(_config.wingsBackText, _services.Resolve<TutorialSetup>().Screen(), _config.wingsBackDim);
    co_await entered;
    co_await DelayFrames(SettleFrames); // the launch view comes in under the cut as well
}

} // namespace Vostrelin
