#pragma once

#include "game/common/Game.h"
#include "game/levels/FlightResult.h"

namespace Vostrelin {

class AnalyticsService;
class DiceRollService;
class LevelActors;
class TextRecord;

/// The dice at the end of a flight: the face is picked as the pig stops, and rolled on show with the result.
class FlightDice {
public:
    FlightDice(LevelActors& actors, DiceRollService* rolls, AnalyticsService& analytics)
        : _actors(actors), _rolls(rolls), _analytics(analytics) {}

    bool IsEnabled() const;
    /// 1 without dice.
    int PickFace();
    // These do nothing unless a picked face waits to be shown.
    void Place();
    /// Ends with the multiplied distance on the label, also when cancelled.
    Task<> PlayAsync(FlightResult flight, CancellationToken ct);
    /// Locks the label, when there is one, on the distance that the dice made.
    static void ApplyDiceResult(const Ref<TextRecord>& textRecord, uint64_t shownValue);

private:
    LevelActors& _actors;
    DiceRollService* _rolls;
    AnalyticsService& _analytics;
    bool _pending = false;
};

} // namespace Vostrelin
