/*
 * Builds the triangle mesh of one parametric shape. Tessellate has Plain pick a builder by kind,
 * then applies the taper and the roughness to the finished surface. The builders turn a profile,
 * outline, path or box into rings or faces of points with outward normals, which Loft, Cap and
 * their own loops append and join. Triangles built here pass through AddTriangle, which winds them
 * by those normals, so normals must be set before triangles are added and builders need not care
 * about corner order. Faces that should meet in a hard edge get their own copies of the points
 * there.
 */
#include "engine/render/model/Surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace Engine {
namespace {

constexpr float HalfTurn = std::numbers::pi_v<float>;
/// Profile corners sharper than about 50 degrees keep a hard edge.
constexpr float CreaseCosine = 0.64f;

using Ring = std::vector<Surface::Point>;

// A vector too short to have a direction, such as the normal of an edge between two equal points,
// becomes straight up instead of a division by zero.
Vector3 Unit(Vector3 v) {
    const float length = glm::length(v);
    return length > 1e-12f ? v / length : Vector3(0, 1, 0);
}

// Returns the index of the first point added, which callers add to their ring-local indices.
// Nothing is merged with points already there.
uint32_t Append(Surface& surface, const Ring& points) {
    const auto first = static_cast<uint32_t>(surface.points.size());
    surface.points.insert(surface.points.end(), points.begin(), points.end());
    return first;
}

/// Winds the triangle to agree with its normals, and drops it when it has no area (at poles and tips).
void AddTriangle(Surface& surface, uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = surface.points;
    const Vector3 ab = p[b].position - p[a].position, ac = p[c].position - p[a].position;
    const Vector3 face = glm::cross(ab, ac);
    // The cross product's length is compared with the longer edge squared, so the test is about
    // shape and not size: a tiny triangle survives, a sliver goes. Two equal corners give zero,
    // which `<=` also catches.
    if (glm::length(face) <= 1e-5f * std::max(glm::dot(ab, ab), glm::dot(ac, ac))) return;
    if (glm::dot(face, p[a].normal + p[b].normal + p[c].normal) < 0) std::swap(b, c);
    surface.triangles.push_back({a, b, c});
}

/// Joins each ring to the next; all have the same number of points.
void Loft(Surface& surface, const std::vector<Ring>& rings) {
    // Needs at least one ring. Each ring is appended once and shared by the bands below and above
    // it, so shading runs smoothly across it.
    const auto count = static_cast<uint32_t>(rings[0].size());
    uint32_t low = Append(surface, rings[0]);
    for (size_t ring = 1; ring < rings.size(); ++ring) {
        const uint32_t high = Append(surface, rings[ring]);
        for (uint32_t i = 0; i < count; ++i) {
            // The last point joins the first again, so a ring must not repeat its start to be
            // closed.
            const uint32_t next = (i + 1) % count;
            AddTriangle(surface, low + i, high + i, high + next);
            AddTriangle(surface, low + i, high + next, low + next);
        }
        low = high;
    }
}

/// Closes a convex ring with a flat face.
void Cap(Surface& surface, Ring ring, Vector3 normal) {
    // The ring came by value, so the caller's points keep their own normals and the rim stays a
    // hard edge.
    for (auto& point : ring)
        point.normal = normal;
    const uint32_t first = Append(surface, ring);
    // A fan from the first point, which is why the ring must be convex. A ring shrunk to one point
    // adds its points but no triangles.
    for (uint32_t i = 2; i < ring.size(); ++i)
        AddTriangle(surface, first, first + i - 1, first + i);
}

/// Starts half a segment round, so that four sides give a square along the axes.
Vector2 OnCircle(int index, int sides) {
    // With four sides the angles are 45, 135, 225 and 315 degrees, so x and y are each about 0.707
    // or -0.707.
    const float angle = 2 * HalfTurn * (float(index) + 0.5f) / float(sides);
    return {std::sin(angle), std::cos(angle)};
}

/// A Catmull-Rom spline through the points.
std::vector<Vector3> Curved(const std::vector<Vector3>& points, int steps, bool closed) {
    const int count = int(points.size());
    // Spans at the ends need neighbours beyond the list: a closed curve wraps round to the other
    // end, an open one repeats its end point.
    const auto at = [&](int i) { return points[size_t(closed ? (i + count) % count : std::clamp(i, 0, count - 1))]; };
    std::vector<Vector3> curve;
    for (int i = 0; i < (closed ? count : count - 1); ++i)
        for (int step = 0; step < steps; ++step) {
            // `t` never reaches 1, because the next span starts on that point. Four points at
            // three steps give 12 points closed, or 9 and the final one open.
            const float t = float(step) / float(steps);
            const Vector3 a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
            curve.push_back(b +
                            0.5f * t * (c - a + t * (2.f * a - 5.f * b + 4.f * c - d + t * (3.f * (b - c) + d - a))));
        }
    // The end is copied exactly, and the first point is exact too, so a lathe profile that ends
    // where it starts still passes the equality test in Lathe.
    if (!closed) curve.push_back(points.back());
    return curve;
}

// A unit sphere of near-equal triangles: up to 4 sides an octahedron with 8, up to 8 an
// icosahedron with 20, and beyond that the icosahedron with each face split in four, 80. Faces
// share no points.
Surface Gem(int sides) {
    Ring corners;
    const auto add = [&](Vector3 v) { corners.push_back({Unit(v), Unit(v)}); };
    const bool octahedron = sides <= 4;
    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {-1.f, 1.f}) {
            Vector3 corner(0);
            corner[axis] = sign;
            if (octahedron) {
                add(corner);
                continue;
            }
            for (const float side : {-1.f, 1.f}) {
                // The corners of an icosahedron are the cyclic arrangements of (±1, ±phi, 0),
                // twelve in all. `add` then brings them to length 1.
                corner[(axis + 1) % 3] = side * std::numbers::phi_v<float>;
                add(corner);
            }
        }
    // Neighbours have a dot product of 0 in the octahedron and about 0.447 in the icosahedron.
    // Other pairs have -1 or about -0.447, so one threshold serves both.
    const auto adjacent = [&](size_t a, size_t b) { return glm::dot(corners[a].normal, corners[b].normal) > -0.1f; };
    // Normalising lifts the middle of the edge out to the sphere, where the flat midpoint would
    // lie inside it.
    const auto middle = [](const Surface::Point& a, const Surface::Point& b) {
        return Surface::Point{Unit(a.normal + b.normal), Unit(a.normal + b.normal)};
    };
    Surface surface;
    const auto face = [&](const Ring& three) {
        const uint32_t first = Append(surface, three);
        AddTriangle(surface, first, first + 1, first + 2);
    };
    // Three corners that are all neighbours of each other form a face. Keeping i > j > k finds
    // each face once, in no particular winding.
    for (size_t i = 0; i < corners.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            for (size_t k = 0; k < j; ++k) {
                if (!adjacent(i, j) || !adjacent(j, k) || !adjacent(i, k)) continue;
                const auto &a = corners[i], &b = corners[j], &c = corners[k];
                if (sides <= 8) {
                    face({a, b, c});
                    continue;
                }
                const auto ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
                for (const Ring& quarter : {Ring{a, ab, ca}, Ring{b, bc, ab}, Ring{c, ca, bc}, Ring{ab, bc, ca}})
                    face(quarter);
            }
    return surface;
}

// Rings run from the bottom pole to the top. Both polar rings collapse to a point but keep `sides`
// points, as Loft needs equal counts.
Surface Sphere(int sides) {
    // About three bands to five sides: 10 sides give 6 bands, 12 give 7.
    const int bands = std::max(3, (sides * 3 + 2) / 5);
    std::vector<Ring> rings;
    for (int band = 0; band <= bands; ++band) {
        const float angle = HalfTurn * float(band) / float(bands);
        // The sine of a float pi is not quite zero, so the last ring is closed exactly.
        const float radius = band == bands ? 0 : std::sin(angle);
        Ring& ring = rings.emplace_back();
        for (int i = 0; i < sides; ++i) {
            const Vector2 around = OnCircle(i, sides) * radius;
            const Vector3 direction(around.x, -std::cos(angle), around.y);
            ring.push_back({direction, direction});
        }
    }
    Surface surface;
    Loft(surface, rings);
    return surface;
}

Surface Ball(Vector3 radii, int sides, bool faceted) {
    Surface surface = faceted && sides <= 12 ? Gem(sides) : Sphere(sides);
    // Normals are divided by the radii that positions are multiplied by, or they would lean the
    // wrong way on a stretched ball. With radii (2, 1, 1), the normal (0.707, 0.707, 0) becomes
    // about (0.447, 0.894, 0). No radius may be zero.
    for (auto& point : surface.points)
        point = {point.position * radii, Unit(point.normal / radii)};
    return surface;
}

// Six faces with four points each, 24 in all, so that no normal is shared across an edge.
Surface SharpBox(Vector3 extents) {
    Surface surface;
    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {-1.f, 1.f}) {
            Vector3 normal(0), u(0), v(0);
            normal[axis] = sign;
            u[(axis + 1) % 3] = v[(axis + 2) % 3] = 1;
            Ring face;
            // The corners go round the face in order, as the fan in Cap requires.
            for (const Vector3& corner : {u + v, u - v, -u - v, v - u})
                face.push_back({(normal + corner) * extents, normal});
            Cap(surface, face, normal);
        }
    return surface;
}

