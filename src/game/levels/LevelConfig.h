#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class LightOverridesHolder;
struct PigFlightConfig;

/// The fog that a level asks for. In JSON: `_overrideFog`, `_fogEnabled`, `_fogColor` and so on.
struct LevelFogConfig {
    bool overrideFog = false;
    bool fogEnabled = true;
    Color fogColor{0.7f, 0.8f, 0.9f, 1};
    float fogDensity = 0.02f;
    float fogStartDistance = 10;
    float fogEndDistance = 300;

    void Describe(Fields& f);
};

/// The settings of one level template. Its JSON members are `name`, `targetDistance`, `distanceMulitplier`, and the
/// other fields below under their own names.
class LevelConfig {
public:
    /// Such as "LevelFarmConfig". It keys the level's intro in the save, and names the level in analytics.
    const std::string& Name() const { return _name; }
    /// Without one of its own, "LevelSeaPortConfig" shows as "Sea Port".
    std::string DisplayName() const;
    /// Metres credited for crossing the finish.
    float TargetDistance() const { return _targetDistance; }
    /// Metres per unit along z.
    float DistanceMultiplier() const { return _distanceMultiplier; }
    const Template& WingsPrefab() const { return _wingsPrefab; }
    const Template& HelmetPrefab() const { return _helmetPrefab; }
    const Template& ShoesPrefab() const { return _shoesPrefab; }
    const Asset<PigFlightConfig>& GetPigFlightConfig() const { return _pigFlightConfig; }
    const Asset<LightOverridesHolder>& LightOverrides() const { return _lightOverridesHolder; }
    const std::optional<LevelFogConfig>& FogConfig() const { return _fogConfig; }
    float NitroTargetMultiplier() const { return _nitroTargetMultiplier; }
    /// Changes when the course is reworked, which starts its best times afresh.
    const std::string& LeaderboardLayout() const { return _leaderboardLayout; }

    void Describe(Fields& f);

private:
    std::string _name;
    std::string _displayName;
    float _targetDistance = 1000;
    float _distanceMultiplier = 3;
    Template _wingsPrefab;
    Template _helmetPrefab;
    Template _shoesPrefab;
    Asset<PigFlightConfig> _pigFlightConfig;
    Asset<LightOverridesHolder> _lightOverridesHolder;
    std::optional<LevelFogConfig> _fogConfig;
    float _nitroTargetMultiplier = 1;
    std::string _leaderboardLayout;
};

} // namespace Vostrelin
