#include "game/states/BuffChestState.h"

#include "game/ads/RvCardsRewardCalculator.h"
#include "game/cameras/CameraController.h"
#include "game/chests/BuffService.h"
#include "game/chests/room/BuffChestScreen.h"
#include "game/chests/room/BuffChestStateActors.h"
#include "game/chests/room/BuffRevealPopupController.h"
#include "game/common/GameEvents.h"
#include "game/device/light/LightService.h"
#include "game/device/quality/QualityService.h"
#include "game/economy/rewards/rv/RvConfigHolder.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {

namespace {

constexpr float CloudsCoverSeconds = 0.75f;
constexpr float NearShadowDistance = 50;
constexpr float ShadowChangeSeconds = 0.1f;
constexpr float CooldownPollSeconds = 1;
constexpr float SkipRiseSeconds = 1;
constexpr float PopupDelayAfterCoinsSec = 1.2f;

} // namespace

BuffChestState::BuffChestState(ScreenService& screens, CameraController& camera, GameEvents& gameEvents,
                               BuffService& buffs, LightService& light, PopupService& popups, QualityService& quality,
                               RvCardsRewardCalculator& calculator, RvConfigHolder& rvConfig, Container& services)
    : GameStateBase(screens, camera, gameEvents), _buffs(buffs), _light(light), _popups(popups), _quality(quality),
      _calculator(calculator), _rvConfig(rvConfig), _services(services) {}

Task<> BuffChestState::EnterAsync(CancellationToken ct) {
    const Task<> camera = SwitchCameraAsync(ct);
    co_await OnEnterAsync(ct);
    co_await camera;
    co_await _popups.TryCloseModal<LoadingPopupController>(ct);
}

Task<> BuffChestState::SwitchCameraAsync(CancellationToken ct) {
    co_await DelayRealtime(CloudsCoverSeconds, ct);
    SwitchCamera();
    co_await _camera.WaitForBlendAsync(ct);
}

void BuffChestState::SwitchCamera() {
    _camera.SwitchToState<BuffChestState>();
    _light.ApplyOverrides(_buffs.Config().LightOverrides);
    _lightApplied = static_cast<bool>(_buffs.Config().LightOverrides);
}

Task<> BuffChestState::OnEnterAsync(CancellationToken ct) {
    const Task<PopupHandle> clouds = _popups.ShowModalAsync<LoadingPopupController>({}, ct);
    SetNearShadowDistance();
    if (_buffs.Config().Actors) CreateRoom();
    co_await clouds;

    _screen = co_await _screens.ShowAndGetAsync<BuffChestScreen>(ct);
    _screen->OnBackPressed.Subscribe(this, [this] { _gameEvents.RequestReturnToLobby(); });
    _screen->Refresh();
    if (!_actors) co_return;
    _screen->OnOpenWithRubiesPressed.Subscribe(this, &BuffChestState::OnOpenWithRubiesPressed);
    _screen->OnSkipPressed.Subscribe(this, &BuffChestState::OnSkipPressed);
    WatchCooldownAsync(_stateCts.Restart()).Forget();
}

void BuffChestState::CreateRoom() {
    const Ref<Node> room = _services.Instantiate(_buffs.Config().Actors);
    _actors = room->Get<BuffChestStateActors>();
    if (!_actors) {
        room->Destroy();
        throw std::logic_error(
            fmt::format("Buff chest room '{}' has no BuffChestStateActors on its root.", room->Name()));
    }
    BuffChest& chest = _actors->Chest();
    chest.OnCooldownActive.Subscribe(this, [this] {
        _screen->ShowAfterAnimation();
        WatchCooldownAsync(_stateCts.Restart()).Forget();
    });
    chest.OnChestClosed.Subscribe(this, [this] { _actors->Mole().OnChestHide(); });
    chest.OnAllContentItemsLaunched.Subscribe(
        this, [this] { ShowRewardPopupAsync(std::exchange(_pendingCoinReward, 0), _stateCts.Token()).Forget(); });
}

Task<> BuffChestState::WatchCooldownAsync(CancellationToken ct) {
    if (!_actors->Chest().CanOpen()) {
        _actors->Mole().StartWander();
        _actors->Chest().PlayShowLong();
    }
    while (!_actors->Chest().CanOpen())
        co_await Delay(CooldownPollSeconds, ct);
    _actors->Chest().StopShowLong();
    _actors->Chest().PlayIdleAnimation();
    _actors->Mole().StartIdle();
}

void BuffChestState::SetNearShadowDistance() {
    // Read before the change: at exit the current distance is the near one.
    _shadowDistanceBefore = _quality.GetCurrentDistance();
    _quality.ChangeShadowDistanceAsync(NearShadowDistance, ShadowChangeSeconds).Forget();
}

void BuffChestState::RestoreShadowDistance() {
    _quality.ChangeShadowDistanceAsync(_shadowDistanceBefore, ShadowChangeSeconds).Forget();
}

double BuffChestState::CalcCoinReward() const {
    const BuffChestRvConfig& config = _rvConfig.BuffChest();
    return _calculator.TryCalculate(config.RewardFormula, BuffChestRvConfig::DefaultRewardFormula, config.UseBalance)
        .value_or(0);
}

void BuffChestState::OnOpenWithRubiesPressed() {
    _pendingCoinReward = CalcCoinReward();
    _screen->HideForAnimation();
    _actors->Mole().OnChestOpened();
    _actors->Chest().SetCoinReward(_pendingCoinReward);
    _actors->Chest().TryOpen(_stateCts.Restart());
}

Task<> BuffChestState::ShowRewardPopupAsync(double coinReward, CancellationToken ct) {
    co_await Delay(PopupDelayAfterCoinsSec, ct);
    // Also after a failure: without its controls the room has no way out.
    const ScopeExit resume([this, ct] {
        if (ct.IsCancelled() || !_screen || !_actors) return;
        _screen->ShowAfterAnimation();
        WatchCooldownAsync(ct).Forget();
    });
    const auto [handle, popup] = _popups.PrepareModal<BuffRevealPopupController>();
    _revealPopupHandle = handle;
    popup->Setup({coinReward, _rvConfig.BuffChest().RvMultiplier});
    co_await _popups.OpenPreparedModal(popup);
    co_await handle.Closed();
}

void BuffChestState::OnSkipPressed() {
    const float progress = _actors->Chest().GetShowLongProgress();
    if (_buffs.TrySkipCooldown()) SkipRiseAsync(progress, _stateCts.Restart()).Forget();
}

Task<> BuffChestState::SkipRiseAsync(float startProgress, CancellationToken ct) {
    co_await _actors->Chest().RiseToIdleAsync(startProgress, SkipRiseSeconds, ct);
    _actors->Mole().StartIdle();
}

Task<> BuffChestState::OnExitAsync(CancellationToken ct) {
    _stateCts.Cancel();
    if (_screen) _screen->EnableInteractions(false);
    _screen = nullptr;
    std::exchange(_revealPopupHandle, {}).Close();
    const ScopeExit leave([this] {
        if (std::exchange(_lightApplied, false)) _light.RevertLastOverrides();
        RestoreShadowDistance();
        if (_actors) _actors->GetNode().Destroy();
        _actors = nullptr;
    });
    if (_actors) co_await _popups.ShowModalAsync<LoadingPopupController>({}, ct); // The next state parts them.
}

} // namespace Vostrelin