/// The eight octants of a sphere, pulled apart to the corners. One step per octant gives a chamfer.
Surface RoundedBox(Vector3 extents, float radius, int steps) {
    // A radius above the smallest half extent would make `inner` negative and turn the box inside
    // out. For extents (1, 1, 0.1) a radius of 0.3 becomes 0.1.
    radius = std::min({radius, extents.x, extents.y, extents.z});
    const Vector3 inner = extents - radius;
    const float stepAngle = HalfTurn / 2 / float(steps);
    std::vector<Ring> rings;
    for (int half = 0; half < 2; ++half)
        for (int band = 0; band <= steps; ++band) {
            // Both halves include the ring at 90 degrees, one at each end of the inner height, and
            // the band between those two forms the upright sides. Two steps give 6 rings of 12
            // points.
            const float rise = stepAngle * float(half * steps + band);
            const float width = half == 1 && band == steps ? 0 : std::sin(rise);
            Ring& ring = rings.emplace_back();
            for (int quadrant = 0; quadrant < 4; ++quadrant) {
                // The signs follow the sine and cosine of `turn` through its four quarters: (+x,
                // +z), (+x, -z), (-x, -z), (-x, +z).
                const Vector3 corner(quadrant < 2 ? 1 : -1, half ? 1 : -1, quadrant % 3 == 0 ? 1 : -1);
                for (int i = 0; i <= steps; ++i) {
                    const float turn = stepAngle * float(quadrant * steps + i);
                    const Vector3 normal(std::sin(turn) * width, -std::cos(rise), std::cos(turn) * width);
                    ring.push_back({corner * inner + normal * radius, normal});
                }
            }
        }
    Surface surface;
    Loft(surface, rings);
    // The first and last rings have shrunk to the inner rectangle, which these caps fill. Its
    // repeated corners only yield triangles without area, which are dropped.
    Cap(surface, rings.front(), {0, -1, 0});
    Cap(surface, rings.back(), {0, 1, 0});
    return surface;
}

