#pragma once

#include "game/common/IGameState.h"

namespace Vostrelin {
class PopupService;
class UiInteractionLock;

/// Keeps the game in exactly one state, and carries out every change between two.
///
/// A request made while the old state is being left is dropped. One made while the new state is still entering is
/// accepted, and cancels that entry.
class GameStateMachine final : public IStateTransitionContext {
public:
    /// The states are made at the first transition, so they and their services may hold the machine by reference.
    GameStateMachine(Container& resolver, UiInteractionLock& uiLock, Lazy<PopupService> popupService)
        : _resolver(resolver), _uiLock(uiLock), _popupService(popupService) {}

    template <class TState>
    Task<> ChangeStateAsync() {
        return ChangeStateAsync(Type::Of<TState>());
    }

    /// Whether the music of a city's intro may play on into that state.
    static bool KeepsIntroMusic(Type state);

    /// Completes once the old state has been left, checking each frame; the new one may still be entering.
    Task<> WaitUntilIdleAsync(CancellationToken ct = {}) const;

    bool IsTransitioning() const override { return _transition; }
    std::optional<Type> CurrentStateType() const override { return _currentStateType; }
    std::optional<Type> TargetStateType() const override { return _targetStateType; }

    /// Raised with the target, as soon as a request is accepted.
    Event<Type> OnTransitionStarted;

private:
    Task<> ChangeStateAsync(Type target);
    Task<> SwitchAsync(Type target, CancellationToken ct);
    IGameState& StateOf(Type type) const;

    Container& _resolver;
    UiInteractionLock& _uiLock;
    Lazy<PopupService> _popupService;

    IGameState* _current = nullptr;
    std::optional<Type> _currentStateType;
    std::optional<Type> _targetStateType;
    CancellationSource _cts;
    bool _transition = false;
    int _acceptedRequests = 0;
};

} // namespace Vostrelin
