#include "engine/animation/SplinePath.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/model/Models.h"
#include "engine/scene/Template.h"
#include "engine/scene/Terrain.h"
#include "engine/scene/TerrainData.h"
#include "game/levels/city/CityPlanner.h"
#include "tests/support/EngineTest.h"

#include <map>
#include <set>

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

/// What is wrong with one copy of a prop that stands on the ground, or in it, or nothing.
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
    // A line that gives a height below the ground sinks the prop as far as it says.
    const float placed = pose.position.y - ground.At(pose.position);
    if (nearest > std::max(Clearance, height * ClearanceShare))
        return fmt::format("hovers {:.2f} above the ground, {:.2f} high", nearest, height);
    if (farthest > allowance)
        return fmt::format("stands {:.2f} clear of the slope at an edge, {:.2f} high", farthest, height);
    buried += std::min(placed, 0.0f);
    if (buried > std::max(SlopeAllowance, height * SunkShare))
        return fmt::format("is sunk {:.2f} of its {:.2f} high", buried, height);
    return std::nullopt;
}

/// A placed copy that another may stand on, and the box around it in the world.
struct Placed {
    const std::vector<Piece>* shape;
    Matrix4 place;
    Bounds box;
};

Bounds BoxOf(const std::vector<Piece>& shape, const Matrix4& place) {
    Bounds box = shape.front().mesh->bounds.Transformed(place * shape.front().offset);
    for (const Piece& piece : shape)
        box.Encapsulate(piece.mesh->bounds.Transformed(place * piece.offset));
    return box;
}

/// The triangles of a placed copy, in the world.
using Triangles = std::vector<std::array<Vector3, 3>>;

Triangles TrianglesOf(const Placed& copy) {
    Triangles triangles;
    for (const Piece& piece : *copy.shape) {
        const Matrix4 place = copy.place * piece.offset;
        const Mesh& mesh = *piece.mesh;
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
            triangles.push_back({MultiplyPoint(place, mesh.positions[mesh.indices[i]]),
                                 MultiplyPoint(place, mesh.positions[mesh.indices[i + 1]]),
                                 MultiplyPoint(place, mesh.positions[mesh.indices[i + 2]])});
    }
    return triangles;
}

/// The highest surface of the triangles straight above or below the point, of those no higher than `top`.
std::optional<float> SurfaceAt(const Triangles& triangles, Vector3 point, float top) {
    std::optional<float> highest;
    for (const auto& [a, b, c] : triangles) {
        const float area = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::abs(area) < 1e-6f) continue;
        const float u = ((b.z - c.z) * (point.x - c.x) + (c.x - b.x) * (point.z - c.z)) / area;
        const float v = ((c.z - a.z) * (point.x - c.x) + (a.x - c.x) * (point.z - c.z)) / area;
        if (u < 0 || v < 0 || u + v > 1) continue;
        const float y = u * a.y + v * b.y + (1 - u - v) * c.y;
        if (y <= top && (!highest || y > *highest)) highest = y;
    }
    return highest;
}

/// What is wrong with a copy that its line lifts, or nothing. Whatever lies beneath it, another copy's top or else
/// the ground, it may sink into no more than a placed prop may. A line that gives its height places it there: within a
/// quarter of its height of what lies beneath, it stands on that, and farther up it flies. A scatter's lift floats it
/// over its ground, among whatever else is scattered there.
std::optional<std::string> FaultOnTop(const Ground& ground, const Base& base, const PropPose& pose, bool floats,
                                      const std::vector<Triangles>& beneath) {
    const Matrix4 place = Trs(pose.position, pose.rotation, Vector3(pose.scale));
    const float height = base.height * pose.scale;
    const float sink = std::max(SlopeAllowance, height * SunkShare);
    float nearest = Infinity, buried = -Infinity;
    bool onAnother = false;
    for (const Vector3& point : base.points) {
        const Vector3 onBase = place * Vector4(point, 1);
        float support = ground.At(onBase);
        for (const Triangles& triangles : beneath)
            if (const auto top = SurfaceAt(triangles, onBase, onBase.y + height); top && *top > support) {
                support = *top;
                onAnother = true;
            }
        nearest = std::min(nearest, onBase.y - support);
        buried = std::max(buried, support - onBase.y);
    }
    const char* what = onAnother ? "what lies beneath" : "the ground";
    if (buried > sink) return fmt::format("is sunk {:.2f} into {} of its {:.2f} high", buried, what, height);
    if (!floats && nearest <= std::max(SlopeAllowance, height * SlopeShare) &&
        nearest > std::max(Clearance, height * ClearanceShare))
        return fmt::format("hovers {:.2f} above {}, {:.2f} high", nearest, what, height);
    return std::nullopt;
}