/// Twice the area; positive when anticlockwise.
float SignedArea(Vector3 a, Vector3 b, Vector3 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Sums a fan of signed triangles from the first point; what the fan covers outside a concave
// outline cancels out. ForEachEdge relies on this direction for outward normals, and Triangulate
// for telling ears from hollows.
void MakeAnticlockwise(std::vector<Vector3>& outline) {
    float area = 0;
    for (size_t i = 2; i < outline.size(); ++i)
        area += SignedArea(outline[0], outline[i - 1], outline[i]);
    if (area < 0) std::ranges::reverse(outline);
}

/// Calls `edge(from, to)` for each edge of an anticlockwise outline, with outward normals smoothed at soft corners.
template <class Edge>
void ForEachEdge(const std::vector<Vector3>& outline, Edge edge) {
    const size_t count = outline.size();
    const auto normalOf = [&](size_t i) {
        const Vector3 along = outline[(i + 1) % count] - outline[i % count];
        // Turns the edge a quarter clockwise, which is outward for an anticlockwise outline: a
        // bottom edge along (1, 0) gives (0, -1).
        return Unit({along.y, -along.x, 0});
    };
    for (size_t i = 0; i < count; ++i) {
        const Vector3 own = normalOf(i);
        // Both edges at a soft corner work out the same sum, so their normals agree there. A turn
        // of 15 degrees, cosine 0.966, is blended; a square corner, cosine 0, is not.
        const auto blended = [&](Vector3 other) {
            return glm::dot(own, other) > CreaseCosine ? Unit(own + other) : own;
        };
        // Adding `count - 1` steps back one edge without taking the unsigned index below zero.
        edge(Surface::Point{outline[i], blended(normalOf(i + count - 1))},
             Surface::Point{outline[(i + 1) % count], blended(normalOf(i + 1))});
    }
}

// Turns the profile round the y axis, with x as the radius. The profile must not be empty.
Surface Lathe(std::vector<Vector3> profile, int sides) {
    // A profile that ends where it starts is a ring about the axis and only loses the duplicate.
    // An open one is led to the axis at both ends to close the solid: (1, -1), (1, 1) gains (0,
    // -1) in front and (0, 1) behind.
    if (profile.front() == profile.back()) {
        profile.pop_back();
    } else {
        if (profile.front().x > 0) profile.insert(profile.begin(), Vector3(0, profile.front().y, 0));
        if (profile.back().x > 0) profile.emplace_back(0, profile.back().y, 0);
    }
    MakeAnticlockwise(profile);
    const auto revolve = [&](const Surface::Point& point) {
        Ring ring;
        for (int i = 0; i < sides; ++i) {
            const Vector2 around = OnCircle(i, sides);
            const auto turned = [&](Vector3 v) { return Vector3(v.x * around.x, v.y, v.x * around.y); };
            ring.push_back({turned(point.position), turned(point.normal)});
        }
        return ring;
    };
    Surface surface;
    ForEachEdge(profile, [&](const Surface::Point& from, const Surface::Point& to) {
        const bool fromAxis = from.position.x <= 0, toAxis = to.position.x <= 0;
        // An edge along the axis, such as the one that closes a solid profile, sweeps no surface.
        if (fromAxis && toAxis) return;
        // A flat disc at the axis needs just one fan. In an anticlockwise profile, an edge leaving
        // the axis has the material above it and so faces down; one returning to the axis faces
        // up.
        if ((fromAxis || toAxis) && from.position.y == to.position.y)
            Cap(surface, revolve(fromAxis ? to : from), {0, fromAxis ? -1 : 1, 0});
        else
            Loft(surface, {revolve(from), revolve(to)});
    });
    return surface;
}

/// Ear clipping, so outlines may be concave.
std::vector<std::array<uint32_t, 3>> Triangulate(const std::vector<Vector3>& outline) {
    // Holds the corners not yet cut off, as indices into the outline, which must be anticlockwise.
    std::vector<uint32_t> left(outline.size());
    std::iota(left.begin(), left.end(), 0u);
    std::vector<std::array<uint32_t, 3>> triangles;
    // `misses` counts the corners tried since the last cut. A whole round without an ear ends the
    // loop, so an outline that crosses itself yields fewer triangles rather than an endless
    // search.
    for (size_t at = 0, misses = 0; left.size() >= 3 && misses < left.size();) {
        at %= left.size();
        const std::array ear{left[(at + left.size() - 1) % left.size()], left[at], left[(at + 1) % left.size()]};
        const Vector3 a = outline[ear[0]], b = outline[ear[1]], c = outline[ear[2]];
        const auto inside = [&](uint32_t i) {
            const Vector3 p = outline[i];
            // Compares positions, not indices, so another point in the same place as a corner does
            // not block the ear. Points on the ear's border do block it.
            return p != a && p != b && p != c && SignedArea(a, b, p) >= 0 && SignedArea(b, c, p) >= 0 &&
                   SignedArea(c, a, p) >= 0;
        };
        // A positive area rules out hollow and straight corners. A square is cut into {3, 0, 1}
        // and then {3, 1, 2}.
        if (SignedArea(a, b, c) > 0 && std::ranges::none_of(left, inside)) {
            triangles.push_back(ear);
            left.erase(left.begin() + std::ptrdiff_t(at));
            misses = 0;
        } else {
            ++at;
            ++misses;
        }
    }
    return triangles;
}

Surface Extrusion(std::vector<Vector3> outline, float halfDepth) {
    MakeAnticlockwise(outline);
    Surface surface;
    const Vector3 depth(0, 0, halfDepth);
    ForEachEdge(outline, [&](const Surface::Point& from, const Surface::Point& to) {
        // Every edge gets its own four points, since the normals of its neighbours may differ at a
        // hard corner.
        const uint32_t first = Append(surface, {{from.position - depth, from.normal},
                                                {to.position - depth, to.normal},
                                                {to.position + depth, to.normal},
                                                {from.position + depth, from.normal}});
        AddTriangle(surface, first, first + 1, first + 2);
        AddTriangle(surface, first, first + 2, first + 3);
    });
    // One triangulation serves both ends; AddTriangle reverses it for the end that faces the other
    // way.
    const auto triangles = Triangulate(outline);
    for (const float side : {-1.f, 1.f}) {
        Ring face;
        for (const Vector3& corner : outline)
            face.push_back({corner + depth * side, {0, 0, side}});
        const uint32_t first = Append(surface, face);
        for (const auto [a, b, c] : triangles)
            AddTriangle(surface, first + a, first + b, first + c);
    }
    return surface;
}

// `along` runs from 0 to 1 and `radii` must not be empty. With {1, 0.5, 0.2} and 0.75, place is
// 1.5, halfway from 0.5 to 0.2, giving 0.35. At 1 the upper index is held to the last entry.
float RadiusAt(const std::vector<float>& radii, float along) {
    const float place = along * float(radii.size() - 1);
    const auto low = size_t(place);
    return std::lerp(radii[low], radii[std::min(low + 1, radii.size() - 1)], place - float(low));
}

// The path needs at least two points, as the place along it is `i / last`.
Surface Tube(const std::vector<Vector3>& path, const Form& form, int sides) {
    const size_t last = path.size() - 1;
    // The direction between both neighbours, so that a ring at a bend is tilted halfway; at the
    // ends, that of the only segment.
    const auto tangentAt = [&](size_t i) { return Unit(path[std::min(i + 1, last)] - path[i ? i - 1 : 0]); };
    const int capSteps = form.roundEnds ? std::max(1, sides / 4) : 0;
    // The starting axis must not be nearly parallel to the path, or removing the part along the
    // tangent would leave almost nothing.
    Vector3 across = std::abs(tangentAt(0).x) < 0.9f ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
    std::vector<Ring> rings;
    for (size_t i = 0; i <= last; ++i) {
        const Vector3 tangent = tangentAt(i);
        // Carrying the frame along the path keeps the tube from twisting.
        across = Unit(across - tangent * glm::dot(across, tangent));
        const Vector3 up = glm::cross(tangent, across);
        const float radius = RadiusAt(form.radii, float(i) / float(last));
        // Round ends add rings at the first and last points. With 12 sides, capSteps is 3 and the
        // first point gets leans of -90, -60, -30 and 0 degrees. Other points get one ring.
        for (int step = i == 0 ? -capSteps : 0; step <= (i == last ? capSteps : 0); ++step) {
            const float lean = step ? HalfTurn / 2 * float(step) / float(capSteps) : 0;
            // The cosine of a float right angle is not quite zero, so the tip is closed exactly.
            const float width = step && std::abs(step) == capSteps ? 0 : std::cos(lean);
            Ring& ring = rings.emplace_back();
            for (int side = 0; side < sides; ++side) {
                const Vector2 around = OnCircle(side, sides) * width;
                const Vector3 normal = across * around.x + up * around.y + tangent * std::sin(lean);
                ring.push_back({path[i] + normal * radius, normal});
            }
        }
    }
    Surface surface;
    Loft(surface, rings);
    // These fill flat ends. On round ends the outermost ring is a single point, so no triangle
    // comes of it.
    Cap(surface, rings.front(), -tangentAt(0));
    Cap(surface, rings.back(), tangentAt(last));
    return surface;
}

// Scales by height between the lowest and highest points found: with a top of 0.5, a point halfway
// up is scaled by 0.75.
void Taper(Surface& surface, Vector2 top) {
    float low = INFINITY, high = -INFINITY;
    for (const auto& point : surface.points) {
        low = std::min(low, point.position.y);
        high = std::max(high, point.position.y);
    }
    for (auto& point : surface.points) {
        const Vector2 scale = glm::mix(Vector2(1), top, (point.position.y - low) / std::max(high - low, 1e-6f));
        point.position *= Vector3(scale.x, 1, scale.y);
    }
    // A top of zero can flatten triangles, so the list is emptied and passed through AddTriangle
    // again, which drops those.
    const auto triangles = std::exchange(surface.triangles, {});
    for (const auto [a, b, c] : triangles)
        AddTriangle(surface, a, b, c);
}

/// The push depends on the position alone, so points that coincide stay together.
void Roughen(Surface& surface, float amount, uint32_t seed) {
    for (auto& point : surface.points) {
        // Cells are about 0.01 units wide, and the 0.37 keeps coordinates near zero off a cell's
        // border. Going through signed integers matters, as converting a negative float straight
        // to unsigned is undefined.
        const glm::uvec3 cell(glm::ivec3(glm::floor(point.position * 97.3f + 0.37f)));
        const uint32_t place = cell.x * 73856093u ^ cell.y * 19349663u ^ cell.z * 83492791u;
        // Three consecutive noise inputs per seed give each axis its own push, at most `amount`
        // either way.
        for (int axis = 0; axis < 3; ++axis)
            point.position[axis] += amount * ShapeNoise(place, seed * 3 + uint32_t(axis));
    }
}

Surface Plain(const Form& form, int sides, bool faceted) {
    const bool outline = form.kind == FormKind::Extrusion;
    // Only an extrusion's outline is a closed spline; a profile or path stays open. Each span gets
    // 2 to 4 steps: 6 sides give 2, 12 give 4.
    const auto points = form.curved ? Curved(form.points, std::clamp(sides / 3, 2, 4), outline) : form.points;
    switch (form.kind) {
    case FormKind::Ball: return Ball(form.extents, sides, faceted);
    case FormKind::Box:
        // Steps per quarter turn: 1 for 5 to 9 sides, 2 for 10 to 14, and 3 from 15 on.
        if (form.rounding > 0 && sides > 4) return RoundedBox(form.extents, form.rounding, std::clamp(sides / 5, 1, 3));
        return SharpBox(form.extents);
    case FormKind::Lathe: return Lathe(points, sides);
    case FormKind::Tube: return Tube(points, form, sides);
    case FormKind::Extrusion: return Extrusion(points, form.extents.z);
    }
    return {};
}

} // namespace

// Packs both inputs into one 64-bit word, so different pairs start from different values, and
// scrambles it with shifts and multiplications that wrap round.
float ShapeNoise(uint32_t a, uint32_t b) {
    uint64_t bits = (uint64_t(a) << 32 | b) + 0x9e3779b97f4a7c15ull;
    bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9ull;
    bits = (bits ^ bits >> 27) * 0x94d049bb133111ebull;
    // The top 24 bits fit a float exactly. Divided by 2^23 they span 0 to just under 2, so the
    // result can be -1 but stays just below 1.
    return float(bits >> 40) / float(1 << 23) - 1;
}

Surface Tessellate(const Form& form, int sides, bool faceted, uint32_t seed) {
    Surface surface = Plain(form, sides, faceted);
    // The taper comes first, so that it measures the smooth shape's height and does not shrink the
    // roughness towards a narrow top.
    if (form.taper != Vector2(1)) Taper(surface, form.taper);
    if (form.roughness > 0) Roughen(surface, form.roughness, seed);
    return surface;
}

} // namespace Engine
