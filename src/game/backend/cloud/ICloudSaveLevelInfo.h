#pragma once

namespace Vostrelin {

/// What the cloud save must know of the list of cities to read an operator's edit of the player's level.
class ICloudSaveLevelInfo {
public:
    virtual ~ICloudSaveLevelInfo() = default;

    /// In play order.
    virtual int CityCount() const = 0;
    /// The key under which the reward of the chapter holding that level is recorded as granted.
    virtual int ChapterRewardKey(int economyLevelIndex) const = 0;
    /// For a level that has no income base of its own.
    virtual float BaselineIncomeBase(int levelId) const = 0;
};

} // namespace Vostrelin