/// The lowest and highest of some points, and those within the base's share of the height of the lowest.
struct Extent {
    float lowest = Infinity, highest = -Infinity;
    std::vector<Vector3> base;
};

Extent ExtentOf(const std::vector<Vector3>& points) {
    Extent extent;
    for (const Vector3& point : points) {
        extent.lowest = std::min(extent.lowest, point.y);
        extent.highest = std::max(extent.highest, point.y);
    }
    const float top = extent.lowest + (extent.highest - extent.lowest) * BaseShare;
    std::ranges::copy_if(points, std::back_inserter(extent.base), [&](const Vector3& point) { return point.y <= top; });
    return extent;
}

/// Each moving thing's way through the world: the world points of what it carries, and the moves that take them from
/// where the level builds them to each place that it passes through, from the first.
struct Journey {
    std::string name;
    std::vector<Vector3> points;
    std::vector<Matrix4> moves;
    bool onTheGround = true; ///< walkers and bouncers; a path's rider and a slider go through the air
};

/// Stands in for each object that a component's fields name, by its index.
class ObjectList final : public ObjectLinks {
public:
    Object* Resolve(const Json&, Accepts) override { return nullptr; }
    Json Link(Object& object) override {
        objects.push_back(&object);
        return objects.size() - 1;
    }
    template <class T>
    T* At(const Json& link) const {
        return link.is_number() ? dynamic_cast<T*>(objects[link.get<size_t>()]) : nullptr;
    }

    std::vector<Object*> objects;
};

Json FieldsOf(Component& component, ObjectList& links) {
    Json fields;
    Writer(fields, JsonForm::Content, &links).WriteRecord(&component, [](void* record, Fields& f) {
        static_cast<Component*>(record)->Describe(f);
    });
    return fields;
}

std::vector<Vector3> PointsBelow(const Node& node) {
    std::vector<Vector3> points;
    for (const MeshRenderer* renderer : node.GetAllInChildren<MeshRenderer>())
        for (const Vector3& position : renderer->GetMesh()->positions)
            points.push_back(MultiplyPoint(renderer->GetNode().LocalToWorld(), position));
    return points;
}

/// The move that takes a node from where it stands to a place and a turn, keeping its scale.
Matrix4 MoveTo(const Node& node, Vector3 position, Quaternion rotation) {
    return Trs(position, rotation, Vector3(1)) * Inverse(Trs(node.Position(), node.Rotation(), Vector3(1)));
}

/// A walker goes to its nearest point first, turning on the spot towards each before it walks there, and round.
std::vector<Matrix4> WalkerMoves(const Node& node, const Json& fields, const ObjectList& links) {
    constexpr float StepLength = 1, StepDegrees = 10;
    std::vector<Vector3> points;
    for (const Json& link : fields.value("_points", Json::array()))
        if (const Node* point = links.At<Node>(link)) points.push_back(point->Position());
    if (points.size() < 2) return {};
    const bool keepHeight = fields.value("_keepHeight", true);
    const Quaternion facing = Euler(0, fields.value("_forwardYawOffset", 0.0f), 0);
    const auto first =
        std::ranges::min_element(points, {}, [&](Vector3 point) { return Length(WithY(point - node.Position(), 0)); });
    std::ranges::rotate(points, first);
    points.push_back(points.front());
    Vector3 at = node.Position();
    Quaternion heading = node.Rotation();
    std::vector<Matrix4> moves{MoveTo(node, at, heading)};
    for (Vector3 goal : points) {
        if (keepHeight) goal.y = node.Position().y;
        const Vector3 way = WithY(goal - at, 0);
        if (Length(way) < 0.01f) continue;
        const Quaternion toward = LookRotation(way) * facing;
        while (Angle(heading, toward) > 0.5f)
            moves.push_back(MoveTo(node, at, heading = RotateTowards(heading, toward, StepDegrees)));
        for (float travelled = 0; travelled < Distance(at, goal); travelled += StepLength)
            moves.push_back(MoveTo(node, MoveTowards(at, goal, travelled), heading));
        at = goal;
    }
    return moves;
}

