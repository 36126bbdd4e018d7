#pragma once

#include "game/levels/city/CityDescription.h"
#include "game/levels/city/Scenery.h"

#include <map>

namespace Engine {
class RandomGenerator;
class RecipeLine;
} // namespace Engine

namespace Vostrelin {

/// Works out where a city's props stand, from lines such as `barn -60,300 yaw=90` or `oak|pine scatter=12 x=40,300`.
/// Course coordinates are (x from the centre line, z, height above the ground).
class CityPlanner {
public:
    explicit CityPlanner(const CityDescription& city);

    /// Throws `std::invalid_argument` for a line that it does not understand.
    void Place(const std::string& text);
    /// The copies of each prop, in the order of their placing.
    const OrderedMap<std::string, std::vector<PropPose>>& Props() const { return _props; }
    Vector3 ToWorld(Vector3 course) const;

private:
    struct Rules;
    struct Footprint {
        Vector2 centre;
        float radius;
    };

    Rules ReadRules(RecipeLine& line) const;
    std::vector<Vector3> Scatter(RecipeLine& line, float density, RandomGenerator& random) const;
    bool Allows(const Rules& rules, Vector3 groundPoint) const;
    Quaternion AlongGround(Vector3 course) const;
    float RadiusOf(const std::string& prop) const;
    bool IsFree(const Footprint& footprint) const;
    void Occupy(const Footprint& footprint);

    const CityDescription& _city;
    std::shared_ptr<const TerrainData> _terrain;
    OrderedMap<std::string, std::vector<PropPose>> _props;
    std::map<int, std::vector<Footprint>> _footprints; ///< by the bands of z that they touch
};

} // namespace Vostrelin
