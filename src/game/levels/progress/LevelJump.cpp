/*
 * Turns an outside change of the player's position into a record that agrees with itself.
 * TargetLevelId only compares two pairs and names the economy level to go to; MoveTo then rewrites
 * the record for that level. Both Apply functions run MoveTo first, and differ in when they drop
 * chapter rewards and replace the income base.
 */
#include "game/levels/progress/LevelJump.h"

#include "game/saving/RazUvorOziz.h"

namespace Vostrelin {

LevelPair LevelPair::Of(const RazUvorOziz& data) {
    return {data.economyLevelIndex, data.currentLevel};
}

void LevelPair::Describe(Fields& f) {
    f("Economy", Economy);
    f("City", City);
}

std::optional<int> LevelJump::TargetLevelId(LevelPair base, LevelPair server) {
    const bool economyChanged = server.Economy != base.Economy;
    const bool cityChanged = server.City != base.City;
    if (economyChanged == cityChanged) return std::nullopt;
    if (economyChanged) return std::max(0, server.Economy);
    // A changed city moves the economy level by the same distance: from economy 30 and city 3, a
    // server city of 5 gives 5 + 30 - 3 = 32. The sum is made in 64 bits so that it cannot
    // overflow before the clamp.
    return static_cast<int>(std::clamp<int64_t>(int64_t{server.City} + base.Economy - base.City, 0, INT32_MAX));
}

void LevelJump::MoveTo(RazUvorOziz& data, int levelId, int cityCount) {
    // Needs a cityCount above zero. Level 30 of 27 cities is city 3, and cities 0 to 3 are then
    // unlocked.
    data.currentLevel = levelId % cityCount;
    for (int city = 0; city <= data.currentLevel; ++city)
        data.GetLevelProgress(city).isUnlocked = true;
    data.economyLevelIndex = levelId;
    data.resetCardsOnNextEntry = true;
    data.frontierLevel = -1;
    data.cityEntryIsSwitch = false;
    data.lastCityPassed = false;
    data.advanceHeldCity = -1;
    data.pendingCityChoice = false;
    data.pendingCityChoiceLevel = -1;
}

void LevelJump::ApplyServerEdit(RazUvorOziz& data, int levelId, int previousEconomyIndex, int cityCount,
                                int chapterRewardKey, float baselineIncomeBase) {
    MoveTo(data, levelId, cityCount);
    // Only a move backwards takes rewards away, so that the chapters ahead can grant them again.
    if (levelId < previousEconomyIndex)
        std::erase_if(data.grantedChapterRewards, [&](int key) { return key >= chapterRewardKey; });
    // An income base that the level already has is kept, unlike in ApplyCheat.
    if (data.GetIncomeBase(levelId, 0) <= 0) data.SetIncomeBase(levelId, baselineIncomeBase);
}

void LevelJump::ApplyCheat(RazUvorOziz& data, int levelId, int cityCount, int chapterRewardKey,
                           float baselineIncomeBase) {
    MoveTo(data, levelId, cityCount);
    std::erase_if(data.grantedChapterRewards, [&](int key) { return key >= chapterRewardKey; });
    data.SetIncomeBase(levelId, baselineIncomeBase);
}

} // namespace Vostrelin