/// A rider follows its spline from the start to the end.
std::vector<Matrix4> RiderMoves(const Node& target, const SplinePath& spline) {
    constexpr int Samples = 64;
    std::vector<Matrix4> moves;
    for (int i = 0; i <= Samples; ++i) {
        const auto sample = spline.Evaluate(double(i) / Samples);
        moves.push_back(MoveTo(target, sample.position, sample.rotation));
    }
    return moves;
}

/// A slider goes out by its offset, in its parent's space, and back.
std::vector<Matrix4> SliderMoves(const Node& target, const Json& fields) {
    constexpr int Samples = 16;
    const Vector3 offset = FromJson<Vector3>(fields.value("_offset", Json{0, 1, 0}));
    const Vector3 way = target.Parent() ? target.Parent()->TransformVector(offset) : offset;
    std::vector<Matrix4> moves;
    for (int i = 0; i <= Samples; ++i)
        moves.push_back(MoveTo(target, target.Position() + way * (float(i) / Samples), target.Rotation()));
    return moves;
}

/// The things of a built level that walk between points, ride a path, slide or bounce where they stand.
std::vector<Journey> JourneysOf(const Node& level) {
    std::vector<Journey> journeys;
    for (Component* component : level.GetAllInChildren<Component>(Search::IncludeInactive)) {
        const std::string kind = TypeName(typeid(*component));
        ObjectList links;
        const Json fields = FieldsOf(*component, links);
        Node* carried = &component->GetNode();
        std::vector<Matrix4> moves;
        if (kind == "PropWaypointMover")
            moves = WalkerMoves(*carried, fields, links);
        else if (kind == "PropBounce")
            moves = {Matrix4(1)};
        else if (kind == "PropPathMover" || kind == "PropMover") {
            if (Node* target = links.At<Node>(fields.value("_target", Json()))) carried = target;
            if (kind == "PropMover")
                moves = SliderMoves(*carried, fields);
            else if (const auto* spline = links.At<SplinePath>(fields.value("_spline", Json())))
                moves = RiderMoves(*carried, *spline);
        }
        if (moves.empty()) continue;
        const Node* root = carried;
        while (root->Parent() && root->Parent().Get() != &level)
            root = root->Parent().Get();
        journeys.push_back({fmt::format("{}/{}", root->Name(), carried->Name()), PointsBelow(*carried), moves,
                            kind == "PropWaypointMover" || kind == "PropBounce"});
    }
    return journeys;
}

/// What is wrong with one moving thing, or nothing. One that goes on the ground keeps to it all along its way,
/// neither hovering, hanging clear of a slope nor sinking by more than a placed prop may; one that goes through the
/// air, or slides down to strike it, never dips into it by more than a sunk foot.
std::optional<std::string> FaultOnTheWay(const Ground& ground, const Curve& bend, const Journey& journey) {
    if (journey.points.empty()) return std::nullopt;
    for (const Matrix4& move : journey.moves) {
        std::vector<Vector3> points;
        for (const Vector3& point : journey.points)
            points.push_back(MultiplyPoint(move, point));
        const Extent extent = ExtentOf(points);
        const float height = extent.highest - extent.lowest;
        float nearest = Infinity, farthest = -Infinity, lowest = Infinity;
        for (const Vector3& point : extent.base) {
            const float gap = point.y - ground.At(point);
            nearest = std::min(nearest, gap);
            farthest = std::max(farthest, gap);
        }
        const Vector3 at = extent.base.front();
        const std::string where = fmt::format("at {:.0f},{:.0f}", at.x - bend.Evaluate(at.z), at.z);
        if (!journey.onTheGround) {
            for (const Vector3& point : points)
                lowest = std::min(lowest, point.y - ground.At(point));
            if (-lowest > SlopeAllowance) return fmt::format("dips {:.2f} into the ground {}", -lowest, where);
            continue;
        }
        if (nearest > std::max(Clearance, height * ClearanceShare))
            return fmt::format("hovers {:.2f} above the ground {}, {:.2f} high", nearest, where, height);
        if (farthest > std::max(SlopeAllowance, height * SlopeShare))
            return fmt::format("stands {:.2f} clear of the slope at an edge {}, {:.2f} high", farthest, where, height);
        if (-nearest > std::max(SlopeAllowance, height * SunkShare))
            return fmt::format("is sunk {:.2f} of its {:.2f} high {}", -nearest, height, where);
    }
    return std::nullopt;
}

