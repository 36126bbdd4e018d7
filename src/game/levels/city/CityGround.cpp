/*
 * Generates a city's terrain as a grid of heights and layer weights. Generate sizes the grid from
 * Area, raises the base shape, adds the hills, paints the layers and finally floods low ground,
 * and each step works on the heights left by the one before. Painting has to precede flooding,
 * because it reads the depth of the bed. Pristine keeps the result in the content cache under the
 * ground's own JSON text, so grounds that differ in any described field get separate terrains.
 */
#include "game/levels/city/CityGround.h"

#include "engine/core/Noise.h"
#include "engine/core/RandomGenerator.h"

namespace Vostrelin {

REGISTER_TYPE(TerrainSource, CityGround);

namespace {

constexpr Vector2 CourseCell{10, 12};
constexpr Vector2 OutskirtsCell{40, 48};
constexpr float HalfWidth = 480;
constexpr float BehindStart = 384;
/// The land reaches this far from the centre line, the start and the finish, so that fog always hides its edge.
constexpr float Horizon = 1400;

/// The start is level as far as this, to hold a race's row of slingshots, and blends into the land over `ApronBlend`.
constexpr Vector2 ApronHalfSize{70, 24};
constexpr float ApronBlend = 60;

// Over how much of each rule's quantity a layer fades in. A fade wider than a cell gives smooth borders.
constexpr float DistanceFade = 26;
// Serves both the `height` and the `shore` rule, and sets how far below the ground the level lies
// where there is no water.
constexpr float HeightFade = 12;
constexpr float SlopeFade = 24;
constexpr float NoiseFade = 0.3f;
constexpr float HeadlandWidth = 6;
// Flooded ground lies at the water's level and not below it, so IsWet needs a margin to recognise
// it.
constexpr float WetTolerance = 0.2f;

/// What the layers' rules ask about a vertex.
struct Spot {
    Vector2 place;  ///< x and z
    Vector2 course; ///< x from the centre line, and z
    float height, shore, slope;
};

/// 0.5 on the border, where `inside` is zero.
float Fade(float inside, float fade) {
    // With a fade of 26, a point 13 inside the border is fully covered, and one 13 outside it not
    // at all.
    return Clamp01(0.5f + inside / fade);
}

// Measures to the nearer end of the range; a missing range never limits. A range narrower than the
// fade stays partial even in its middle: 10 wide with a fade of 26 reaches 0.5 + 5 / 26, about
// 0.69.
float Within(const std::optional<Vector2>& range, float value, float fade) {
    return range ? Fade(std::min(value - range->x, range->y - value), fade) : 1;
}

// Each seed reads another part of the same noise. The remainder keeps the shift below about 7300,
// where a float still resolves the fractions that the noise depends on.
float Noise(Vector2 place, int seed) {
    const auto shift = static_cast<float>(seed % 997);
    return PerlinNoise(place.x + shift * 7.31f, place.y + shift * 3.77f);
}

// A share of 0.5 puts the border at noise 0.5: a value of 0.35 is then fully covered and one of
// 0.65 bare.
float InPatches(const GroundLayer::Pattern& patches, Vector2 place, int seed) {
    // The noise seldom leaves this range.
    return Fade(Lerp(0.25f, 0.75f, patches.share) - Noise(place / patches.size, seed), NoiseFade);
}

float InPlots(const GroundLayer::Pattern& plots, Vector2 place, int seed) {
    const Vector2 plot = glm::floor(place / plots.size);
    // Seeded by the plot's indices, so each vertex in a plot gets the same answer and the whole
    // plot is either taken or left.
    RandomGenerator lot((seed * 4099LL + RoundToInt(plot.x)) * 8191 + RoundToInt(plot.y));
    if (!lot.Chance(plots.share)) return 0;
    // Distance to the nearest pair of edges. Coverage is about 0.27 at the plot's edge, a half 6
    // units in and full from 19 units in.
    const Vector2 inside = plots.size / 2.0f - glm::abs(place - (plot + 0.5f) * plots.size);
    return Fade(std::min(inside.x, inside.y) - HeadlandWidth, DistanceFade);
}

/// Follows the ground's grid and not the bend, which keeps the squares' edges straight.
bool InChecks(Vector2 size, Vector2 place) {
    // The half cell puts the squares' edges midway between vertices when their size is a multiple
    // of the cell. With squares 20 wide, the vertices at x = 0 and 10 share one, and 20 starts the
    // next.
    const Vector2Int square = glm::floor((place + CourseCell / 2.0f) / size);
    return (square.x + square.y) % 2 == 0;
}

float Coverage(const GroundLayer& layer, const Spot& spot, int seed) {
    if (layer.checks && !InChecks(*layer.checks, spot.place)) return 0;
    // A range that starts on the centre line has no border there.
    const auto aside = layer.aside && layer.aside->x <= 0 ? Vector2(-Infinity, layer.aside->y) : layer.aside;
    // The smallest value decides, so a layer is only as strong as its least satisfied rule.
    float coverage =
        std::min({Within(aside, std::abs(spot.course.x), DistanceFade), Within(layer.z, spot.course.y, DistanceFade),
                  Within(layer.height, spot.height, HeightFade), Within(layer.shore, spot.shore, HeightFade),
                  Within(layer.slope, spot.slope, SlopeFade)});
    // Patches and plots are placed in course coordinates and so follow the bend. They are worked
    // out only where the cheaper rules leave something to cover.
    if (coverage > 0 && layer.patches) coverage = std::min(coverage, InPatches(*layer.patches, spot.course, seed));
    if (coverage > 0 && layer.plots) coverage = std::min(coverage, InPlots(*layer.plots, spot.course, seed));
    return coverage;
}

float SlopeAt(const TerrainData& terrain, int column, int row) {
    // Clamped, so that vertices on the grid's border read no height outside it.
    const int left = std::max(column - 1, 0), right = std::min(column + 1, terrain.Columns() - 1);
    const int back = std::max(row - 1, 0), ahead = std::min(row + 1, terrain.Rows() - 1);
    const Vector2 rise{terrain.Height(right, row) - terrain.Height(left, row),
                       terrain.Height(column, ahead) - terrain.Height(column, back)};
    // The neighbours on either side are two cells apart: a rise of 20 over two cells of 10 is a
    // gradient of 1, or 45 degrees.
    return std::atan(Length(rise / (terrain.CellSize() * 2.0f))) * RadToDeg;
}

} // namespace

void GroundLayer::Pattern::Describe(Fields& f) {
    f("size", size);
    f("share", share);
    f.Require(size.x > 0 && size.y > 0, "the size must be above zero");
}

void GroundLayer::Describe(Fields& f) {
    f("name", name);
    f("color", color);
    f("friction", friction);
    f("steering", steering);
    f("aside", aside);
    f("z", z);
    f("height", height);
    f("shore", shore);
    f("slope", slope);
    f("patches", patches);
    f("plots", plots);
    f("checks", checks);
    f.Require(!checks || (checks->x > 0 && checks->y > 0), "the checks' size must be above zero");
}

void CityGround::Hill::Describe(Fields& f) {
    f("at", at);
    f("radius", radius);
    f("height", height);
    f.Require(radius.x > 0 && radius.y > 0, "the radius must be above zero");
}

void CityGround::Describe(Fields& f) {
    f("region", region);
    f("seed", seed);
    f("length", length);
    f("profile", profile);
    f("bend", bend);
    f("section", section);
    f("crossfall", crossfall);
    f("width", width);
    f("roughness", roughness);
    f("bumpSize", bumpSize);
    f("hills", hills);
    f("water", water);
    f("layers", layers);
    f.Require(!layers.empty(), "the ground needs a layer");
    f.Require(bumpSize > 0, "the bump size must be above zero");
    f.Require(std::ranges::all_of(width.Keys(), [](const Keyframe& key) { return key.value > 0; }),
              "the width must be above zero");
}

// The cached terrain is shared and const; Build hands out a copy, which can be changed without
// touching it.
std::shared_ptr<const TerrainData> CityGround::Pristine() const {
    return std::static_pointer_cast<const TerrainData>(Content::Cached(
        Type::Of<CityGround>(), ToJsonText(*this), [this] { return std::make_shared<TerrainData>(Generate()); }));
}

bool CityGround::IsWet(Vector3 groundPoint) const {
    return water && groundPoint.y < water->Evaluate(groundPoint.z) + WetTolerance;
}

Rect CityGround::Area() const {
    // The outskirts start a cell inside the course's edge, which leaves no gap between the two.
    const Vector2 inner = Vector2(HalfWidth, BehindStart) - OutskirtsCell;
    const float end = length + Horizon;
    // With a length of 1000, the course spans x from -480 to 480 and z from -384 to 2400. The side
    // regions begin at 440 from the middle and the rear one ends at z = -336. The course itself
    // runs on to the horizon ahead, which is why no region lies in front.
    switch (region) {
    case Region::Course: break;
    case Region::LeftOutskirts: return Rect::FromMinMax({-Horizon, -Horizon}, {-inner.x, end});
    case Region::RightOutskirts: return Rect::FromMinMax({inner.x, -Horizon}, {Horizon, end});
    case Region::RearOutskirts: return Rect::FromMinMax({-inner.x, -Horizon}, {inner.x, -inner.y});
    }
    return Rect::FromMinMax({-HalfWidth, -BehindStart}, {HalfWidth, end});
}

TerrainData CityGround::Generate() const {
    const Rect area = Area();
    const Vector2 cell = region == Region::Course ? CourseCell : OutskirtsCell;
    // Rounded up to whole cells, so the grid may reach past the area: a depth of 3800 in cells of
    // 48 becomes 80 cells, or 3840.
    const Vector2Int cells = glm::ceil(area.Size() / cell);
    const Vector2 size = Vector2(cells) * cell;
    std::vector<TerrainLayer> paints;
    for (const GroundLayer& layer : layers)
        paints.push_back({layer.name, layer.color});

    // A row of cells has one more vertex than it has cells.
    TerrainData terrain({area.x, area.y, size.x, size.y}, cells.x + 1, cells.y + 1, std::move(paints));
    Raise(terrain);
    for (const Hill& hill : hills)
        Raise(terrain, hill);
    // Must come before Flood, which levels the bed and would leave the `shore` and `slope` rules
    // no depth or underwater slope to read.
    Paint(terrain);
    if (water) Flood(terrain);
    return terrain;
}

void CityGround::Raise(TerrainData& terrain) const {
    for (int row = 0; row < terrain.Rows(); ++row) {
        const float z = terrain.Vertex(0, row).z;
        const float base = profile.Evaluate(z), centre = bend.Evaluate(z), stretch = width.Evaluate(z);
        for (int column = 0; column < terrain.Columns(); ++column) {
            const Vector2 place{terrain.Vertex(column, row).x, z};
            // A width of 2 makes a place 60 from the centre line use the section's height at 30.
            // Roughness is stretched alike, but crossfall is not, and it keeps the sign that tells
            // the two sides apart.
            const float aside = std::abs(place.x - centre) / stretch;
            const Vector2 bump = place / bumpSize;
            // Both noises are centred on zero. The second has finer bumps at 0.3 of the first's
            // strength, and its own seed keeps the two from lining up.
            const float bumps = (Noise(bump, seed) - 0.5f) * 2 + (Noise(bump * 2.7f, seed + 1) - 0.5f) * 0.6f;
            const float height = base + section.Evaluate(aside) + crossfall.Evaluate(place.x - centre) +
                                 roughness.Evaluate(aside) * bumps;
            // Zero all over the apron's rectangle, which lies around the world's origin and not
            // the bend. At x = 0 and z = 54 the distance is 30, halfway through the blend from
            // height 0 to the land's.
            const float fromApron = Length(glm::max(glm::abs(place) - ApronHalfSize, 0.0f));
            terrain.SetHeight(column, row, SmoothStep(0, height, fromApron / ApronBlend));
        }
    }
}

void CityGround::Raise(TerrainData& terrain, const Hill& hill) const {
    // The hill's x counts from the centre line at the hill's own z, so its shape stays whole where
    // the course winds.
    const Vector2 centre{bend.Evaluate(hill.at.y) + hill.at.x, hill.at.y};
    const Vector2Int first = terrain.CellAt(centre.x - hill.radius.x, centre.y - hill.radius.y);
    // The added one turns the last cell into the vertex on its far side.
    const Vector2Int last = terrain.CellAt(centre.x + hill.radius.x, centre.y + hill.radius.y) + 1;
    for (int row = first.y; row <= last.y; ++row)
        for (int column = first.x; column <= last.x; ++column) {
            const Vector3 vertex = terrain.Vertex(column, row);
            const float outward = Length((Vector2(vertex.x, vertex.z) - centre) / hill.radius);
            // Added to what is there, so overlapping hills sum up, and one that reaches the apron
            // lifts it. The amount falls to zero at the ellipse's rim, where `outward` is 1.
            terrain.SetHeight(column, row, vertex.y + SmoothStep(hill.height, 0, outward));
        }
}

void CityGround::Paint(TerrainData& terrain) const {
    std::vector<float> weights(layers.size());
    for (int row = 0; row < terrain.Rows(); ++row) {
        const float z = terrain.Vertex(0, row).z;
        const float base = profile.Evaluate(z), centre = bend.Evaluate(z);
        // Without water the level lies a full fade below the lowest ground, so a rule for dry land
        // holds everywhere and one for depths nowhere.
        const float level = water ? water->Evaluate(z) : terrain.LocalBounds().Min().y - HeightFade;
        for (int column = 0; column < terrain.Columns(); ++column) {
            const Vector3 vertex = terrain.Vertex(column, row);
            const Spot spot{{vertex.x, z},
                            {vertex.x - centre, z},
                            vertex.y - base,
                            vertex.y - level,
                            SlopeAt(terrain, column, row)};
            // From the top layer down: each takes its share of what those above have left.
            float left = 1;
            // If two upper layers each cover half, the top one gets 0.5, the next 0.25 and the
            // lowest the remaining 0.25. The count down from the last index relies on there being
            // at least one layer, which Describe requires.
            for (size_t i = layers.size() - 1; i > 0; --i) {
                // The index in the seed gives each layer its own patches and plots.
                weights[i] = left > 0 ? left * Coverage(layers[i], spot, seed * 31 + static_cast<int>(i)) : 0;
                left -= weights[i];
            }
            // The lowest layer fills what is left, whatever its own rules say, so the weights add
            // up to 1.
            weights[0] = left;
            terrain.SetWeights(column, row, weights);
        }
    }
}

void CityGround::Flood(TerrainData& terrain) const {
    for (int row = 0; row < terrain.Rows(); ++row) {
        const float level = water->Evaluate(terrain.Vertex(0, row).z);
        // Only raises ground, so islands and shores above the level keep their shape.
        for (int column = 0; column < terrain.Columns(); ++column)
            if (terrain.Height(column, row) < level) terrain.SetHeight(column, row, level);
    }
}

} // namespace Vostrelin
