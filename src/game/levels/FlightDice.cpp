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
    _pending = IsEnabled();
    if (!_pending) return 1;
    const int face = _rolls->NextFace();
    _analytics.TrySendEvent(AnalyticsConstants::Events::Gameplay::CubeDropped,
                            {{AnalyticsConstants::Properties::Gameplay::Multiplier, face}});
    return face;
}

void FlightDice::Place() {
    if (_pending) _actors.GetDiceRoll()->PlaceAbove(_actors.GetTextRecord()->Anchor());
}

Task<> FlightDice::PlayAsync(FlightResult flight, CancellationToken ct) {
    if (!std::exchange(_pending, false)) co_return;
    const Ref<TextRecord> label = _actors.GetTextRecord();
    const auto showResult = [label, distance = flight.distance] {
        if (label) label->LockCoinReward(distance);
    };
    const Outcome<> roll = co_await _actors.GetDiceRoll()
                               ->RollAsync(flight.diceMultiplier, label->Anchor(), label->Anchor(), showResult, ct)
                               .Settled();
    if (roll.WasCancelled())
        showResult();
    else
        roll.Rethrow();
}

} // namespace Vostrelin
