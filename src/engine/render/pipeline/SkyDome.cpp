/*
 * Builds a sky of vertex-coloured meshes from its settings and hands them to a draw list from
 * front to back. `Submit` calls `Build` when the sky or the haze differs from the last build.
 * `Build` lays out the dome, stars, clouds and skylines with points given by bearing and
 * elevation. While it builds, what covers something else is added after it; at the end
 * `FrontFirst` turns round the triangles within each mesh, and `Submit` walks the mesh lists
 * backwards to match.
 */
#include "engine/render/pipeline/SkyDome.h"

#include "engine/core/RandomGenerator.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <ranges>
#include <span>

namespace Engine {
namespace {

constexpr float CloudDegreesPerSecond = 0.15f;
constexpr float SkylineBase = Sky::SkylineBase;
/// A skyline's silhouettes are drawn in runs about this wide, so that a view takes a few calls for them.
constexpr float SkylineRunDegrees = 45;

/// Points are (bearing, elevation) in degrees.
std::uint32_t AddVertex(Mesh& mesh, Vector2 point, const Color& color) {
    mesh.positions.push_back(Euler(-point.y, point.x, 0) * Vector3(0, 0, SkyDome::Radius));
    mesh.colors.push_back(color);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

/// A convex outline, coloured by `colorAt(point)`.
template <class ColorAt>
void AddPolygon(Mesh& mesh, const std::vector<Vector2>& outline, ColorAt colorAt) {
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const Vector2& point : outline) {
        const std::uint32_t index = AddVertex(mesh, point, colorAt(point));
        // A fan around the first point: four points give (0, 1, 2) and (0, 2, 3), counted from
        // `first`, since the mesh may hold other polygons already.
        if (index >= first + 2) mesh.indices.insert(mesh.indices.end(), {first, index - 1, index});
    }
    mesh.MarkChanged();
}

std::vector<Vector2> Arc(Vector2 center, Vector2 radii, float degrees, int segments) {
    std::vector<Vector2> points;
    for (int i = 0; i <= segments; ++i) {
        const float angle = degrees * DegToRad * static_cast<float>(i) / static_cast<float>(segments);
        points.push_back(center + radii * Vector2(std::cos(angle), std::sin(angle)));
    }
    return points;
}

// Two blends that overlap: at 13 degrees the colour is 13/15 of the way from the haze to the
// middle one, then 2/31 of the way from there to the zenith's.
Color SkyColorAt(const Sky& sky, const Color& haze, float elevation) {
    const Color low = Lerp(haze, sky.middle, InverseLerp(0, 15, elevation));
    return Lerp(low, sky.zenith, InverseLerp(11, 42, elevation));
}

/// Rings of the dome from `elevations`, coloured by the height of each.
Mesh Gradient(const Sky& sky, const Color& haze, std::span<const float> elevations) {
    constexpr std::uint32_t Sectors = 18;
    Mesh dome;
    dome.name = "sky";
    for (const float elevation : elevations)
        for (std::uint32_t sector = 0; sector <= Sectors; ++sector) {
            const std::uint32_t index = AddVertex(dome, {360.0f / Sectors * static_cast<float>(sector), elevation},
                                                  SkyColorAt(sky, haze, elevation));
            // The first ring, indices 0 to 18, has none before it to join. Vertex 20, the second
            // of the next ring, makes the quad 19, 20, 1, 0.
            if (sector > 0 && index > Sectors)
                dome.AddQuadIndices(index - 1, index, index - Sectors - 1, index - Sectors - 2);
        }
    dome.MarkChanged();
    return dome;
}

void AddStars(Mesh& stars, int count, RandomGenerator& random) {
    for (int i = 0; i < count; ++i) {
        const Vector2 center{random.Range(0.0f, 360.0f), random.Range(8.0f, 65.0f)};
        AddPolygon(stars, Arc(center, Vector2(random.Range(0.08f, 0.2f)), 270, 3),
                   [](Vector2) { return Color::White; });
    }
}

Mesh Cloud(const Sky& sky, const Color& haze, Vector2 base, RandomGenerator& random) {
    const float size = random.Range(0.8f, 1.3f) * Lerp(0.9f, 2.0f, base.y / 35);
    const Color behind = SkyColorAt(sky, haze, base.y);
    const Color top = Lerp(sky.cloudColor, behind, InverseLerp(16, 0, base.y) * 0.7f);
    const Color underside = Lerp(top, behind, 0.3f);
    const auto colorAt = [&](Vector2 point) { return Lerp(underside, top, (point.y - base.y) / size + 0.4f); };

    Mesh cloud;
    cloud.name = "cloud";
    // A degree of bearing spans less of the dome the higher it lies, so widths are stretched: by
    // about 1.24 at 36 degrees.
    const float widen = 1 / std::cos(base.y * DegToRad);
    const int puffs = random.Range(3, 6);
    for (int i = 0; i < puffs; ++i) {
        const float along = 2 * static_cast<float>(i) / static_cast<float>(puffs - 1) - 1;
        const float radius = size * (1 - 0.45f * along * along) * random.Range(0.75f, 1.05f);
        // A puff's upright radius is `radius * 0.8`, so its ellipse reaches down to `size * 0.5`
        // under the base whatever its radius, which gives the cloud a level bottom.
        const Vector2 center =
            base + Vector2(along * size * 0.38f * static_cast<float>(puffs) * widen, radius * 0.8f - size * 0.5f);
        AddPolygon(cloud, Arc(center, {radius * 1.25f * widen, radius * 0.8f}, 340, 17), colorAt);
    }
    return cloud;
}

void AddSilhouette(Mesh& mesh, const Skyline& skyline, const Color& haze, float bearing, RandomGenerator& random) {
    const float top = skyline.height * random.Range(0.5f, 1.0f);
    const float spacing = 360 / static_cast<float>(skyline.count);
    const float half = spacing * random.Range(0.6f, 0.95f);
    const Vector2 left{bearing - half, SkylineBase}, right{bearing + half, SkylineBase};
    const Vector2 summit{bearing + half * random.Range(-0.2f, 0.2f), top};

    const auto paint = [&](const std::vector<Vector2>& outline, const Color& color) {
        AddPolygon(mesh, outline, [&](Vector2 point) {
            // Haze at the base, the full colour at 0.6 of the skyline's height, not of this
            // silhouette's own, so that high and low ones fade at the same level.
            return Lerp(haze, color, InverseLerp(SkylineBase, skyline.height * 0.6f, point.y));
        });
    };
    const auto shaded = [&](const Color& color) {
        return Lerp(color, skyline.color * Color{0.72f, 0.8f, 0.93f}, 0.45f);
    };
    // The cap's alpha is its strength: at 0 a roof's crown takes the skyline's own colour, and
    // peaks go without snow.
    const Color cap = Lerp(skyline.color, skyline.cap, skyline.cap.a);

    switch (skyline.shape) {
    case SkylineShape::Peaks: {
        const Vector2 foot = Lerp(left, right, random.Range(0.55f, 0.7f));
        const Vector2 snow = Lerp(summit, foot, 0.34f);
        paint({left, summit, foot}, skyline.color);
        paint({foot, summit, right}, shaded(skyline.color));
        if (skyline.cap.a == 0) break;
        paint({summit, Lerp(summit, left, 0.26f), snow}, cap);
        paint({summit, snow, Lerp(summit, right, 0.24f)}, shaded(cap));
        break;
    }
    case SkylineShape::Hills: {
        std::vector<Vector2> outline = Arc({bearing, SkylineBase}, {half * 1.5f, top - SkylineBase}, 180, 14);
        // Only x is kept from the arc. The height follows a parabola: `top` in the middle, a
        // quarter of the way down when halfway out, the base at either end.
        for (Vector2& point : outline) {
            const float out = (point.x - bearing) / (half * 1.5f);
            point.y = Lerp(top, SkylineBase, out * out);
        }
        paint(outline, Lerp(skyline.color, haze, random.Range(0.0f, 0.25f)));
        break;
    }
    case SkylineShape::Towers:
    case SkylineShape::Mesas: {
        const bool mesa = skyline.shape == SkylineShape::Mesas;
        // A mesa's foot is wider than its roof, so its sides slope; a tower's are equal, so its
        // walls stand upright. `edge` leaves 70% of the roof's width to the plain face.
        const float foot = half * (mesa ? 0.9f : 0.55f), roof = half * 0.55f, edge = bearing + roof * 0.4f;
        paint({{bearing - foot, SkylineBase}, {bearing - roof, top}, {edge, top}, {edge, SkylineBase}}, skyline.color);
        paint({{edge, SkylineBase}, {edge, top}, {bearing + roof, top}, {bearing + foot, SkylineBase}},
              shaded(skyline.color));
        const float crown = roof * (mesa ? 0.9f : random.Range(0.05f, 0.7f));
        const float tip = top * (mesa ? 1.04f : 1.12f);
        paint({{bearing - crown, top}, {bearing - crown, tip}, {bearing + crown, tip}, {bearing + crown, top}}, cap);
        break;
    }
    }
}

/// Turns the order of the mesh's triangles round, each triangle's corners staying in theirs.
void FrontFirst(Mesh& mesh) {
    std::vector<std::uint32_t>& indices = mesh.indices;
    const std::ptrdiff_t triangles = std::ssize(indices) / 3;
    // Of five triangles, the first swaps with the fifth and the second with the fourth; the third
    // stays.
    for (std::ptrdiff_t i = 0; i < triangles / 2; ++i)
        std::swap_ranges(indices.begin() + 3 * i, indices.begin() + 3 * (i + 1), indices.end() - 3 * (i + 1));
    mesh.MarkChanged();
}

} // namespace

void SkyDome::Submit(DrawList& list, const Sky& sky, const Color& haze, float seconds, bool withFloor) {
    // `_sky` is empty before the first call, which therefore builds. The haze counts too, since it
    // is mixed into the vertex colours.
    if (_sky != sky || _haze != haze) {
        _sky = sky;
        _haze = haze;
        Build();
    }
    const Matrix4 still(1);
    const Matrix4 drift = glm::mat4_cast(Euler(0, seconds * CloudDegreesPerSecond, 0));
    for (const Mesh& mesh : std::views::reverse(_skylines))
        list.Add(mesh, still, _material);
    for (const Mesh& mesh : std::views::reverse(_clouds))
        list.Add(mesh, drift, _material);
    list.Add(_backdrop, still, _material);
    if (withFloor) list.Add(_floor, still, _material);
}

void SkyDome::Build() {
    const Sky& sky = *_sky;
    // The same seed gives the same layout. Stars, clouds and skylines draw from one sequence in
    // turn, so another number of draws in one shifts those after it.
    RandomGenerator random(static_cast<std::uint64_t>(sky.seed));
    // Below the horizon every ring takes the haze alone.
    constexpr std::array<float, 3> Below{-90, -45, 0};
    // Colours run straight from ring to ring, so there is a ring at each height where a blend in
    // `SkyColorAt` starts or ends: 0, 11, 15 and 42.
    constexpr std::array<float, 7> Above{0, 5, 11, 15, 28, 42, 90};
    _floor = Gradient(sky, _haze, Below);
    // The stars come after the dome in the same call, which draws its triangles in order.
    _backdrop = Gradient(sky, _haze, Above);
    AddStars(_backdrop, sky.stars, random);

    _clouds.clear();
    for (int i = 0; i < sky.clouds; ++i) {
        // Steps of the golden ratio spread the heights evenly, so that neighbours do not overlap.
        const float level = glm::fract(static_cast<float>(i) * 0.618f);
        const float bearing = (static_cast<float>(i) + random.Range(0.0f, 0.8f)) * 360 / static_cast<float>(sky.clouds);
        // The curve favours low clouds: a level of 0.5 becomes 0.375, which gives about 17.9
        // degrees instead of 21.5.
        _clouds.push_back(Cloud(sky, _haze, {bearing, Lerp(7, 36, level * (0.5f + 0.5f * level))}, random));
    }

    _skylines.clear();
    for (const Skyline& skyline : sky.skylines) {
        // A count of 36 gives runs of 4. Below 8 the quotient is cut to 0, which the minimum of 1
        // keeps out of the modulo below.
        const int perRun = std::max(static_cast<int>(static_cast<float>(skyline.count) * SkylineRunDegrees / 360), 1);
        for (int i = 0; i < skyline.count; ++i) {
            if (i % perRun == 0) _skylines.emplace_back().name = "skyline";
            const float place = static_cast<float>(i) + random.Range(-0.3f, 0.3f);
            AddSilhouette(_skylines.back(), skyline, _haze, place * 360 / static_cast<float>(skyline.count), random);
        }
    }

    // Each mesh was laid out from back to front, what lies over another coming after it.
    for (Mesh* mesh : {&_floor, &_backdrop})
        FrontFirst(*mesh);
    for (std::vector<Mesh>* meshes : {&_clouds, &_skylines})
        for (Mesh& mesh : *meshes)
            FrontFirst(mesh);
}

} // namespace Engine
