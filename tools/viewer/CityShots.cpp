/*
 * Photographs a city for inspection, either as one view from a requested place or as a sheet of
 * tiles that follows the course from the start to near the finish. The level is loaded and run for
 * a while first, then a small crew of camera, sun, pig and caption is added to the same scene.
 * Every picture goes through one routine that moves the camera, renders and prints the cost, so
 * the order of shots is also the order of the printed lines. Props placed for one shot must be
 * gone before the next.
 */
#include "tools/viewer/CityShots.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Rendering.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "game/hazards/RaceStartGrid.h"
#include "game/levels/city/CityPlanner.h"
#include "tools/viewer/Studio.h"

#include <chrono>

namespace Tools {

using namespace Engine;
using Vostrelin::CityDescription;
using Vostrelin::CityPlanner;
using Vostrelin::RaceStartGrid;

namespace {

// A portrait tile of 9 to 16, used when the request names no size.
constexpr Vector2Int TileSize{324, 576};
constexpr int Columns = 6;
constexpr int CourseShots = 9;
constexpr int NotableTriangles = 300;
/// The flight shots take turns through these heights above the ground.
constexpr std::array FlightHeights{22.0f, 45.0f, 8.0f, 30.0f, 90.0f};
// Added to the pig's position: 3 above it and 10 back along the course.
constexpr Vector3 BehindPig{0, 3, -10};
/// A race of the usual size and a full one, on the start line of a city that hosts them.
constexpr std::array StartLineRacers{4, 10};

// The photographer finds the camera, sun and pig by these names, and the caption as the crew's
// text, so a renamed node or a second text would upset the lookups.
constexpr std::string_view Crew = R"({"children": [
    {"name": "Camera", "tag": "MainCamera", "Camera": {}},
    {"name": "Sun", "Light": {}},
    {"name": "Pig", "model": "pig", "set": {"wings": {"children": [{"model": "wings/feather"}]}}},
    {"name": "Slingshot", "model": "slingshots/oak"},
    {"Canvas": {"referenceSize": [0, 0]}, "children": [
        {"UiRect": {"anchor": "bottom", "pos": [0, 18], "size": [600, 28]}, "Text": {"size": 17}}]}]})";

/// A camera, the city's sun and a pig for scale.
class Photographer {
public:
    explicit Photographer(const CityDescription::Sun& sun)
        : _crew(Instantiate(Template::FromJson(ParseJson(Crew, "crew"), "crew"))) {
        Light& light = _crew->Find("Sun")->Require<Light>();
        light.GetNode().SetEulerAngles(sun.rotation);
        light.color = sun.color;
        light.intensity = sun.intensity;
    }

    void PutPig(Vector3 position, Quaternion rotation) {
        _crew->Find("Pig")->SetPositionAndRotation(position, rotation);
    }

    // Renders twice: the first pass yields the triangle count that the caption quotes, and the
    // second is the picture with that caption in it.
    Bitmap Shoot(const std::string& caption, Vector3 from, Quaternion rotation, float fieldOfView = 60) {
        _crew->Find("Camera")->SetPositionAndRotation(from, rotation);
        _crew->Find("Camera")->Require<Camera>().fieldOfView = fieldOfView;
        Rendering::Capture();
        const std::string text = fmt::format("{}: {} triangles", caption, Rendering::Stats().triangles);
        fmt::print("{}, {} draw calls\n", text, Rendering::Stats().drawCalls);
        _crew->GetInChildren<Text>()->SetText(text);
        return Rendering::Capture();
    }

private:
    Ref<Node> _crew;
};

/// What each prop, and the ground, adds to the current picture.
void PrintCosts(Node& level) {
    // Taken from the latest capture, so this has to follow a shot directly, with the camera still
    // in place. Each part is then hidden alone and the scene rendered again: if 50000 triangles
    // fall to 49600, the part costs 400 and is printed, while one costing 200 is passed over.
    const auto whole = Rendering::Stats().triangles;
    std::vector<Ref<Node>> parts{level.Find("Ground")};
    for (Vostrelin::Scenery* scenery : level.GetAllInChildren<Vostrelin::Scenery>())
        parts.emplace_back(scenery->GetNode());
    for (const Ref<Node>& part : parts) {
        Renderer& renderer = part->Require<Renderer>();
        renderer.SetEnabled(false);
        Rendering::Capture();
        const auto cost = whole - Rendering::Stats().triangles;
        if (cost >= NotableTriangles) fmt::print("{:>8} {}\n", cost, part->Name());
        renderer.SetEnabled(true);
    }
}

Ref<Node> Load(const std::string& path) {
    const auto started = std::chrono::steady_clock::now();
    int nodes = 0;
    const Ref<Node> level = Instantiate(Template(path));
    level->Walk([&](Node&) { ++nodes; });
    // The first frame is run inside the timed span, so the printed time includes it as well as the
    // instantiation.
    Runtime::Current().RunFrame();
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - started;
    fmt::print("{} nodes, loaded in {:.2f} s\n", nodes, taken.count());
    return level;
}

