#pragma once

#include "game/backend/cloud/ICloudSaveLevelInfo.h"

namespace Vostrelin {

class LevelsDatabase;

/// The cloud save's view of the level database and of the economy's baseline.
class LevelsCloudSaveLevelInfo final : public ICloudSaveLevelInfo {
public:
    explicit LevelsCloudSaveLevelInfo(const LevelsDatabase& levels) : _levels(levels) {}

    int CityCount() const override;
    int ChapterRewardKey(int economyLevelIndex) const override;
    float BaselineIncomeBase(int levelId) const override;

private:
    const LevelsDatabase& _levels;
};

} // namespace Vostrelin
