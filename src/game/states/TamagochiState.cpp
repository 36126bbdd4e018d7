/*
 * Runs a visit to the pet room: hides the city behind a loading popup, spawns the room, moves the
 * camera and lights, and puts everything back on exit. The camera switch and the room's entry
 * overlap, and _entrySettled tells the camera side that the room side is done. Exit undoes lights
 * and shadows only as far as the visit changed them, using _lightApplied and _shadowDistanceBefore
 * as its record.
 */
#include "game/states/TamagochiState.h"

#include "game/ads/interstitials/TamagochiExitInterstitial.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/cameras/CameraController.h"
#include "game/common/GameEvents.h"
#include "game/device/light/LightService.h"
#include "game/device/quality/QualityService.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/room/TamagochiRoom.h"
#include "game/pet/room/TamagochiRoomFactory.h"
#include "game/pet/room/TamagochiScreen.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {

namespace {

constexpr float CloudsCoverSeconds = 0.75f;
constexpr float NearShadowDistance = 50;
constexpr float ShadowChangeSeconds = 0.1f;
constexpr float RoomOutlivesVisitSeconds = 1;

} // namespace

TamagochiState::TamagochiState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                               TamagochiController& pet, LightService& light, PopupService& popups,
                               QualityService& quality, LevelController& levels,
                               TamagochiExitInterstitial& exitInterstitial, TamagochiRoomFactory& rooms,
                               AnalyticsService& analytics)
    : GameStateBase(screens, camera, gameEvents), _pet(pet), _light(light), _popups(popups), _quality(quality),
      _levels(levels), _exitInterstitial(exitInterstitial), _rooms(rooms), _analytics(analytics) {}

Task<> TamagochiState::EnterAsync(CancellationToken ct) {
    // Cleared before the camera task starts, since a true value left from the last visit would let
    // that task close the popup before the room is there.
    _entrySettled = false;
    const Task<> camera = SwitchCameraAsync(ct);
    co_await OnEnterAsync(ct);
    co_await camera;
    co_await _popups.TryCloseModal<LoadingPopupController>(ct);
    // Comes after the popup has closed, so the reveal does not play behind it.
    _rooms.PlayPendingReveal();
}

Task<> TamagochiState::SwitchCameraAsync(CancellationToken ct) {
    co_await DelayRealtime(CloudsCoverSeconds, ct);
    _camera.SwitchToState<TamagochiState>();
    const auto& lights = _pet.Config().LightOverrides;
    _light.ApplyOverrides(lights);
    // Remembers whether there were overrides to apply, so that OnExitAsync does not revert lights
    // this visit never changed.
    _lightApplied = static_cast<bool>(lights);
    co_await _camera.WaitForBlendAsync(ct);
    while (!_entrySettled)
        co_await Yield(ct);
    co_await _popups.TryCloseModal<LoadingPopupController>(ct);
}

Task<> TamagochiState::OnEnterAsync(CancellationToken ct) {
    _analytics.TrySendEvent(AnalyticsConstants::Events::Gameplay::EnterSpy);
    // Started before the popup is awaited, so the room loads while the popup appears.
    Task<> preload = _rooms.PreloadAsync(ct);
    co_await _popups.ShowModalAsync<LoadingPopupController>({}, ct);
    Task<> previousScreenHidden = _screens.HideCurrentAsync(ct);
    // The city goes only once the popup is up, which keeps its disappearance out of sight.
    ShowCity(false);
    SetNearShadowDistance();
    // Raises the flag whether ShowRoomAsync finishes or throws, so the camera task's wait loop can
    // end either way.
    const ScopeExit settle([this] { _entrySettled = true; });
    co_await ShowRoomAsync(std::move(preload), std::move(previousScreenHidden), ct);
}

Task<> TamagochiState::ShowRoomAsync(Task<> preload, Task<> previousScreenHidden, CancellationToken ct) {
    // The room must be loaded before Spawn, and the old screen gone before the pet screen is
    // shown.
    co_await preload;
    _rooms.Spawn({});
    _room = _rooms.CurrentRoom;
    co_await previousScreenHidden;
    _screen = co_await _screens.ShowAndGetAsync<TamagochiScreen>(ct);
    if (_screen) {
        _screen->GoToLobby.Subscribe(this, &TamagochiState::ToLobbyClicked);
        _screen->GoToShowcase.Subscribe(this, &TamagochiState::ToShowcaseClicked);
    }
    if (_room && _screen) _room->BindScreen(*_screen);
}

void TamagochiState::SetNearShadowDistance() {
    // Read before the change, or exit would restore the near distance instead of the old one.
    _shadowDistanceBefore = _quality.GetCurrentDistance();
    _quality.ChangeShadowDistanceAsync(NearShadowDistance, ShadowChangeSeconds).Forget();
}

void TamagochiState::ToLobbyClicked() {
    if (!_screen) return;
    // Unsubscribing first means a second click cannot start a second trip to the lobby. The
    // buttons are bound again on the next visit.
    UnsubscribeScreen();
    _screen->SetGateInteractive(false);
    ToLobbyAsync().Forget();
}

Task<> TamagochiState::ToLobbyAsync() {
    co_await _exitInterstitial.ShowIfDueAsync();
    // The popup is up before the lobby is requested, so it covers the change of state. It gets an
    // empty token, so the end of the visit does not cancel it.
    co_await _popups.ShowModalAsync<LoadingPopupController>({}, {});
    _gameEvents.RequestReturnToLobby();
}

void TamagochiState::ToShowcaseClicked() {
    if (!_screen) return;
    UnsubscribeScreen();
    _analytics.TrySendEvent(AnalyticsConstants::Events::Bundles::ShowcaseOpenedFromTamagochi);
    _gameEvents.RequestBuy(true, false, false);
}

void TamagochiState::UnsubscribeScreen() {
    if (!_screen) return;
    _screen->GoToLobby.Unsubscribe(this);
    _screen->GoToShowcase.Unsubscribe(this);
}

void TamagochiState::ShowCity(bool shown) {
    // Does nothing when no level is loaded. The city is switched off, not destroyed, so exit can
    // simply switch it on again.
    if (const Ref<LevelHolder> city = _levels.CurrentLevel()) city->GetNode().SetActive(shown);
}

Task<> TamagochiState::OnExitAsync(CancellationToken) {
    _gameEvents.PendingBurgerFeed = false;
    if (_screen) UnsubscribeScreen();
    _screen = nullptr;
    // Only a visit that brought the shadows close gives them their distance back: one cut short before that point
    // leaves them as they are.
    if (const std::optional<float> before = std::exchange(_shadowDistanceBefore, std::nullopt))
        _quality.ChangeShadowDistanceAsync(*before, ShadowChangeSeconds).Forget();
    if (std::exchange(_lightApplied, false)) _light.RevertLastOverrides();
    ShowCity(true);
    _levels.ApplySelectedSkin();
    // Matters for a visit cut short after the preload began but before Spawn.
    _rooms.ReleaseUnspawned();
    // Hands the room over and empties _room, so a new visit within the next second can store its
    // own room without the delayed deletion touching it.
    DeleteRoomAsync(std::exchange(_room, nullptr)).Forget();
    return {};
}

Task<> TamagochiState::DeleteRoomAsync(Ref<TamagochiRoom> room) {
    co_await Delay(RoomOutlivesVisitSeconds);
    // Checked after the delay, as the room may have gone in the meantime or never have been
    // spawned.
    if (room) room->GetNode().Destroy();
}

} // namespace Vostrelin