/// A racer's slingshot with its pig, as the race's preview camera frames the row of them.
constexpr std::string_view Racer = R"({"children": [
    {"model": "slingshots/oak"},
    {"model": "pig", "position": [0, 3.1, -0.6], "set": {"wings": {"children": [{"model": "wings/feather"}]}}}]})";

/// The race's start line, laid out as a race lays it: a stand and a slingshot for every seat.
std::optional<Bitmap> ShootStartLine(Photographer& photographer, Node& level, Vector2Int size, int racers) {
    // Inactive nodes are searched too, so a grid that is switched off is still found. A city
    // without a grid, or without its frame, gives no picture and the caller leaves the tile out.
    const auto* grid = level.GetInChildren<RaceStartGrid>(Search::IncludeInactive);
    const Ref<Node> frame = grid ? RaceStartGrid::FindFrame(level, grid->Frame()) : nullptr;
    if (!frame) return std::nullopt;
    const RaceStartGrid::Settings& settings = grid->Values();
    const Bounds base = frame->Require<MeshRenderer>().WorldBounds();
    const Template racer = Template::FromJson(ParseJson(Racer, "racer"), "racer");
    std::vector<Bounds> boxes;
    std::vector<Ref<Node>> props;
    for (int seat = 0; seat < racers; ++seat) {
        // One offset serves the seat's box, its stand and its slingshot, which keeps the three
        // aligned; the boxes are what the camera is fitted to.
        const Vector3 offset = RaceStartGrid::SlotOffset(seat, racers, settings.Spacing);
        boxes.push_back(RaceStartGrid::SlotBox(base, offset));
        props.push_back(Clone(*frame, frame->Parent()));
        props.back()->SetPosition(frame->Position() + offset);
        props.push_back(Instantiate(racer, offset, NoRotation));
    }
    // The copies stand in for the original, which would otherwise show up as an extra stand. It is
    // hidden only after its bounds were read and its copies made.
    frame->SetActive(false);
    // The casts matter: as integers 324 / 576 would be 0, where the camera needs 0.5625.
    const auto pose =
        RaceStartGrid::FitCamera(boxes, settings, static_cast<float>(size.x) / static_cast<float>(size.y));
    Bitmap picture =
        photographer.Shoot(fmt::format("start line of {}", racers), pose.position, pose.rotation, settings.CameraFov);
    frame->SetActive(true);
    // Removed at once, so that the row of 4 does not stand in the picture of 10 or in the course
    // shots.
    for (const Ref<Node>& prop : props)
        prop->DestroyImmediate();
    return picture;
}

} // namespace

Bitmap DrawCity(const ViewRequest& request) {
    const Ref<Node> level = Load(request.path);
    Runtime::Current().RunFor(request.seconds);
    const auto city = FromJson<CityDescription>(Content::Document(request.path)->at("city"));
    const CityPlanner planner(city);
    Photographer photographer(city.sun);
    photographer.PutPig({0, 0, -5}, Euler(0, 205, 0));
    if (request.from) {
        // The planner takes the distance along the course second and the height third, so y and z
        // change places: a request for (2, 5, 300) is passed as (2, 300, 5).
        const Vector3 from = planner.ToWorld({request.from->x, request.from->z, request.from->y});
        Bitmap picture = photographer.Shoot("view", from, Euler(request.angles.value_or(Vector3(12, 0, 0))));
        // Called while the view's camera is still set, so the costs are those of what this picture
        // shows.
        PrintCosts(*level);
        return picture;
    }

    const Vector2Int size = request.size.value_or(TileSize);
    // Set before the first tile, so that all of them share one size and match the aspect given to
    // the start line's camera.
    Screen::SetSize(size.x, size.y);
    std::vector tiles{photographer.Shoot("looking ahead", {-1, 2.6f, -12.5f}, Euler(9, 9, 0)),
                      photographer.Shoot("lobby", {4.1f, 1.8f, 8.2f}, Euler(5.5f, 207, 0))};
    photographer.PutPig({0, 0, -5}, NoRotation);
    tiles.push_back(photographer.Shoot("launch", {0, 8, -22}, Euler(12, 0, 0)));
    for (const int racers : StartLineRacers)
        if (auto startLine = ShootStartLine(photographer, *level, size, racers)) tiles.push_back(std::move(*startLine));
    for (int i = 0; i < CourseShots; ++i) {
        // Dividing by one less than the count puts a shot on both ends: with a finish at 1000, the
        // first is at 100, the last at 850 and the others 93.75 apart.
        const float z = Lerp(100, city.FinishZ() - 150, static_cast<float>(i) / (CourseShots - 1));
        // With five heights for nine shots, the sixth starts again at 22.
        const Vector3 pig = planner.ToWorld({0, z, FlightHeights[i % FlightHeights.size()]});
        photographer.PutPig(pig, Euler(5, 0, 0));
        tiles.push_back(photographer.Shoot(fmt::format("z {:.0f}", z), pig + BehindPig, Euler(13, 0, 0)));
    }
    return Sheet(tiles, Columns);
}

} // namespace Tools
