/*
 * Small predicates without state that decide from switches and the flight's result which extra
 * steps are shown.
 */
#pragma once

#include "game/levels/LevelController.h"

/// Which steps the two end-of-flight states show.
namespace Vostrelin::FinishFlowRules {

// A FlightMs of 0 shows no leaderboard even when it is enabled; 1 is enough.
inline bool CompleteShowsLeaderboard(bool leaderboardEnabled, const LevelFinishResult& finish) {
    return leaderboardEnabled && finish.FlightMs > 0;
}

inline bool FailShowsLeaderboard(bool replay, bool leaderboardEnabled, const LevelFinishResult& finish) {
    return replay && CompleteShowsLeaderboard(leaderboardEnabled, finish);
}

inline bool FailShowsCityChoice(bool replay, bool allCitiesPassed) {
    return replay && allCitiesPassed;
}

} // namespace Vostrelin::FinishFlowRules
