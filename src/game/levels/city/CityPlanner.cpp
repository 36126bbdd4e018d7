/*
 * Turns lines of text into positioned copies of props along a city's course. Place reads a line's
 * rules, gets its points from Scatter or Arrange, varies each point at random, and keeps those
 * that the ground and the space allow. Points are in course coordinates: x from the centre line, y
 * along the course and z the height above the ground, which ToWorld converts. The footprints are
 * shared by all lines, so the order of lines matters: a scatter avoids what was placed before it.
 */
#include "game/levels/city/CityPlanner.h"

#include "engine/content/RecipeLine.h"
#include "engine/core/Noise.h"
#include "engine/core/RandomGenerator.h"
#include "engine/render/Mesh.h"
#include "engine/render/model/Models.h"

namespace Vostrelin {
namespace {

constexpr float BandLength = 40;
/// Scattered props may lean into each other by the rest of their radius.
constexpr float FootprintShare = 0.7f;
/// A scatter's density counts its tries on this much of the course.
constexpr float DensityLength = 100;
/// Without a range of its own, a scatter reaches this far before the start and past the finish.
constexpr Vector2 ScatterMargins{380, 700};
constexpr float MaxCopies = 100'000;
constexpr float SteepestScatter = 38; ///< degrees

void Expect(bool condition, std::string_view problem) {
    if (!condition) throw std::invalid_argument(std::string(problem));
}

/// Each line has its own stream, so that editing one leaves the others' props where they were.
RandomGenerator StreamOf(std::string_view text, int seed) {
    // Seed and text both feed the hash. Reading the letters as unsigned gives the same stream on
    // platforms where char is signed and where it is not.
    auto hash = static_cast<std::uint64_t>(seed);
    for (const unsigned char letter : text)
        hash = hash * 1099511628211u + letter;
    return RandomGenerator(hash);
}

/// `key=a,b`, or `key=a` for both ends.
Vector2 RangeOption(RecipeLine& line, std::string_view key, Vector2 fallback) {
    const auto numbers = line.NumbersOption(key);
    if (!numbers) return fallback;
    Expect(numbers->size() == 1 || numbers->size() == 2, fmt::format("{} takes one or two numbers", key));
    return {numbers->front(), numbers->back()};
}

Vector3 CoursePoint(const RecipeLine::Numbers& numbers) {
    Expect(numbers.size() == 2 || numbers.size() == 3, "expected x,z or x,z,height");
    return {numbers[0], numbers[1], numbers.size() == 3 ? numbers[2] : 0};
}

/// "COUNT:NUMBERS"
std::pair<int, RecipeLine::Numbers> Counted(std::string_view option, size_t copiesSoFar) {
    const auto pieces = SplitRecipe(option, ':');
    Expect(pieces.size() == 2, "expected a count, a colon and numbers");
    const float count = RecipeLine::ParseNumbers(pieces[0]).front();
    // Limits the product and not just the count: with 200 points so far, a count of up to 500
    // passes.
    Expect(count >= 1 && count * static_cast<float>(copiesSoFar) <= MaxCopies, "the count is out of range");
    return {RoundToInt(count), RecipeLine::ParseNumbers(pieces[1])};
}

// Repeats the whole set for each index, so 4 points and a count of 3 give 12. A second vector is
// needed because the originals are read until the end.
void Multiply(std::vector<Vector3>& points, int count, const std::function<Vector3(float index)>& offset) {
    std::vector<Vector3> copies;
    for (int i = 0; i < count; ++i)
        for (const Vector3& point : points)
            copies.push_back(point + offset(static_cast<float>(i)));
    points = std::move(copies);
}

/// A point and its repeats. An `arc` bows the first row.
std::vector<Vector3> Arrange(RecipeLine& line) {
    std::vector<Vector3> points{CoursePoint(line.Group("a place, or scatter="))};
    if (const auto ring = line.Option("ring")) {
        const auto [count, radius] = Counted(*ring, points.size());
        Multiply(points, count, [&](float i) {
            // The first copy lies straight ahead: four copies at radius 10 stand at (0, 10), (10,
            // 0), (0, -10) and (-10, 0).
            const float angle = 2 * Pi * i / static_cast<float>(count);
            return Vector3(std::sin(angle), std::cos(angle), 0) * radius.front();
        });
    }
    // Each further row repeats all that came before it, ring included, so a row of 3 and then one
    // of 4 make a grid of 12.
    while (const auto row = line.Option("row")) {
        const auto [count, step] = Counted(*row, points.size());
        const Vector2 arc = RangeOption(line, "arc", Vector2(0));
        Multiply(points, count, [&](float i) {
            // Zero at both ends and 1 in the middle: five copies are shifted by 0, 0.71, 1, 0.71
            // and 0 of the arc.
            const float bow = std::sin(Pi * InverseLerp(0, static_cast<float>(count - 1), i));
            return CoursePoint(step) * i + Vector3(arc.x, 0, arc.y) * bow;
        });
    }
    // The count is fixed before the loop, since the copies are appended to the list being read.
    if (line.Flag("mirror"))
        for (size_t i = 0, count = points.size(); i < count; ++i)
            points.push_back(WithX(points[i], -points[i].x));
    return points;
}

} // namespace

/// The options of a line that hold for each of its copies.
struct CityPlanner::Rules {
    // `props` and `radii` run in parallel: one index picks a prop and its unscaled radius.
    std::vector<std::string> props;
    std::vector<float> radii;
    std::vector<int> layers; ///< any, when empty
    std::optional<float> density;
    Vector2 yaw, scale, lift;
    std::optional<float> room;
    float jitter = 0;
    bool tilt = false;
};

CityPlanner::CityPlanner(const CityDescription& city) : _city(city), _terrain(city.ground.Pristine()) {}

// The bend is added first, because the ground's height has to be read at the final x.
Vector3 CityPlanner::ToWorld(Vector3 course) const {
    const float x = _city.ground.bend.Evaluate(course.y) + course.x;
    return {x, _terrain->HeightAt(x, course.y) + course.z, course.y};
}

void CityPlanner::Place(const std::string& text) {
    RecipeLine line(text);
    // One stream serves the line's scatter and then its copies, so changing the order or number of
    // draws moves the line's props.
    RandomGenerator random = StreamOf(text, _city.seed);
    const Rules rules = ReadRules(line);
    // Affects only the position along the course: 300 with `metres` becomes 100 units, while x and
    // height stay in units.
    const float unit = line.Flag("metres") ? 1 / CityDescription::MetresPerUnit : 1;
    const std::vector<Vector3> points = rules.density ? Scatter(line, *rules.density, random) : Arrange(line);
    line.Finish();

    for (Vector3 point : points) {
        point.y *= unit;
        point += Vector3(random.InsideUnitCircle() * rules.jitter, random.Range(rules.lift.x, rules.lift.y));
        // All draws for a copy are made before it can be rejected, so a rejection does not change
        // the copies after it.
        const size_t choice = random.Index(rules.props.size());
        const Quaternion turn = Euler(0, random.Range(rules.yaw.x, rules.yaw.y), 0);
        const float scale = random.Range(rules.scale.x, rules.scale.y);
        const Vector3 position = ToWorld(point);
        // A given `room` replaces the radius as it stands and is not scaled with the copy.
        const Footprint footprint{{position.x, position.z}, rules.room.value_or(rules.radii[choice] * scale)};
        // The lift is taken off again so that the rules judge the ground below. Only scattered
        // copies give way to others; arranged ones stand even where they overlap.
        if (!Allows(rules, position - Axis::Up * point.z) || (rules.density && !IsFree(footprint))) continue;
        // Scattered props that are not solid reserve no space, so later scatters may cover them.
        if (!rules.density || _city.solid.contains(rules.props[choice])) Occupy(footprint);
        // The turn is applied first, about the prop's own upright axis, and the ground's tilt
        // after it.
        _props[rules.props[choice]].push_back({position, rules.tilt ? AlongGround(point) * turn : turn, scale});
    }
}

CityPlanner::Rules CityPlanner::ReadRules(RecipeLine& line) const {
    Rules rules;
    const std::string props = line.Word("a prop");
    for (const std::string_view prop : SplitRecipe(props, '|'))
        rules.radii.push_back(RadiusOf(rules.props.emplace_back(prop)));
    Expect(!rules.props.empty(), "expected a prop");

    const std::string layers = line.Option("on").value_or("");
    for (const std::string_view name : SplitRecipe(layers, '|')) {
        const auto layer = std::ranges::find(_city.ground.layers, name, &GroundLayer::name);
        Expect(layer != _city.ground.layers.end(), fmt::format("there is no layer '{}'", name));
        rules.layers.push_back(static_cast<int>(layer - _city.ground.layers.begin()));
    }
    // Read before yaw and scale, whose defaults depend on it: scattered props get any turn and a
    // scale of 0.8 to 1.25, arranged ones no turn and their own size.
    if (const auto density = line.NumbersOption("scatter")) rules.density = density->front();
    if (const auto room = line.NumbersOption("room")) rules.room = room->front();
    Expect(rules.room.value_or(0) >= 0, "the room must not be negative");
    rules.yaw = RangeOption(line, "yaw", {0, rules.density ? 360 : 0});
    rules.scale = RangeOption(line, "scale", rules.density ? Vector2(0.8f, 1.25f) : Vector2(1));
    Expect(rules.scale.x > 0 && rules.scale.y > 0, "the scale must be above zero");
    rules.lift = RangeOption(line, "lift", Vector2(0));
    rules.jitter = line.NumberOption("jitter", 0);
    rules.tilt = line.Flag("tilt");
    return rules;
}

std::vector<Vector3> CityPlanner::Scatter(RecipeLine& line, float density, RandomGenerator& random) const {
    const Vector2 across = RangeOption(line, "x", {-_city.reach, _city.reach});
    const Vector2 along = RangeOption(line, "z", {-ScatterMargins.x, _city.FinishZ() + ScatterMargins.y});
    const float clumpSize = line.NumberOption("clumps", 0);
    const bool mirror = line.Flag("mirror");
    // A density of 20 over a stretch of 1000 makes 200 tries. A range given back to front comes
    // out negative and is refused below.
    const float tries = density * (along.y - along.x) / DensityLength;
    Expect(tries >= 0 && tries <= MaxCopies, "the scatter is out of range");

    std::vector<Vector3> points;
    for (int i = 0; i < RoundToInt(tries); ++i) {
        // Mirroring sends every second try to the other side and does not double the number: with
        // x from 20 to 60, odd tries land between -60 and -20.
        const float side = mirror && i % 2 == 1 ? -1 : 1;
        // One try in each equal stretch leaves no long gaps.
        const float z = Lerp(along.x, along.y, (static_cast<float>(i) + random.Value()) / tries);
        const float x = side * random.Range(across.x, across.y);
        // The noise takes no seed, so lines with equal `clumps` values gather around the same
        // coordinates.
        if (clumpSize <= 0 || PerlinNoise(x / clumpSize, z / clumpSize) > 0.5f) points.emplace_back(x, z, 0);
    }
    return points;
}

bool CityPlanner::Allows(const Rules& rules, Vector3 groundPoint) const {
    // Only a scatter drops points off the terrain, before any weights or normals are read there.
    if (rules.density && !_terrain->Area().Contains({groundPoint.x, groundPoint.z})) return false;
    // Without named layers, an arranged copy may stand anywhere, while a scattered one needs dry
    // ground that is not too steep. Naming layers replaces both checks.
    if (rules.layers.empty())
        return !rules.density || (!_city.ground.IsWet(groundPoint) &&
                                  Angle(_terrain->NormalAt(groundPoint.x, groundPoint.z), Axis::Up) < SteepestScatter);
    // Only the strongest layer counts: weights of 0.4, 0.35 and 0.25 make the spot the first
    // layer's, and a line that names just the second is refused.
    const std::span<const float> weights = _terrain->WeightsAt(groundPoint.x, groundPoint.z);
    return std::ranges::count(rules.layers, std::ranges::max_element(weights) - weights.begin()) > 0;
}

Quaternion CityPlanner::AlongGround(Vector3 course) const {
    constexpr Vector3 Ahead{0, 5, 0}, Aside{5, 0, 0};
    // Samples the ground 5 units to each side, so the direction follows both the slope and the
    // bend. Ahead crossed with aside points up, and the order of the two must stay so.
    const Vector3 forward = ToWorld(course + Ahead) - ToWorld(course - Ahead);
    return LookRotation(forward, Cross(forward, ToWorld(course + Aside) - ToWorld(course - Aside)));
}

float CityPlanner::RadiusOf(const std::string& prop) const {
    for (const auto* models : {&_city.solid, &_city.soft}) {
        const std::string* model = models->Find(prop);
        if (!model) continue;
        // Extents are half sizes: 4 by 2 gives a radius of 4 × 0.7 = 2.8.
        const Vector3 extents = Models::Load(*model)->bounds.extents;
        return std::max(extents.x, extents.z) * FootprintShare;
    }
    Expect(_city.nodes.contains(prop) || Content::Exists(prop), fmt::format("there is no prop '{}'", prop));
    // Nodes and templates have no radius, so unless `room` is given they reserve no space, though
    // a scattered one still keeps out of others' footprints.
    return 0;
}

bool CityPlanner::IsFree(const Footprint& footprint) const {
    // A centre at 90 with radius 15 spans 75 to 105, which is bands 1 and 2. Circles that overlap
    // share at least one band, so no others need checking.
    const auto last = _footprints.upper_bound(FloorToInt((footprint.centre.y + footprint.radius) / BandLength));
    auto band = _footprints.lower_bound(FloorToInt((footprint.centre.y - footprint.radius) / BandLength));
    for (; band != last; ++band)
        for (const Footprint& other : band->second)
            if (Distance(other.centre, footprint.centre) < other.radius + footprint.radius) return false;
    return true;
}

void CityPlanner::Occupy(const Footprint& footprint) {
    if (footprint.radius <= 0) return;
    const int last = FloorToInt((footprint.centre.y + footprint.radius) / BandLength);
    // Entered in each band that it touches, because IsFree looks only at the bands of the new
    // footprint.
    for (int band = FloorToInt((footprint.centre.y - footprint.radius) / BandLength); band <= last; ++band)
        _footprints[band].push_back(footprint);
}

} // namespace Vostrelin
