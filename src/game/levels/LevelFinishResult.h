#pragma once

namespace Vostrelin {

/// The time of a flight that crossed a city's finish; all zero when none was recorded.
struct LevelFinishResult {
    int Level = 0;
    int FlightMs = 0;
    /// The city's best, after and before this flight.
    int BestMs = 0;
    int PrevBestMs = 0;
    bool IsNewBest = false;
    /// Rather than a replay.
    bool FirstCompletion = false;
};

} // namespace Vostrelin
