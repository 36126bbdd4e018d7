/*
 * Runs the buff chest room from entry to exit: clouds cover the view while room, screen and camera
 * are made ready, then the chest is either ready to open or waiting out its cooldown. Opening is
 * driven by events: the button stores a coin reward and starts the chest, and the chest's launch
 * event brings up the reward popup, after which the controls return and the wait may begin again.
 * Waiting, rising and the popup's delay run on the token of _stateCts, which exit cancels. Exit
 * also puts back the light and shadow distance and removes the room.
 */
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
    // Both the room and the camera must be done before the loading popup closes, or the clouds
    // would part on an unfinished view.
    co_await camera;
    co_await _popups.TryCloseModal<LoadingPopupController>(ct);
}

Task<> BuffChestState::SwitchCameraAsync(CancellationToken ct) {
    // Gives the clouds 0.75 seconds to close, so that the camera's switch and the change of light
    // happen out of sight.
    co_await DelayRealtime(CloudsCoverSeconds, ct);
    SwitchCamera();
    co_await _camera.WaitForBlendAsync(ct);
}

void BuffChestState::SwitchCamera() {
    _camera.SwitchToState<BuffChestState>();
    _light.ApplyOverrides(_buffs.Config().LightOverrides);
    // Remembered so that exit reverts light overrides only if this visit applied some.
    _lightApplied = static_cast<bool>(_buffs.Config().LightOverrides);
}

Task<> BuffChestState::OnEnterAsync(CancellationToken ct) {
    const Task<PopupHandle> clouds = _popups.ShowModalAsync<LoadingPopupController>({}, ct);
    SetNearShadowDistance();
    // The previous exit left the source cancelled, and this visit's waits need a live token.
    _stateCts.Restart();
    if (_buffs.Config().Actors) CreateRoom();
    co_await clouds;

    _screen = co_await _screens.ShowAndGetAsync<BuffChestScreen>(ct);
    _screen->OnBackPressed.Subscribe(this, [this] { _gameEvents.RequestReturnToLobby(); });
    _screen->Refresh();
    // Without a room there is no chest to open or skip, so only the back button works.
    if (!_actors) co_return;
    _screen->OnOpenWithRubiesPressed.Subscribe(this, &BuffChestState::OnOpenWithRubiesPressed);
    _screen->OnSkipPressed.Subscribe(this, &BuffChestState::OnSkipPressed);
    if (_buffs.CanOpenChest()) {
        _actors->Mole().StartIdle();
        _actors->Chest().PlayIdleAnimation();
    } else {
        StartWaiting();
    }
}

void BuffChestState::CreateRoom() {
    const Ref<Node> room = _services.Instantiate(_buffs.Config().Actors);
    _actors = room->Get<BuffChestStateActors>();
    if (!_actors) {
        // Nothing else would remove the new instance once the exception leaves, so it goes first.
        room->Destroy();
        throw std::logic_error(
            fmt::format("Buff chest room '{}' has no BuffChestStateActors on its root.", room->Name()));
    }
    BuffChest& chest = _actors->Chest();
    // A refused opening leaves the cooldown watch running.
    chest.OnCooldownActive.Subscribe(this, [this] {
        if (_screen) _screen->ShowAfterAnimation();
    });
    chest.OnChestClosed.Subscribe(this, [this] { _actors->Mole().OnChestHide(); });
    // The reward is taken and zeroed in one step, so a further launch event would show 0 and not
    // the same coins again.
    chest.OnAllContentItemsLaunched.Subscribe(
        this, [this] { ShowRewardPopupAsync(std::exchange(_pendingCoinReward, 0), _stateCts.Token()).Forget(); });
}

void BuffChestState::StartWaiting() {
    _actors->Mole().StartWander();
    _actors->Chest().PlayShowLong();
    WatchCooldownAsync(_stateCts.Token()).Forget();
}

