/*
 * Holds the game while the pig waits in the slingshot. Entering puts the pig in place, hooks the
 * slingshot's and the buffs' events, shows the screen and only then lifts the input lock; from
 * there a pull backs the camera away, and a release asks the game events for the play state.
 * Leaving drops the subscriptions and locks the input again. In a multiplayer round that does not
 * allow launches yet, the unlock waits for the mode's signal.
 */
#include "game/states/LaunchState.h"

#include "engine/animation/cameras/VirtualCamera.h"
#include "engine/render/Rendering.h"
#include "game/analytics/AnalyticsService.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/LaunchCameraPoint.h"
#include "game/chests/BuffService.h"
#include "game/common/GameEvents.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/flight/bonus/NearCrashService.h"
#include "game/levels/LevelController.h"
#include "game/levels/MultiplayerMode.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {
namespace {

constexpr float SettleSeconds = 0.5f;
constexpr float RaceSlingshotReturnSeconds = 0.25f;
constexpr float CameraDistancePerStretch = 2;

} // namespace

LaunchState::LaunchState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                         LevelController& levels, BuffService& buffs, NearCrashService& nearCrash,
                         AnalyticsService& analytics, MultiplayerMode& multiplayer)
    : GameStateBase(screens, camera, gameEvents), _levels(levels), _buffs(buffs), _nearCrash(nearCrash),
      _analytics(analytics), _multiplayer(multiplayer) {}

SlingshotController& LaunchState::Slingshot() const {
    return *_levels.CurrentSlingshot();
}

// With a multiplayer mode active but launches not allowed yet this is false, so the entry takes
// the ordinary camera switch and the longer settling time.
bool LaunchState::IsRaceRespawn() const {
    return _multiplayer.IsActive() && _multiplayer.IsLaunchAllowed();
}

void LaunchState::SwitchCamera() {
    if (IsRaceRespawn())
        _camera.CutToState<LaunchState>();
    else
        _camera.SwitchToState<LaunchState>();
}

Task<> LaunchState::OnEnterAsync(CancellationToken ct) {
    _launched = false;
    // Kept for the whole visit, so that the exit reports a cancelled attempt only where the entry
    // reported a started one.
    _attemptTracked = !_multiplayer.IsActive() && !_levels.CurrentPig()->IsScripted();
    if (_attemptTracked) _analytics.TrySendEvent(AnalyticsConstants::Events::Gameplay::PlayAttemptStarted);
    // Read by the lobby on its next entry, which then neither delays its camera nor waits for the
    // blend, and clears the flag.
    _gameEvents.SkipLobbyDelay = true;
    // What the lobby had no time to foresee, if the player launched at once, is made while the slingshot settles.
    Rendering::Foresee(true);

    // Comes before the first await, so that a buff that starts or ends while the screen is being
    // shown still reaches the slingshot.
    Subscribe();
    const bool respawn = IsRaceRespawn();
    Slingshot().SetPig({0, 0}, respawn ? 0 : PigController::DefaultSlingshotReturnSeconds);
    ApplySlingshotBuffVisuals();

    co_await _screens.ShowForStateAsync<LaunchState>(ct);
    co_await Delay(respawn ? RaceSlingshotReturnSeconds : SettleSeconds, ct);
    // Nobody waits for these three, so they do not hold up the unlocking of the slingshot below.
    _screens.PrewarmAsync<PlayState>().Forget();
    _screens.PrewarmAsync<LevelFailState>().Forget();
    _screens.PrewarmAsync<CompleteLevelState>().Forget();

    if (!_multiplayer.IsActive() || _multiplayer.IsLaunchAllowed())
        Slingshot().SetInputLock(false);
    else
        _multiplayer.OnLaunchAllowed.Subscribe(this, &LaunchState::UnlockForRound);
}

void LaunchState::Subscribe() {
    Slingshot().ReleasePig.Subscribe(this, &LaunchState::LevelRelease);
    Slingshot().OnPerfectShot.Subscribe(this, &LaunchState::HandlePerfectShot);
    Slingshot().OnPullChanged.Subscribe(this, &LaunchState::OnPullChanged);
    _buffs.OnBuffActivated.Subscribe(this, &LaunchState::OnSlingshotBuffChanged);
    _buffs.OnBuffDeactivated.Subscribe(this, &LaunchState::OnSlingshotBuffChanged);
}

Task<> LaunchState::OnExitAsync(CancellationToken) {
    Rendering::Foresee(false);
    if (!_launched && _attemptTracked)
        _analytics.TrySendEvent(AnalyticsConstants::Events::Gameplay::PlayAttemptCancelled);
    _buffs.OnBuffActivated.Unsubscribe(this);
    _buffs.OnBuffDeactivated.Unsubscribe(this);
    // Covers an exit before the round has allowed the launch: a later signal would otherwise
    // unlock the slingshot outside this state.
    _multiplayer.OnLaunchAllowed.Unsubscribe(this);
    Slingshot().SetInputLock(true);
    // After a shot LevelRelease has dropped this one already; here it covers leaving without a
    // shot.
    Slingshot().ReleasePig.Unsubscribe(this);
    Slingshot().OnPerfectShot.Unsubscribe(this);
    Slingshot().OnPullChanged.Unsubscribe(this);
    return {};
}

void LaunchState::ApplySlingshotBuffVisuals() {
    const bool buffed = !_multiplayer.IsActive() && _buffs.IsBuffTypeActive(BuffType::StrongerSlingshot);
    Slingshot().ApplyStretchMultiplier(buffed ? _buffs.Config().StrongerSlingshotConfig.StretchVisualMultiplier : 0);
    Slingshot().SetActivateFire(buffed);

    const auto* point = dynamic_cast<const LaunchCameraPoint*>(_camera.CurrentPoint());
    const Vector3 view = point ? point->GetVirtualCamera().GetNode().Forward() : Axis::Forward;
    const float scale = CameraDistancePerStretch * (point ? point->BuffDistanceScale() : 1);
    // Projects the extra displacement of a full pull onto the view axis; the minus makes a pull
    // against the view count as positive. With a view of (0, 0, 1), a displacement of (0, 0, -1.5)
    // and a scale of 2 the result is 3, so half a pull moves the camera by 1.5.
    _maxCameraDistance = -Dot(view, Slingshot().MaxPullExtraDisplacement()) * scale;
    // Stays at zero until the next OnPullChanged applies the new maximum.
    _camera.SetLaunchDistanceOffset(0);
}

void LaunchState::OnSlingshotBuffChanged(BuffType type) {
    if (type == BuffType::StrongerSlingshot) ApplySlingshotBuffVisuals();
}

void LaunchState::OnPullChanged(float pull01) {
    _camera.SetLaunchDistanceOffset(_maxCameraDistance * pull01);
}

void LaunchState::HandlePerfectShot(uint64_t coins) {
    _nearCrash.NotifyPerfectShot(coins);
}

void LaunchState::UnlockForRound() {
    _multiplayer.OnLaunchAllowed.Unsubscribe(this);
    // The signal may come when there is no current slingshot, which Slingshot() would dereference
    // unchecked.
    if (_levels.CurrentSlingshot()) Slingshot().SetInputLock(false);
}

void LaunchState::LevelRelease() {
    // Set before the play state is requested, as the exit would otherwise report the attempt as
    // cancelled.
    _launched = true;
    Slingshot().ReleasePig.Unsubscribe(this);
    _levels.SnapshotRubiesBalance();
    _gameEvents.RequestPlayState();
}

} // namespace Vostrelin