/// Each placed copy and each moving thing that stands wrong, as "PROP at X,Z FAULT" and "NODE FAULT at X,Z" in course
/// coordinates.
std::vector<std::string> Faults(const Json& description, const Template& level) {
    const Ref<Node> built = Instantiate(level);
    const Ground ground(*built);
    const auto city = FromJson<CityDescription>(description);
    CityPlanner planner(city);
    // The copies that a scatter lifts, by prop and index.
    std::set<std::pair<std::string, size_t>> floating;
    for (const std::string& line : city.place) {
        std::map<std::string, size_t> before;
        for (const auto& [prop, copies] : planner.Props())
            before[prop] = copies.size();
        planner.Place(line);
        if (line.find("scatter=") == std::string::npos) continue;
        for (const auto& [prop, copies] : planner.Props())
            for (size_t i = before[prop]; i < copies.size(); ++i)
                floating.emplace(prop, i);
    }
    std::map<std::string, std::vector<Piece>> shapes;
    std::vector<Placed> placed;
    for (const auto& [prop, copies] : planner.Props()) {
        const std::vector<Piece>& shape = shapes[prop] = ShapeOf(city, prop);
        if (shape.empty()) continue;
        for (const PropPose& copy : copies) {
            const Matrix4 place = Trs(copy.position, copy.rotation, Vector3(copy.scale));
            placed.push_back({&shape, place, BoxOf(shape, place)});
        }
    }
    std::vector<std::string> faults;
    for (const auto& [prop, copies] : planner.Props()) {
        const std::vector<Piece>& shape = shapes[prop];
        if (shape.empty()) continue;
        const Base base = BaseOf(shape);
        for (size_t i = 0; i < copies.size(); ++i) {
            const PropPose& copy = copies[i];
            const bool lifted = copy.position.y - ground.At(copy.position) > 0.01f;
            std::optional<std::string> fault;
            if (lifted) {
                const Matrix4 place = Trs(copy.position, copy.rotation, Vector3(copy.scale));
                const Bounds own = BoxOf(shape, place);
                const bool floats = floating.contains({prop, i});
                std::vector<Triangles> beneath;
                for (const Placed& other : placed)
                    if (!floats && other.place != place && other.box.Min().y < own.Min().y + own.Size().y &&
                        other.box.Min().x < own.Max().x && other.box.Max().x > own.Min().x &&
                        other.box.Min().z < own.Max().z && other.box.Max().z > own.Min().z)
                        beneath.push_back(TrianglesOf(other));
                fault = FaultOnTop(ground, base, copy, floats, beneath);
            } else
                fault = Fault(ground, base, copy);
            if (fault)
                faults.push_back(fmt::format("{} at {:.0f},{:.0f} {}", prop,
                                             copy.position.x - city.ground.bend.Evaluate(copy.position.z),
                                             copy.position.z, *fault));
        }
    }
    for (const Journey& journey : JourneysOf(*built))
        if (const auto fault = FaultOnTheWay(ground, city.ground.bend, journey))
            faults.push_back(fmt::format("{} {}", journey.name, *fault));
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

/// Each line of the cases alone in the city, with the fault that its first copy shows, or none.
void ExpectFaults(Json city, std::span<const std::pair<std::vector<std::string>, std::string>> cases) {
    for (const auto& [lines, fault] : cases) {
        city["place"] = lines;
        const std::vector<std::string> found = Faults(city, Template::FromJson({{"city", city}}));
        const std::string shown = fmt::format("{}", fmt::join(lines, " + "));
        if (fault.empty())
            EXPECT_TRUE(found.empty()) << shown << ": " << found.front();
        else
            EXPECT_TRUE(found.size() == 1 && found.front().find(fault) != std::string::npos)
                << shown << ": " << (found.empty() ? "nothing" : fmt::format("{}", fmt::join(found, "; ")));
    }
}

TEST_F(CityFooting, TellsAPropOnAnotherThatHoversOverItOrSinksIntoIt) {
    // A table 3 high on a slope that falls 1 in 10, and a lamp 1 high; crates 2 high, and a plank across two.
    const Json city = ParseJson(R"({"metres": 1800, "reach": 100,
        "ground": {"profile": [[0, 0], [1000, -100]], "section": [[0, 0], [30, 0]], "layers": [{"name": "grass"}]},
        "nodes": {"table": {"model": ["box 0,1.5,0 4,3,4 #f00"]}, "lamp": {"model": ["box 0,.5,0 1,1,1 #ff0"]},
                  "crate": {"model": ["box 0,.8,0 2,2,2 #a60"]}, "plank": {"model": ["box 0,.2,0 6,.4,1 #a60"]}}})");
    const std::pair<std::vector<std::string>, std::string> cases[]{
        {{"table 0,300", "lamp 0,300,3"}, ""},
        {{"table 0,300", "lamp 1.4,300,3"}, ""},
        {{"table 0,300", "lamp 0,300,3.3"}, "hovers 0.30 above what lies beneath"},
        {{"table 0,300", "lamp 0,300,2.2"}, "is sunk 0.80 into what lies beneath"},
        {{"table 0,300", "lamp 0,300,9"}, ""},
        {{"crate 0,300", "crate 0,300,1.8"}, ""},
        {{"crate 0,300", "crate 0,300,2.2"}, "hovers"},
        {{"crate -2,300", "crate 2,300", "plank 0,300,1.8"}, ""},
        {{"lamp 0,300,.3"}, "hovers 0.25 above the ground"},
        {{"lamp 0,300,.1"}, ""},
        {{"lamp scatter=1 x=0,0 z=300,300 lift=.3"}, ""}};
    ExpectFaults(city, cases);
}

