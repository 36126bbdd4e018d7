/*
 * Answers the cloud save's questions by forwarding them: the city count and the chapter reward key
 * to the level database, the baseline income to the economy service.
 */
#include "game/backend/cloud/LevelsCloudSaveLevelInfo.h"

#include "game/economy/EconomyService.h"
#include "game/levels/database/LevelsDatabase.h"

namespace Vostrelin {

int LevelsCloudSaveLevelInfo::CityCount() const {
    return _levels.LevelCount();
}

int LevelsCloudSaveLevelInfo::ChapterRewardKey(int economyLevelIndex) const {
    return _levels.ChapterRewardKey(economyLevelIndex);
}

float LevelsCloudSaveLevelInfo::BaselineIncomeBase(int levelId) const {
    return EconomyService::GetBaselineIncomeBaseForLevel(levelId);
}

} // namespace Vostrelin
