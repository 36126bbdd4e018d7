#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

// States are named by type, for which a declaration is enough.
class LobbyState;
class LaunchState;
class PlayState;
class LevelFailState;
class CompleteLevelState;
class TamagochiState;
class BuffChestState;
class BuyState;
class RaceMenuState;
class RaceResultState;

/// A top-level state of the game: one object for the whole run, entered and left many times.
class IGameState {
public:
    virtual ~IGameState() = default;
    /// `ct` stays uncancelled for as long as the state is current.
    virtual Task<> EnterAsync(CancellationToken ct) = 0;
    virtual Task<> ExitAsync(CancellationToken ct) = 0;
};

/// Where the game is and where it is going, for those who must not depend on the state machine.
class IStateTransitionContext {
public:
    virtual ~IStateTransitionContext() = default;
    /// True from a request's acceptance until the old state has been left; false while the new one enters.
    virtual bool IsTransitioning() const = 0;
    virtual std::optional<Type> CurrentStateType() const = 0;
    virtual std::optional<Type> TargetStateType() const = 0;

    template <class TState>
    bool IsIn() const {
        return CurrentStateType() == Type::Of<TState>();
    }
};

} // namespace Vostrelin