TEST_F(CityFooting, TellsAMovingThingThatLeavesItsGroundOrRunsIntoIt) {
    // A level plain, and the same with banks that rise 12 within 30 of the centre line.
    Json city = ParseJson(R"({"metres": 1800, "reach": 100,
        "ground": {"profile": [[0, 0], [1000, 0]], "section": [[0, 0], [30, 0]], "layers": [{"name": "grass"}]},
        "nodes": {
          "cart": {"children": [{"name": "A", "position": [-13, 0, 0]}, {"name": "B", "position": [13, 0, 0]},
                                {"name": "Cart", "PropWaypointMover": {"_points": ["A", "B"]}, "model": ["box 0,1,0 2,2,8 #f00"]}]},
          "high_cart": {"children": [{"name": "A", "position": [-13, 0, 0]}, {"name": "B", "position": [13, 0, 0]},
                                     {"name": "Cart", "PropWaypointMover": {"_points": ["A", "B"]}, "model": ["box 0,1.5,0 2,2,8 #f00"]}]},
          "ball": {"children": [{"name": "Ball", "position": [0, 2, 0], "PropBounce": {}, "model": ["box 0,0,0 4 #f00"]}]},
          "high_ball": {"children": [{"name": "Ball", "position": [0, 3, 0], "PropBounce": {}, "model": ["box 0,0,0 4 #f00"]}]},
          "mine": {"SplinePath": {"points": [[-20, 10, 0], [20, 10, 0]]},
                   "children": [{"name": "Mine", "PropPathMover": {"_spline": ".."}, "model": ["ball 0,0,0 2 #f00"]}]},
          "press": {"children": [{"name": "Block", "position": [0, 20, 0], "PropMover": {"_offset": [0, -18, 0]}, "model": ["box 0,0,0 4 #f00"]}]},
          "deep_press": {"children": [{"name": "Block", "position": [0, 20, 0], "PropMover": {"_offset": [0, -19, 0]}, "model": ["box 0,0,0 4 #f00"]}]},
          "low_mine": {"SplinePath": {"points": [[-20, 10, 0], [0, 1, 0], [20, 10, 0]]},
                       "children": [{"name": "Mine", "PropPathMover": {"_spline": ".."}, "model": ["ball 0,0,0 2 #f00"]}]}}})");
    const std::pair<std::vector<std::string>, std::string> cases[]{
        {{"cart 0,300"}, ""},
        {{"cart 0,300 yaw=90"}, ""},
        {{"high_cart 0,300"}, "hovers 0.50 above the ground"},
        {{"ball 0,300"}, ""},
        {{"high_ball 0,300"}, "hovers 1.00"},
        {{"mine 0,300"}, ""},
        {{"low_mine 0,300"}, "dips"},
        {{"press 0,300"}, ""},
        {{"deep_press 0,300"}, "dips 1.00"}};
    ExpectFaults(city, cases);
    city["ground"]["section"] = ParseJson("[[0, 0], [30, 12]]");
    const std::pair<std::vector<std::string>, std::string> banked[]{{{"cart 0,300"}, "is sunk"},
                                                                    {{"mine 0,300 yaw=90"}, ""}};
    ExpectFaults(city, banked);
}

TEST_F(CityFooting, EachPlacedModelStandsOnItsGround) {
    for (const std::string& path : Content::List("cities"))
        for (const std::string& fault : Faults(Content::Document(path)->at("city"), Template(path)))
            ADD_FAILURE() << path << ": " << fault;
}

} // namespace
} // namespace Vostrelin
