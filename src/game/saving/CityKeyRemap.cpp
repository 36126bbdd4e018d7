/*
 * Rewrites the city positions in a saved record when the list of city keys differs from the one
 * saved with it. Run measures the unlocked progress, moves the entries, then reapplies the
 * progress to the new order. The saved keys are replaced last, since the earlier steps translate
 * positions through them.
 */
#include "game/saving/CityKeyRemap.h"

#include "game/saving/RazUvorOziz.h"

namespace Vostrelin::CityKeyRemap {
namespace {

int NewPosition(int position, const std::vector<int>& saved, const std::vector<int>& keys) {
    const bool parked = position <= ParkedBase;
    if (!parked && (position < 0 || position >= std::ssize(saved))) return position;
    // Parking is reversible: key 7 waits at -1000007, and ParkedBase minus that gives 7 again.
    const int key = parked ? ParkedBase - position : saved[static_cast<size_t>(position)];
    // A key listed twice resolves to its last position.
    const auto last = std::find(keys.rbegin(), keys.rend(), key);
    return last == keys.rend() ? ParkedBase - key : static_cast<int>(keys.rend() - last) - 1;
}

int FurthestUnlocked(const RazUvorOziz& data) {
    int furthest = 0;
    for (const auto& [city, progress] : data.levels)
        if (progress.isUnlocked && city < std::ssize(data.cityKeys)) furthest = std::max(furthest, city);
    return furthest;
}

void MoveEntries(RazUvorOziz& data, const std::vector<int>& keys) {
    const auto move = [&](auto& entries) {
        for (auto& entry : entries)
            entry.levelIndex = NewPosition(entry.levelIndex, data.cityKeys, keys);
    };
    move(data.levels);
    move(data.citySaves);
    move(data.collectedRubies);
    move(data.collectedBurgers);
    move(data.levelTimes);
}

/// The player keeps the number of unlocked cities, counted from the start of the new order.
void UnlockUpTo(RazUvorOziz& data, int furthest, int cityCount) {
    for (int city = 0; city <= std::min(furthest, cityCount - 1); ++city)
        data.GetLevelProgress(city).isUnlocked = true;
    // Parked entries are negative and so stay as they are, keeping their unlocked flag.
    for (auto& [city, progress] : data.levels)
        if (city > furthest && city < cityCount) progress.isUnlocked = false;
}

} // namespace

bool Run(RazUvorOziz& data, const std::vector<int>& keys) {
    if (keys.empty() || data.cityKeys == keys) return false;
    // A record without saved keys has nothing to translate from, so it just adopts the new list.
    if (!data.cityKeys.empty()) {
        const int furthest = FurthestUnlocked(data);
        MoveEntries(data, keys);
        UnlockUpTo(data, furthest, static_cast<int>(keys.size()));
    }
    data.cityKeys = keys;
    return true;
}

} // namespace Vostrelin::CityKeyRemap
