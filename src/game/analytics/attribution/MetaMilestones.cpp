/*
 * Works out which progress milestones are still to be reported, from markers kept in the progress
 * record. EnsureBaseline has to come before any counting, so that an existing player's past is not
 * reported as new; Due then compares a marker with the progress reached.
 */
#include "game/analytics/attribution/MetaMilestones.h"

#include "game/saving/RazUvorOziz.h"

#include <set>

namespace Vostrelin::MetaMilestones {

void EnsureBaseline(RazUvorOziz& record) {
    if (std::exchange(record.metaMilestonesBaselined, true)) return;
    record.metaFurthestCityCompleted = record.metaCityMilestoneSent = CitiesPassed(record);
    // After a baseline at 12 flights, the first of the default flight milestones to fall due is
    // 15, not 5 or 10.
    record.metaFlightMilestoneSent = record.totalFlights;
}

bool CountCityCompleted(RazUvorOziz& record, int completedCityIndex) {
    if (completedCityIndex < 0) return false;
    EnsureBaseline(record);
    // The stored number is the index plus one, so a stored 5 already covers indexes 0 to 4.
    if (record.metaFurthestCityCompleted > completedCityIndex) return false;
    record.metaFurthestCityCompleted = completedCityIndex + 1;
    return true;
}

std::vector<int> Due(const std::vector<int>& milestones, int sent, int reached) {
    // The set sorts and drops duplicates: {10, 5, 5} with 2 sent and 10 reached gives 5, 10. The
    // rising order lets a caller move its marker to each in turn.
    std::set<int> due;
    for (const int milestone : milestones)
        if (milestone > sent && milestone <= reached) due.insert(milestone);
    return {due.begin(), due.end()};
}

int CitiesPassed(const RazUvorOziz& record) {
    const int frontier = record.ProgressLevel();
    int highestUnlocked = -1;
    for (const LevelProgressEntry& entry : record.levels)
        if (entry.progress.isUnlocked) highestUnlocked = std::max(highestUnlocked, entry.levelIndex);

    // Cities unlocked beyond the frontier mean that the player has been round the whole list.
    if (highestUnlocked >= frontier + 2 || (highestUnlocked == frontier + 1 && record.economyLevelIndex > frontier))
        return highestUnlocked + 1;
    // A frontier of 3 gives 3, or 4 once the last city is passed.
    return frontier < 0 ? 0 : frontier + (record.lastCityPassed ? 1 : 0);
}

} // namespace Vostrelin::MetaMilestones
