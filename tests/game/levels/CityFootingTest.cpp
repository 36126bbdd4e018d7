#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/model/Models.h"
#include "engine/scene/Template.h"
#include "engine/scene/Terrain.h"
#include "engine/scene/TerrainData.h"
#include "game/levels/city/CityPlanner.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

/// A prop's base is what lies within this share of its height of its lowest point.
constexpr float BaseShare = 0.03f;
/// A base that clears the ground everywhere by more than this, or by this share of the prop's height, hovers.
constexpr float Clearance = 0.1f;
constexpr float ClearanceShare = 0.02f;
/// An edge may stand clear of a slope by this share of the prop's height, and by this much whatever the prop's size.
constexpr float SlopeShare = 0.25f;
constexpr float SlopeAllowance = 0.5f;
/// The cities sink their props' feet for slopes, but never so far that the ground climbs half of the way up.
constexpr float SunkShare = 0.5f;

/// A piece of a prop's own model, and where it stands in the space of the node that its line places.
struct Piece {
    std::shared_ptr<const Mesh> mesh;
    Matrix4 offset{1};
};

/// The model on a node's root, through the templates that it uses.
std::optional<Json> RootModel(const Json& node) {
    if (node.contains("model")) return node["model"];
    if (node.contains("use")) return RootModel(*Content::Document(node["use"].get<std::string>()));
    return std::nullopt;
}

/// The model that a prop's line puts down: a solid or soft one, or the model on the root of its node, its bones at
/// rest. Hazards and other actors that carry their models on child nodes move, fall or lay themselves out, and have
/// none here.
std::vector<Piece> ShapeOf(const CityDescription& city, const std::string& prop) {
    for (const auto* models : {&city.solid, &city.soft})
        if (const std::string* model = models->Find(prop)) return {{Models::Load(*model)}};
    const Json* own = city.nodes.Find(prop);
    const Json description = own ? *own : Json{{"use", prop}};
    const auto model = RootModel(description);
    if (!model) return {};
    const Template placed = Template::FromJson(description, prop);
    const Json& posed = placed.Expanded();
    const Matrix4 pose = Trs(Vector3(0), FromJson<Quaternion>(posed.value("rotation", Json{0, 0, 0})),
                             FromJson<Vector3>(posed.value("scale", Json(1))));
    const Ref<Node> bare = Instantiate(Template::FromJson({{"model", *model}}, prop));
    std::vector<Piece> pieces;
    for (const MeshRenderer* renderer : bare->GetAllInChildren<MeshRenderer>(Search::IncludeInactive))
        pieces.push_back({renderer->GetMesh(), pose * renderer->GetNode().LocalToWorld()});
    bare->DestroyImmediate();
    return pieces;
}

/// The points of a prop's base, and its height above the foot of its node.
struct Base {
    std::vector<Vector3> points;
    float height = 0;
};

Base BaseOf(const std::vector<Piece>& shape) {
    Base base;
    std::vector<Vector3> points;
    for (const Piece& piece : shape)
        for (const Vector3& position : piece.mesh->positions)
            points.push_back(piece.offset * Vector4(position, 1));
    const auto [lowest, highest] = std::ranges::minmax(points, {}, &Vector3::y);
    base.height = highest.y;
    const float top = lowest.y + (highest.y - lowest.y) * BaseShare;
    std::ranges::copy_if(points, std::back_inserter(base.points), [&](const Vector3& point) { return point.y <= top; });
    return base;
}

/// The ground that a city's level lays: its course, and the coarser outskirts beyond.
class Ground {
public:
    explicit Ground(const Node& level) {
        _terrains.push_back(&level.Find("Ground")->Require<Terrain>());
        for (const Terrain* terrain : level.GetAllInChildren<Terrain>())
            if (terrain != _terrains.front()) _terrains.push_back(terrain);
    }

    float At(Vector3 place) const {
        for (const Terrain* terrain : _terrains)
            if (terrain->Data()->Area().Contains({place.x - terrain->GetNode().Position().x, place.z}))
                return terrain->HeightAt(place);
        return _terrains.front()->HeightAt(place);
    }

private:
    std::vector<const Terrain*> _terrains;
};

