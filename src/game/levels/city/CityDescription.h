#pragma once

#include "engine/scene/Template.h"
#include "game/levels/city/CityGround.h"

namespace Vostrelin {

/// What the `city` key of a template holds. `docs/content.md` has the format.
struct CityDescription {
    static constexpr float MetresPerUnit = 3;

    struct Sun {
        Vector3 rotation{48, 35, 0};
        Color color;
        float intensity = 1;

        void Describe(Fields& f);
    };

    int seed = 1;
    float metres = 0;             ///< from the slingshot to the finish
    float reach = 150;            ///< how far the pig may fly to either side of x = 0
    float ceiling = 400;          ///< and how high above the start
    Json config = Json::object(); ///< fields of the `LevelConfig`
    Template sled;                ///< what a wingless pig rides
    Json air = Json::object();    ///< fields of the `Environment`
    Sun sun;
    CityGround ground;

    // Props by name: models that are obstacles, models that are not, and descriptions of nodes.
    OrderedMap<std::string, std::string> solid, soft;
    OrderedMap<std::string, Json> nodes;
    /// One line for each placing; see `CityPlanner`.
    std::vector<std::string> place;
    /// The intro camera's path, in course coordinates.
    std::vector<Vector3> intro;

    float FinishZ() const { return metres / MetresPerUnit; }
    void Describe(Fields& f);
};

} // namespace Vostrelin