Task<> BuffChestState::WatchCooldownAsync(CancellationToken ct) {
    // Waits before it checks, since StartWaiting is called only when the chest cannot be opened.
    // The chest may therefore come up as much as a second after the cooldown ends.
    do
        co_await Delay(CooldownPollSeconds, ct);
    while (!_buffs.CanOpenChest());
    _actors->Chest().StopShowLong();
    _actors->Mole().StartIdle();
    _actors->Chest().PlayIdleAnimation();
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
    const BuffChestRvConfig* config = _rvConfig.BuffChest();
    // The default formula is passed along with or without a config, balance is used when there is
    // no config, and a calculation without a result counts as 0 coins.
    return _calculator
        .TryCalculate(config ? config->RewardFormula : "", BuffChestRvConfig::DefaultRewardFormula,
                      config ? config->UseBalance : true)
        .value_or(0);
}

void BuffChestState::OnOpenWithRubiesPressed() {
    // Stored before TryOpen, because the launch event takes the amount for the popup from this
    // field.
    _pendingCoinReward = CalcCoinReward();
    _actors->Chest().SetCoinReward(_pendingCoinReward);
    // The controls come back through ShowAfterAnimation, either when the chest reports an active
    // cooldown or when the reward popup is finished.
    _screen->HideForAnimation();
    _actors->Mole().OnChestOpened();
    _actors->Chest().TryOpen(_stateCts.Token());
}

Task<> BuffChestState::ShowRewardPopupAsync(double coinReward, CancellationToken ct) {
    co_await Delay(PopupDelayAfterCoinsSec, ct);
    // Also after a failure: without its controls the room has no way out.
    const ScopeExit resume([this, ct] {
        // After an exit the token is cancelled and screen and room may be gone, so there is
        // nothing to resume.
        if (ct.IsCancelled() || !_screen || !_actors) return;
        _screen->ShowAfterAnimation();
        if (!_buffs.CanOpenChest()) StartWaiting();
    });
    const BuffChestRvConfig* config = _rvConfig.BuffChest();
    const auto [handle, popup] = _popups.PrepareModal<BuffRevealPopupController>();
    // Kept while the popup is open so that exit can close it.
    _revealPopupHandle = handle;
    popup->Setup({coinReward, config ? config->RvMultiplier : 0});
    co_await _popups.OpenPreparedModal(popup);
    co_await handle.Closed();
    _revealPopupHandle = {};
}

void BuffChestState::OnSkipPressed() {
    // Read before the skip, so that the rise continues from the height the chest had reached.
    const float progress = _actors->Chest().GetShowLongProgress();
    // Restarting the source retires the cooldown watch, which would otherwise find the chest ready
    // and start the idle animation in the middle of the rise.
    if (_buffs.TrySkipCooldown()) SkipRiseAsync(progress, _stateCts.Restart()).Forget();
}

Task<> BuffChestState::SkipRiseAsync(float startProgress, CancellationToken ct) {
    co_await _actors->Chest().RiseToIdleAsync(startProgress, SkipRiseSeconds, ct);
    _actors->Mole().StartIdle();
}

Task<> BuffChestState::OnExitAsync(CancellationToken ct) {
    // Reading and clearing the flag together keeps a second exit from reverting overrides that are
    // not this state's.
    if (std::exchange(_lightApplied, false)) _light.RevertLastOverrides();
    // Comes before the room is taken down, so that pending waits do not go on to use its actors.
    _stateCts.Cancel();
    RestoreShadowDistance();
    if (_screen) {
        _screen->OnOpenWithRubiesPressed.Unsubscribe(this);
        _screen->OnSkipPressed.Unsubscribe(this);
        _screen->OnBackPressed.Unsubscribe(this);
        // Left as it stands for the next visit.
        _screen->ShowAfterAnimation();
    }
    _screen = nullptr;
    if (!_actors) co_return;
    BuffChest& chest = _actors->Chest();
    chest.StopShowLong();
    chest.OnCooldownActive.Unsubscribe(this);
    chest.OnChestClosed.Unsubscribe(this);
    chest.OnAllContentItemsLaunched.Unsubscribe(this);
    std::exchange(_revealPopupHandle, {}).Close();
    _actors->Mole().StopAll();
    // Runs when the function ends, once the clouds have been shown or showing them has failed. The
    // room thus stays in place until it is covered, and is removed in either case.
    const ScopeExit destroy([this] {
        _actors->GetNode().Destroy();
        _actors = nullptr;
    });
    co_await _popups.ShowModalAsync<LoadingPopupController>({}, ct); // The next state parts them.
}

} // namespace Vostrelin
