/*
 * Runs a state change as one guarded sequence: popups are reconciled, the old state exits, the new
 * one enters. `_transition` turns requests away only until the old state has left; after that a
 * new request cancels the entry in progress.
 */
#include "game/ui/states/GameStateMachine.h"

#include "engine/core/Runtime.h"
#include "game/ui/UiInteractionLock.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {
bool GameStateMachine::KeepsIntroMusic(Type state) {
    return state == Type::Of<LobbyState>() || state == Type::Of<LaunchState>() || state == Type::Of<PlayState>();
}

Task<> GameStateMachine::ChangeStateAsync(Type target) {
    if (_transition || Runtime::Current().IsShuttingDown()) co_return;
    _transition = true;
    _targetStateType = target;
    const int request = ++_acceptedRequests;
    // Declared before `cleanUp`, so the marks are cleared before the lease goes.
    UiInteractionLock::Lease lease;
    const ScopeExit cleanUp([&] {
        // Once superseded, both marks belong to the successor.
        if (request != _acceptedRequests) return;
        _transition = false;
        _targetStateType.reset();
    });
    OnTransitionStarted.Raise(target);
    lease = _uiLock.Acquire();

    const CancellationToken ct = _cts.Restart();
    const Outcome<> outcome = co_await SwitchAsync(target, ct).Settled();
    // Being superseded is a normal end. A cancellation from elsewhere, with this token still live,
    // counts as a failure.
    if (outcome.Succeeded() || (outcome.WasCancelled() && ct.IsCancelled())) co_return;

    Log::Error("[FailFreeze] GameStateMachine.ChangeStateAsync({}) THREW {}", target.Name(),
               DescribeException(outcome.Error()));
    // Closed before the rethrow, so a failed change does not leave the loading popup up.
    co_await _popupService->TryCloseModal<LoadingPopupController>();
    outcome.Rethrow();
}

Task<> GameStateMachine::WaitUntilIdleAsync(CancellationToken ct) const {
    if (!_transition) co_return;
    co_await WaitWhile([this] { return _transition; }, ct);
}

Task<> GameStateMachine::SwitchAsync(Type target, CancellationToken ct) {
    co_await _popupService->ReconcileForTransitionAsync(target);
    if (_current) co_await _current->ExitAsync(ct);
    _current = &StateOf(target);
    _currentStateType = target;
    // Opens the machine to new requests before the entry starts.
    _transition = false;
    co_await _current->EnterAsync(ct);
}

IGameState& GameStateMachine::StateOf(Type type) const {
    for (IGameState* state : _resolver.ResolveAll<IGameState>())
        if (TypeName(typeid(*state)) == type.Name()) return *state;
    throw std::out_of_range("No state is registered as " + type.Name() + '.');
}

} // namespace Vostrelin
