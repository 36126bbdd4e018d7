/*
 * Carries one dice face from the moment it is picked until it has been shown. PickFace must come
 * first: it sets `_pending`, without which Place and PlayAsync return at once. PlayAsync clears
 * the flag, so a picked face is played once at most.
 */
#include "game/levels/FlightDice.h"

#include "game/analytics/AnalyticsService.h"
#include "game/chests/dice/DiceRoll.h"
#include "game/chests/dice/DiceRollService.h"
#include "game/levels/LevelActors.h"
#include "game/levels/markers/TextRecord.h"

namespace Vostrelin {

bool FlightDice::IsEnabled() const {
    return _rolls && _actors.GetDiceRoll();
}

int FlightDice::PickFace() {
    // Assigned on each pick, so a face left unshown by an earlier flight does not carry over when
    // dice are now off.
    _pending = IsEnabled();
    if (!_pending) return 1;
    const int face = _rolls->NextFace();
    _analytics.TrySendEvent(AnalyticsConstants::Events::Gameplay::CubeDropped,
                            {{AnalyticsConstants::Properties::Gameplay::Multiplier, face}});
    return face;
}

void FlightDice::Place() {
    const Ref<DiceRoll> dice = _actors.GetDiceRoll();
    if (!_pending || !dice) return;
    const Ref<TextRecord> label = _actors.GetTextRecord();
    dice->PlaceAbove(label ? Ref<Node>(label->Anchor()) : Ref<Node>());
}

Task<> FlightDice::PlayAsync(FlightResult flight, CancellationToken ct) {
    // The flag is cleared before anything is awaited, so a second call during the roll returns
    // immediately.
    if (!std::exchange(_pending, false)) co_return;
    const Ref<TextRecord> label = _actors.GetTextRecord();
    // The distance already includes the dice: 100 metres with a 3 locks the label on 300. Label
    // and distance are captured by value, so the callback does not depend on `flight`.
    const auto showResult = [label, distance = flight.distance] { ApplyDiceResult(label, distance); };
    const Ref<DiceRoll> dice = _actors.GetDiceRoll();
    if (!dice) {
        showResult();
        co_return;
    }
    const Ref<Node> anchor = label ? Ref<Node>(label->Anchor()) : Ref<Node>();
    const Outcome<> roll = co_await dice->RollAsync(flight.diceMultiplier, anchor, anchor, showResult, ct).Settled();
    // A cancelled roll may not have reached its callback, so the label is locked here and the
    // caller sees a normal end. Other failures are passed on.
    if (roll.WasCancelled())
        showResult();
    else
        roll.Rethrow();
}

void FlightDice::ApplyDiceResult(const Ref<TextRecord>& textRecord, uint64_t shownValue) {
    if (textRecord) textRecord->LockCoinReward(shownValue);
}

} // namespace Vostrelin
