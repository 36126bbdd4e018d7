/*
 * Watches a flight from the shot until the pig lands or crosses the finish line. Entering hooks
 * the pig's events; whichever end comes first sets _finishing and passes the result to the level
 * controller or, in multiplayer, to the mode. The play screen is shown only outside multiplayer,
 * so _playScreen can be null, and its readers then fall back to zero or false. Leaving unhooks the
 * pig and clears up the camera shake and the screen.
 */
#include "game/states/PlayState.h"

#include "engine/core/MessageBus.h"
#include "engine/platform/Memory.h"
#include "game/analytics/AnalyticsService.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/PlayCameraPoint.h"
#include "game/cameras/points/PlayCameraPointOld.h"
#include "game/common/GameEvents.h"
#include "game/common/MathExtensions.h"
#include "game/flight/PigController.h"
#include "game/flight/body/CrashBreakup.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/MultiplayerMode.h"
#include "game/screens/play/PlayScreen.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {
namespace {

constexpr float LandingHudFadeSeconds = 0.3f;
constexpr float FinishHudFadeSeconds = 0.5f;

} // namespace

PlayState::PlayState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents, LevelController& levels,
                     AnalyticsService& analytics, MessageBus& bus, MultiplayerMode& multiplayer)
    : GameStateBase(screens, camera, gameEvents), _levels(levels), _analytics(analytics), _bus(bus),
      _multiplayer(multiplayer) {}

void PlayState::SwitchCamera() {
    PigController& pig = *_levels.CurrentPig();
    // Comes first, because the code below asks the camera for its current point and sets up
    // whichever kind it finds.
    _camera.SwitchToState<PlayState>();
    if (auto* point = dynamic_cast<PlayCameraPoint*>(_camera.CurrentPoint())) {
        point->SetCityIndex(_levels.CurrentLevelIndex());
        point->SetPig(pig);
        point->TriggerLaunchEffects();
        point->DisableLockRoll();
    }
    _camera.SetFollowTarget(pig.GetNode());
    _camera.SetLookAtTarget(pig.GetNode());
    // Put in place from the developer panel only; it looks ahead of the pig rather than at it.
    if (auto* old = dynamic_cast<PlayCameraPointOld*>(_camera.CurrentPoint())) old->SetPig(pig);
}

Task<> PlayState::OnEnterAsync(CancellationToken ct) {
    // Both are cleared on each entry: a _finishing left true would make the flight ignore its own
    // end, and an old screen would answer for a flight it did not show.
    _finishing = false;
    _playScreen = nullptr;
    PigController& pig = *_levels.CurrentPig();
    // Hooked before the screen is awaited, so an early landing is not missed. Such a landing finds
    // _playScreen still null.
    pig.OnGround.Subscribe(this, &PlayState::FinishPigFly);
    pig.OnFinishLineCrossed.Subscribe(this, &PlayState::FinishPigLevel);
    pig.OnBoostActiveChanged.Subscribe(this, &PlayState::OnBoostActiveChanged);
    _bus.Publish(PlayAttemptStarted{});

    if (_multiplayer.IsActive())
        co_await _screens.HideCurrentAsync(ct);
    else
        _playScreen = co_await _screens.ShowAndGetAsync<PlayScreen>(ct);
}

Task<> PlayState::OnExitAsync(CancellationToken) {
    // The pig may be gone by the time the state is left.
    if (const Ref<PigController> pig = _levels.CurrentPig()) {
        pig->OnGround.Unsubscribe(this);
        pig->OnFinishLineCrossed.Unsubscribe(this);
        pig->OnBoostActiveChanged.Unsubscribe(this);
    }
    // With the boost event unhooked, the end of a boost would no longer reach this state and the
    // shake would go on.
    _camera.StopNitroShake();
    if (_playScreen) _playScreen->ResetGiant();
    // Pairs with PlayAttemptStarted from the entry, in multiplayer as well.
    _bus.Publish(PlayAttemptEnded{});
    // The code that the launch and the flight ran, the rasteriser's compiler's among it as it made the variants that
    // the flight first drew in, would otherwise stay resident under the screens after it, whose pictures fill the heap.
    Engine::Memory::ReleaseCodePagesInBackground();
    return {};
}

void PlayState::OnBoostActiveChanged(bool active) {
    if (active)
        _camera.StartNitroShake();
    else
        _camera.StopNitroShake();
}

void PlayState::FinishPigFly() {
    // Sets the flag and returns its old value, so only the first end counts: a pig that crosses
    // the finish line and then touches the ground is reported once, as finished.
    if (std::exchange(_finishing, true)) return;
    if (_multiplayer.IsActive()) return _multiplayer.ReportLocalFlightFinished(MetresFlown());

    // Reads the current pig's flight data, so it runs before the level is completed.
    ReportAttemptFinished(LandingHudFadeSeconds);
    if (CrashBreakup::Enabled()) FollowBody();
    _levels.CompleteLevel(MetresFlown(), _levels.PickDiceFace(), WasNitroUsed());
}

void PlayState::FinishPigLevel() {
    if (std::exchange(_finishing, true)) return;
    if (_multiplayer.IsActive()) return _multiplayer.ReportLocalFinishLineCrossed();

    ReportAttemptFinished(FinishHudFadeSeconds);
    _levels.CompleteLevelForce(1, WasNitroUsed());
}

void PlayState::ReportAttemptFinished(float hudFadeSeconds) {
    namespace Property = AnalyticsConstants::Properties::Gameplay;
    const PigController& pig = *_levels.CurrentPig();
    // Without a screen the distance goes out as 0. The joystick time is rounded to two decimals,
    // so 3.14159 seconds is sent as 3.14.
    _analytics.TrySendEvent(
        AnalyticsConstants::Events::Gameplay::PlayAttemptFinished,
        {{Property::FlyDistance, _playScreen ? _playScreen->FlyDistanceFill() : 0.0f},
         {Property::JoystickUsageSeconds, MathExtensions::RoundToDecimals(pig.JoystickUsageSeconds(), 2)},
         {Property::IsNitroUsed, WasNitroUsed()},
         {Property::BossHit, pig.WasBossHitThisFlight()}});
    if (_playScreen) _playScreen->DoFadeMainCanvas(0, hudFadeSeconds);
}

void PlayState::FollowBody() {
    // The anchor takes over from the pig's node, which SwitchCamera had set as both targets.
    Node& anchor = _levels.CurrentPig()->CameraAnchor();
    _camera.SetFollowTarget(anchor);
    _camera.SetLookAtTarget(anchor);
    if (auto* point = dynamic_cast<PlayCameraPoint*>(_camera.CurrentPoint())) point->LookAlongLevelAxis();
}

float PlayState::MetresFlown() const {
    // The pig's z is used as it stands, with no starting position taken off: at z = 120 and a
    // multiplier of 2 the flight counts as 240 metres.
    return _levels.CurrentPig()->GetNode().Position().z * _levels.CurrentLevel()->Config().DistanceMultiplier();
}

bool PlayState::WasNitroUsed() const {
    // The screen is what keeps this record, so in multiplayer the answer is false.
    return _playScreen && _playScreen->WasNitroUsed();
}

} // namespace Vostrelin
