// The `city` key of a template: expands a `CityDescription` into a level.

#include "engine/render/RenderSettings.h"
#include "engine/scene/Template.h"
#include "game/common/text/MeasurementUnits.h"
#include "game/common/text/TextExtensions.h"
#include "game/flight/sled/SurfaceProfile.h"
#include "game/levels/LevelConfig.h"
#include "game/levels/PlayBoundsVolume.h"
#include "game/levels/city/CityPlanner.h"

#include <algorithm>
#include <cmath>

namespace Vostrelin {
namespace {

// PlayBounds turns these first three into the level's box: how far it runs behind z = 0, past the
// finish, and below the terrain's lowest point.
constexpr float RoomBehindStart = 80;
constexpr float RoomBeyondFinish = 400;
constexpr float RoomBelowGround = 50;
constexpr float FinishThickness = 4;
// Counted along z in course coordinates, from the first point of the intro path.
constexpr float IntroLookAhead = 120;
/// Keeps the outskirts under the course's ground where they overlap.
constexpr float OutskirtsDrop = 1;

constexpr float WaterStretch = 96; ///< the length of each of the water's colliders
constexpr float WaterThickness = 4;
/// The water's colliders stand this far out of the terrain that shows it, so that they are hit first.
constexpr float WaterFreeboard = 0.1f;

// Lines are placed in the order of the list, which is also the order in which the props come out.
// A line that the planner rejects is reported at its own element of `place`, with its text, so the
// writer of the template can find it.
void PlaceAll(CityPlanner& planner, const CityDescription& city, const Reader& reader) {
    for (size_t i = 0; i < city.place.size(); ++i) {
        try {
            planner.Place(city.place[i]);
        } catch (const std::invalid_argument& error) {
            reader.Member("place")->Element(i).Fail(fmt::format("\"{}\": {}", city.place[i], error.what()));
        }
    }
}

// Both the PlayBoundsVolume and the finish trigger are sized from this box, so a change here moves
// both. With the finish at z = 1000 it runs from z = -80 to 1400, and from -reach to +reach in x.
Bounds PlayBounds(const CityDescription& city) {
    const float floor = city.ground.Pristine()->LocalBounds().Min().y - RoomBelowGround;
    return Bounds::FromMinMax({-city.reach, floor, -RoomBehindStart},
                              {city.reach, city.ceiling, city.FinishZ() + RoomBeyondFinish});
}

// The config wants the limits axis by axis, not corner by corner. The values are matched by their
// order alone.
Json BoundsFields(const Bounds& bounds) {
    const Vector3 min = bounds.Min(), max = bounds.Max();
    return ToJson(PlayBoundsConfig{min.x, max.x, min.y, max.y, min.z, max.z});
}

// The ground comes in by value: the region is set on a copy, so the city's own ground stays as it
// is for the next node.
Json TerrainFields(CityGround ground, CityGround::Region region) {
    ground.region = region;
    Json source = ToJson(ground);
    source["type"] = "CityGround";
    return {{"source", std::move(source)}};
}

// Has no collider and no surface detector, unlike the course's ground, so it is there only to be
// seen.
Json OutskirtsNode(const CityDescription& city, CityGround::Region region) {
    return {{"name", EnumName(region)},
            {"position", {0, -OutskirtsDrop, 0}},
            {"Terrain", TerrainFields(city.ground, region)},
            {"TerrainRenderer", {{"receiveShadows", false}}}};
}

// HolderFields refers to this node by the name "Ground" to find the surface detector, so the two
// must change together.
Json GroundNode(const CityDescription& city) {
    return {{"name", "Ground"},
            {"tag", "Ground"},
            {"layer", "Ground"},
            {"Terrain", TerrainFields(city.ground, CityGround::Region::Course)},
            {"TerrainRenderer", Json::object()},
            {"TerrainCollider", Json::object()},
            {"TerrainSurfaceDetector", {{"_terrain", "."}}}};
}

// Looks at one vertex for each cell between the two corners, both ends included, and stops at the
// first wet one.
bool HasWaterInReach(const CityDescription& city, const TerrainData& terrain, float fromZ, float toZ) {
    const Vector2Int first = terrain.CellAt(-city.reach, fromZ), last = terrain.CellAt(city.reach, toZ);
    for (int row = first.y; row <= last.y; ++row)
        for (int column = first.x; column <= last.x; ++column)
            if (city.ground.IsWet(terrain.Vertex(column, row))) return true;
    return false;
}

/// Slabs that follow the water's level.
Json WaterNodes(const CityDescription& city) {
    Json slabs = Json::array();
    const auto terrain = city.ground.Pristine();
    // Without water the condition fails before the level is ever read, and the list stays empty.
    // With the finish at z = 1000 the steps start at 0, 96 and so on up to 1344, so the last slab
    // may reach past the 1400 where the play bounds end.
    for (float z = 0; city.ground.water && z < city.FinishZ() + RoomBeyondFinish; z += WaterStretch) {
        // Dry stretches get no collider; the step still moves on, so the slabs keep to the same
        // grid of z.
        if (!HasWaterInReach(city, *terrain, z, z + WaterStretch)) continue;
        // One slab's end is the next one's start, at the same level, so neighbouring slabs meet
        // without a step.
        const Vector3 from{0, city.ground.water->Evaluate(z), z};
        const Vector3 to{0, city.ground.water->Evaluate(z + WaterStretch), z + WaterStretch};
        // The box is as long as the sloping distance between its ends, not just WaterStretch, or
        // slabs on a slope would leave gaps. Its centre lies at 0.1 - 4 / 2 = -1.9, which puts the
        // top 0.1 above the water and the rest below.
        slabs.push_back({{"name", "Water"},
                         {"WaterGroundObstacle", {{"_groundCollider", "."}}},
                         {"tag", "Ground"},
                         {"layer", "Ground"},
                         {"position", ToJson((from + to) / 2.0f)},
                         {"rotation", ToJson(LookRotation(to - from))},
                         {"BoxCollider",
                          {{"size", {2 * city.reach, WaterThickness, Distance(from, to)}},
                           {"center", {0, WaterFreeboard - WaterThickness / 2, 0}}}}});
    }
    return slabs;
}

// One node holds all the copies. It is not solid unless the caller adds that.
Json SceneryNode(const std::string& name, const std::string& model, const std::vector<PropPose>& copies) {
    return {{"name", name}, {"Scenery", {{"_mesh", model}, {"_copies", ToJson(copies)}}}};
}

// Takes the description by value, so each copy starts from the same one. The pose replaces any
// position in it, but adds to its rotation, which is applied first, and multiplies its scale: a
// pose of 2 on a node of 1.5 gives 3.
Json PosedNode(Json node, const PropPose& pose) {
    node["position"] = ToJson(pose.position);
    node["rotation"] = ToJson(pose.rotation * FromJson<Quaternion>(node.value("rotation", Json{0, 0, 0})));
    node["scale"] = ToJson(pose.scale * FromJson<Vector3>(node.value("scale", Json(1))));
    return node;
}

// A name is looked up among the solid models, then the soft ones, then the city's own nodes, so a
// name in several of them follows the first. Models share one Scenery node for all their copies;
// anything else gets a node for each copy.
Json PropNodes(const CityDescription& city, const CityPlanner& planner) {
    Json nodes = Json::array();
    for (const auto& [name, copies] : planner.Props()) {
        if (const std::string* model = city.solid.Find(name)) {
            // This reference holds only until another node is added to the list, so everything
            // solid is set on it at once.
            Json& node = nodes.emplace_back(SceneryNode(name, *model, copies));
            // Scenery gives colliders only to copies within this reach; the others are just drawn.
            node["Scenery"].update({{"_solid", true}, {"_reach", city.reach}});
            node.update({{"tag", "Obstacle"}, {"layer", "Obstacle"}});
        } else if (const std::string* softModel = city.soft.Find(name)) {
            nodes.push_back(SceneryNode(name, *softModel, copies));
        } else {
            const Json* own = city.nodes.Find(name);
            // A prop that the city does not describe is taken for the name of a template to use.
            Json description = own ? *own : Json{{"use", name}};
            // Leaves a name that the description already gives.
            if (own) description.emplace("name", name);
            for (const PropPose& pose : copies)
                nodes.push_back(PosedNode(description, pose));
        }
    }
    return nodes;
}

// The trigger fills the play bounds' whole width and height, so the finish cannot be passed beside
// or above the gate. The node stands on the ground, so the box's centre is given relative to its
// foot: with bounds from -50 to 200 and the foot at 10, the centre is 75 - 10 = 65 up. Its z is 0,
// to keep the box at the finish and not in the middle of the bounds.
Json FinishNode(const CityDescription& city, const CityPlanner& planner) {
    const Bounds bounds = PlayBounds(city);
    const Vector3 foot = planner.ToWorld({0, city.FinishZ(), 0});
    return {{"name", "Finish"},
            {"tag", "Finish"},
            {"layer", "Trigger"},
            {"position", ToJson(foot)},
            {"children", Json::array({{{"use", "levels/finish_gate"}, {"layer", "Default"}}})},
            {"BoxCollider",
             {{"trigger", true},
              {"size", ToJson(WithZ(bounds.Size(), FinishThickness))},
              {"center", ToJson(WithZ(bounds.center - foot, 0))}}}};
}

Json LightOverrides(const CityDescription::Sun& sun) {
    return {{"_overrides",
             {{{"type", "RotationLightOverride"}, {"_eulerAngles", ToJson(sun.rotation)}},
              {{"type", "ColorLightOverride"}, {"_color", ToJson(sun.color)}},
              {{"type", "IntensityLightOverride"}, {"_intensity", sun.intensity}}}}};
}

/// The city's fog also goes through the fog service, which keeps it off on a device that cannot afford it.
LevelFogConfig FogConfig(const CityDescription& city) {
    // Read from the same `air` that ExpandCity writes to the Environment, so both describe one
    // fog.
    const Fog fog = FromJson<Atmosphere>(city.air).fog;
    return {true, fog.enabled, fog.color, fog.density, fog.start, fog.end};
}

Json HolderFields(const CityDescription& city) {
    Json config{{"targetDistance", city.metres},
                {"distanceMulitplier", CityDescription::MetresPerUnit},
                {"_lightOverridesHolder", LightOverrides(city.sun)},
                {"_fogConfig", ToJson(FogConfig(city))}};
    // Comes after the values worked out above, so a key in the city's own config wins over them.
    config.update(city.config);
    // In the order of the ground's layers.
    std::vector<SurfaceProfile> surfaces;
    for (const GroundLayer& layer : city.ground.layers)
        surfaces.push_back({layer.name, layer.friction, layer.steering});
    // "Ground" and "Props" are names of nodes that ExpandCity adds; renaming them there breaks
    // these references.
    return {{"_config", std::move(config)},
            {"_terrainSurfaceDetector", "Ground"},
            {"_sledSurfaceProfiles", ToJson(surfaces)},
            {"_sledReferencesPrefab", ToJson(city.sled)},
            {"_environmentParent", "Props"},
            {"_playBoundsVolume", "."}};
}

/// The camera flies the path backward, looking at what lies just beyond its far end.
Json IntroNode(const CityDescription& city, const CityPlanner& planner) {
    // The intro's points are course coordinates, while the spline needs places in the world.
    std::vector<Vector3> path;
    for (const Vector3& point : city.intro)
        path.push_back(planner.ToWorld(point));
    // Needs at least one point, which ExpandCity checks. The middle coordinate is z, so a first
    // point of (0, 300, 20) looks toward (0, 420, 20) before the change to world space.
    const Vector3 lookTarget = planner.ToWorld(city.intro.front() + Vector3{0, IntroLookAhead, 0});
    // Grouped as the results and the league write their distances.
    const auto metres = static_cast<uint64_t>(std::lround(std::max(0.0f, city.metres)));
    const std::string length = StringExtensions::ToStringWithSpaces(metres) + " " + MeasurementUnits::DistanceShort();
    return {{"use", "levels/intro"},
            {"SplinePath", {{"points", ToJson(path)}}},
            {"set",
             {{"LookTarget", {{"position", ToJson(lookTarget)}}},
              {"IntroCanvas/Hud/City", {{"Text", {{"text", city.config.value("_displayName", "")}}}}},
              {"IntroCanvas/Hud/Length", {{"Text", {{"text", length}}}}}}}};
}

// The planner keeps a reference to the city, so the city is declared first and outlives it. All
// lines must be placed before PropNodes reads the planner's props.
Json ExpandCity(const Reader& reader) {
    const auto city = reader.As<CityDescription>();
    CityPlanner planner(city);
    PlaceAll(planner, city, reader);

    Json level{{"LevelHolder", HolderFields(city)},
               {"Environment", city.air},
               {"PlayBoundsVolume", {{"_bounds", BoundsFields(PlayBounds(city))}}}};
    Json& children = level["children"];
    children.push_back(GroundNode(city));
    // The course's region already has its node, with the collider.
    for (const auto region : EnumValues<CityGround::Region>())
        if (region != CityGround::Region::Course) children.push_back(OutskirtsNode(city, region));
    children.push_back({{"name", "Waters"}, {"children", WaterNodes(city)}});
    children.push_back(FinishNode(city, planner));
    children.push_back({{"name", "Props"}});
    children.back()["children"] = PropNodes(city, planner);
    // A city without intro points gets neither the node nor the holder's reference to it.
    if (!city.intro.empty()) {
        children.push_back(IntroNode(city, planner));
        level["LevelHolder"]["_intro"] = "Intro";
    }
    return level;
}

} // namespace

REGISTER_TEMPLATE_EXPANDER("city", ExpandCity);

} // namespace Vostrelin
