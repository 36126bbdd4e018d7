#include "game/states/TamagochiState.h"

#include "game/ads/interstitials/TamagochiExitInterstitial.h"
#include "game/cameras/CameraController.h"
#include "game/device/light/LightService.h"
#include "game/device/quality/QualityService.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/room/TamagochiRoom.h"
#include "game/pet/room/TamagochiScreen.h"
#include "game/states/GameEvents.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {

namespace {

constexpr float CloudsCoverSeconds = 0.75f;
constexpr float NearShadowDistance = 50;
constexpr float ShadowChangeSeconds = 0.1f;

} // namespace

TamagochiState::TamagochiState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                               TamagochiController& pet, LightService& light, PopupService& popups,
                               QualityService& quality, LevelController& levels,
                               TamagochiExitInterstitial& exitInterstitial, Container& services)
    : GameStateBase(screens, camera, gameEvents), _pet(pet), _light(light), _popups(popups), _quality(quality),
      _levels(levels), _exitInterstitial(exitInterstitial), _services(services) {}

Task<> TamagochiState::EnterAsync(CancellationToken ct) {
    _entrySettled = false;
    const Task<> camera = SwitchCameraAsync(ct);
    co_await OnEnterAsync(ct);
    co_await camera;
    co_await _popups.TryCloseModal<LoadingPopupController>(ct);
    if (_room) _room->PlayPendingReveal();
}

Task<> TamagochiState::SwitchCameraAsync(CancellationToken ct) {
    co_await DelayRealtime(CloudsCoverSeconds, ct);
    _camera.SwitchToState<TamagochiState>();
    const auto& lights = _pet.Config().LightOverrides;
    _light.ApplyOverrides(lights);
    _lightApplied = static_cast<bool>(lights);
    co_await _camera.WaitForBlendAsync(ct);
    while (!_entrySettled)
        co_await Yield(ct);
    co_await _popups.TryCloseModal<LoadingPopupController>(ct);
}

Task<> TamagochiState::OnEnterAsync(CancellationToken ct) {
    const ScopeExit settle([this] { _entrySettled = true; });
    co_await _popups.ShowModalAsync<LoadingPopupController>({}, ct);
    ShowCity(false);
    _shadowDistanceBefore = _quality.GetCurrentDistance();
    _quality.ChangeShadowDistanceAsync(NearShadowDistance, ShadowChangeSeconds).Forget();

    const Ref<Node> room = _services.Instantiate(_pet.Config().RoomPrefab);
    _room = room->Get<TamagochiRoom>();
    if (!_room) {
        room->Destroy();
        throw std::logic_error(fmt::format("Pet room '{}' has no TamagochiRoom on its root.", room->Name()));
    }
    _screen = co_await _screens.ShowAndGetAsync<TamagochiScreen>(ct);
    _screen->GoToLobby.Subscribe(this, &TamagochiState::ToLobbyClicked);
    _room->BindScreen(*_screen, std::exchange(_gameEvents.PendingBurgerFeed, false));
}

void TamagochiState::ToLobbyClicked() {
    _screen->GoToLobby.Unsubscribe(this);
    _screen->EnableInteractions(false);
    ToLobbyAsync().Forget();
}

Task<> TamagochiState::ToLobbyAsync() {
    co_await _exitInterstitial.ShowIfDueAsync();
    co_await _popups.ShowModalAsync<LoadingPopupController>({}, {});
    _gameEvents.RequestReturnToLobby();
}

void TamagochiState::ShowCity(bool shown) {
    if (const Ref<LevelHolder> city = _levels.CurrentLevel()) city->GetNode().SetActive(shown);
}

Task<> TamagochiState::OnExitAsync(CancellationToken) {
    _gameEvents.PendingBurgerFeed = false;
    if (_screen) _screen->GoToLobby.Unsubscribe(this);
    _screen = nullptr;
    _quality.ChangeShadowDistanceAsync(_shadowDistanceBefore, ShadowChangeSeconds).Forget();
    if (std::exchange(_lightApplied, false)) _light.RevertLastOverrides();
    ShowCity(true);
    _levels.ApplySelectedSkin();
    if (const Ref<TamagochiRoom> room = std::exchange(_room, nullptr)) room->GetNode().Destroy();
    return {};
}

} // namespace Vostrelin
