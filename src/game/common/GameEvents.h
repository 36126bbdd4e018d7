#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Published on the message bus when a flight begins, and when its state is left.
struct PlayAttemptStarted {};
struct PlayAttemptEnded {};

/// Where the parts of the game ask for another state, and hand each other the few facts that cross states.
/// A request is not queued: the state machine drops one that comes during another transition's exit phase.
class GameEvents {
public:
    void RequestLaunchState() const { OnLaunchStateRequested.Raise(); }
    void RequestPlayState() const { OnPlayStateRequested.Raise(); }
    void RequestLevelFailState() const { OnLevelFailStateRequested.Raise(); }
    void RequestReturnToLobby() const { OnReturnToLobbyRequested.Raise(); }
    void RequestFinishLevel() const { OnCompleteLevelRequested.Raise(); }
    void RequestTamagochi() const { OnTamagochiStateRequested.Raise(); }
    void RequestBuffChest() const { OnBuffChestStateRequested.Raise(); }
    void RequestBuy(bool fromTamagochi, bool withDiscount = false, bool forced = false);

    void RaiseLevelCompleted(int levelIndex) const { OnLevelCompleted.Raise(levelIndex); }
    void RaiseReturnToMainFromFlight() const { OnReturnToMainFromFlight.Raise(); }
    void RaiseNoAdsPurchased() const { OnNoAdsPurchased.Raise(); }
    /// Celebrates now if the lobby is listening, and otherwise at its next entry.
    void RequestPurchaseCelebration();

    Event<> OnLaunchStateRequested;
    Event<> OnPlayStateRequested;
    Event<> OnLevelFailStateRequested;
    Event<> OnReturnToLobbyRequested;
    Event<> OnCompleteLevelRequested;
    Event<> OnTamagochiStateRequested;
    Event<> OnBuffChestStateRequested;
    Event<> OnBuyStateRequested;
    Event<int> OnLevelCompleted;
    Event<> OnReturnToMainFromFlight;
    Event<> OnNoAdsPurchased;
    Event<> OnPurchaseCelebrationRequested;

    // One state sets these for the next, which reads and clears them.
    bool SkipLobbyDelay = false;
    bool HoldLobbyCloudsUntilCameraStill = false;
    bool PendingTamagochiHandoff = false;
    bool PendingBurgerFeed = false;
    bool PendingPurchaseCelebration = false;

    // The arguments of the latest `RequestBuy`.
    bool BuyFromTamagochi = false;
    bool BuyWithDiscount = false;
    bool BuyForced = false;
};

} // namespace Vostrelin