/// What is wrong with one copy of a prop, or nothing.
std::optional<std::string> Fault(const Ground& ground, const Base& base, const PropPose& pose) {
    const Matrix4 place = Trs(pose.position, pose.rotation, Vector3(pose.scale));
    float nearest = Infinity, farthest = -Infinity, buried = -Infinity;
    for (const Vector3& point : base.points) {
        const Vector3 onBase = place * Vector4(point, 1), foot = place * Vector4(WithY(point, 0), 1);
        const float gap = onBase.y - ground.At(onBase);
        nearest = std::min(nearest, gap);
        farthest = std::max(farthest, gap);
        buried = std::max(buried, ground.At(foot) - foot.y);
    }
    const float height = base.height * pose.scale;
    const float allowance = std::max(SlopeAllowance, height * SlopeShare);
    // A line that gives a height sets the prop's level on purpose: above the ground it flies or stands on another,
    // and below it, it is sunk as far as the line says.
    const float placed = pose.position.y - ground.At(pose.position);
    const bool lifted = placed > 0.01f;
    if (!lifted && nearest > std::max(Clearance, height * ClearanceShare))
        return fmt::format("hovers {:.2f} above the ground, {:.2f} high", nearest, height);
    if (!lifted && farthest > allowance)
        return fmt::format("stands {:.2f} clear of the slope at an edge, {:.2f} high", farthest, height);
    buried += std::min(placed, 0.0f);
    if (buried > std::max(SlopeAllowance, height * SunkShare))
        return fmt::format("is sunk {:.2f} of its {:.2f} high", buried, height);
    return std::nullopt;
}

/// Each placed copy that stands wrong, as "PROP at X,Z FAULT" in course coordinates.
std::vector<std::string> Faults(const Json& description, const Template& level) {
    const Ref<Node> built = Instantiate(level);
    const Ground ground(*built);
    const auto city = FromJson<CityDescription>(description);
    CityPlanner planner(city);
    for (const std::string& line : city.place)
        planner.Place(line);
    std::vector<std::string> faults;
    for (const auto& [prop, copies] : planner.Props()) {
        const std::vector<Piece> shape = ShapeOf(city, prop);
        if (shape.empty()) continue;
        const Base base = BaseOf(shape);
        for (const PropPose& copy : copies)
            if (const auto fault = Fault(ground, base, copy))
                faults.push_back(fmt::format("{} at {:.0f},{:.0f} {}", prop,
                                             copy.position.x - city.ground.bend.Evaluate(copy.position.z),
                                             copy.position.z, *fault));
    }
    built->DestroyImmediate();
    return faults;
}

using CityFooting = EngineTest;

TEST_F(CityFooting, TellsAPropThatHoversHangsOverASlopeOrSinks) {
    // A slope that falls 1 in 10, with banks that rise 12 within 30 of the centre line.
    Json city = ParseJson(R"({"metres": 1800, "reach": 100,
        "ground": {"profile": [[0, 0], [1000, -100]], "section": [[0, 0], [30, 12]], "layers": [{"name": "grass"}]},
        "soft": {"bush": "nature/bush"},
        "nodes": {"post": {"model": ["box 0,2,0 1,4,1 #f00"]}, "lifted": {"model": ["box 0,2.5,0 1,3,1 #f00"]},
                  "plank": {"model": ["box 0,.5,0 1,1,40 #f00"]}, "beam": {"model": ["box 0,2,0 60,4,1 #f00"]}}})");
    const struct {
        std::string line, fault;
    } cases[]{{"post 0,300", ""},         {"bush 0,300", ""},        {"post 0,300,-3", ""},
              {"lifted 0,300", "hovers"}, {"lifted 0,300,6", ""},    {"plank 0,300", "clear of the slope"},
              {"plank 0,300 tilt", ""},   {"beam 0,300", "is sunk"}, {"beam 0,300,-11", "is sunk"}};
    for (const auto& [line, fault] : cases) {
        city["place"] = {line};
        const std::vector<std::string> found = Faults(city, Template::FromJson({{"city", city}}));
        if (fault.empty())
            EXPECT_TRUE(found.empty()) << line << ": " << found.front();
        else
            EXPECT_TRUE(found.size() == 1 && found.front().find(fault) != std::string::npos)
                << line << ": " << (found.empty() ? "nothing" : found.front());
    }
}

TEST_F(CityFooting, EachPlacedModelStandsOnItsGround) {
    for (const std::string& path : Content::List("cities"))
        for (const std::string& fault : Faults(Content::Document(path)->at("city"), Template(path)))
            ADD_FAILURE() << path << ": " << fault;
}

} // namespace
} // namespace Vostrelin
