#include "engine/render/model/ModelMesher.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Engine {
namespace {

/// Each coarser version leaves out shapes smaller than this share of the whole, times how many steps it is coarser.
constexpr float FarSmallestShare = 0.07f;
/// A coarser version is kept only when it has at most this share of the triangles of the one before.
constexpr float FarWorthwhileShare = 0.7f;
/// Versions beyond the mesh itself, each with half the sides of the one before.
constexpr int CoarserVersions = 2;
/// A mesh of at least this many triangles also has a middle version, between it and its first coarser one, with this
/// share of each shape's sides and none left out: it is drawn while the thing still looks large, where facets that
/// fine span only a pixel or two.
constexpr size_t MiddleFromTriangles = 2000;
constexpr float MiddleSidesShare = 0.75f;
/// Apparent sizes (`DrawList::ApparentSize`) below which each version gives way to the next: the middle one, then
/// each coarser one at this step of the size before.
constexpr float MiddleBelow = 0.3f;
constexpr float CoarserBelow = 0.1f;
constexpr float CoarserStep = 0.35f;
/// Steps of a faceted normal's components.
constexpr float NormalSteps = 1 << 16;
/// Solids are found in shapes at least this share of the whole model's size, at most this many to a version: smaller
/// ones hide too little of a picture to be worth looking at.
constexpr float SolidLeastShare = 0.25f;
constexpr size_t MostSolids = 3;
/// Of the box that a solid could hold, the share kept, so that it lies within the surface also where the drawing
/// rounds.
constexpr float SolidShrink = 0.99f;

struct Extent {
    Vector3 low{Infinity}, high{-Infinity};

    explicit Extent(const Surface& surface) {
        for (const auto& point : surface.points) {
            low = glm::min(low, point.position);
            high = glm::max(high, point.position);
        }
    }
};

glm::mat3 NormalMatrix(const Matrix4& transform) {
    return glm::transpose(glm::inverse(glm::mat3(transform)));
}

Surface Place(const Shape& shape, int sides, uint32_t seed, Vector3 origin) {
    Surface surface = Tessellate(shape.form, sides, !shape.smooth, seed);
    const glm::mat3 normalMatrix = NormalMatrix(shape.transform);
    for (auto& point : surface.points)
        point = {MultiplyPoint(shape.transform, point.position) - origin, glm::normalize(normalMatrix * point.normal)};
    if (glm::determinant(normalMatrix) < 0)
        for (auto& triangle : surface.triangles)
            std::swap(triangle[1], triangle[2]);
    return surface;
}

void Append(Mesh& mesh, const Shape& shape, const Surface& surface, uint32_t seed) {
    const Extent extent(surface);
    const auto addVertex = [&](Vector3 position, Vector3 normal, float shade) {
        const Color color = Lerp(shape.bottom, shape.top, InverseLerp(extent.low.y, extent.high.y, position.y));
        mesh.positions.push_back(position);
        mesh.normals.push_back(normal);
        mesh.colors.push_back({Clamp01(color.r * shade), Clamp01(color.g * shade), Clamp01(color.b * shade), color.a});
        mesh.finishes.push_back(shape.finish);
    };
    if (shape.smooth) {
        const auto first = uint32_t(mesh.positions.size());
        for (const auto& point : surface.points)
            addVertex(point.position, point.normal, 1);
        for (const auto& triangle : surface.triangles)
            for (const uint32_t corner : triangle)
                mesh.indices.push_back(first + corner);
        return;
    }
    for (const auto& triangle : surface.triangles) {
        const auto at = [&](size_t corner) { return surface.points[triangle[corner]].position; };
        const Vector3 face = Cross(at(1) - at(0), at(2) - at(0));
        // Rounded, so that the triangles of one flat face get the very same normal and share their corners.
        const Vector3 normal =
            Normalized(glm::round(face / std::max(Length(face), 1e-20f) * NormalSteps) / NormalSteps);
        // Keyed by direction, so that the triangles of one flat face agree.
        const glm::uvec3 facing(glm::ivec3(glm::floor(normal * 7.f + 0.43f)) + 8);
        const float shade = 1 + shape.jitter * ShapeNoise(facing.x << 16 | facing.y << 8 | facing.z, seed);
        for (size_t corner = 0; corner < 3; ++corner) {
            mesh.indices.push_back(uint32_t(mesh.positions.size()));
            addVertex(at(corner), normal, shade);
        }
    }
}

struct Placed {
    const Shape* shape;
    Surface surface;
    uint32_t seed;
};

/// The planes of a closed convex surface's faces, as outward normals and offsets; empty for any other surface.
std::vector<Vector4> SolidPlanes(const Surface& surface, const Extent& extent) {
    const float tolerance = Distance(extent.low, extent.high) * 1e-4f;
    if (surface.triangles.empty() || !(tolerance > 0)) return {};

    // Closed: every edge, between corners compared by place, is walked once each way.
    std::unordered_map<std::uint64_t, std::uint32_t> placeIds;
    std::vector<std::uint32_t> idOf(surface.points.size());
    for (size_t point = 0; point < surface.points.size(); ++point) {
        const glm::u64vec3 cell(glm::round((surface.points[point].position - extent.low) / tolerance));
        idOf[point] = placeIds.try_emplace(cell.x | cell.y << 21 | cell.z << 42, placeIds.size()).first->second;
    }
    std::vector<std::uint64_t> walks; // from and to, the lower first, and whether backwards
    for (const auto& triangle : surface.triangles)
        for (size_t corner = 0; corner < 3; ++corner) {
            const std::uint64_t from = idOf[triangle[corner]], to = idOf[triangle[(corner + 1) % 3]];
            if (from != to) walks.push_back(std::min(from, to) << 33 | std::max(from, to) << 1 | (to < from));
        }
    std::ranges::sort(walks);
    if (walks.size() % 2) return {};
    for (size_t i = 0; i < walks.size(); i += 2)
        if (walks[i] + 1 != walks[i + 1] || (walks[i] & 1) ||
            (i + 2 < walks.size() && walks[i + 2] >> 1 == walks[i] >> 1))
            return {};

    std::vector<Vector4> planes;
    for (const auto& triangle : surface.triangles) {
        const Vector3 a = surface.points[triangle[0]].position;
        const Vector3 face = Cross(surface.points[triangle[1]].position - a, surface.points[triangle[2]].position - a);
        const float area = Length(face);
        if (area <= tolerance * tolerance) continue;
        const Vector3 normal = face / area;
        planes.emplace_back(normal, Dot(normal, a));
    }
    // Convex, and so facing outward: every corner lies behind every face.
    for (const Vector4& plane : planes)
        for (const auto& point : surface.points)
            if (Dot(Vector3(plane), point.position) - plane.w > tolerance) return {};
    return planes;
}

/// The largest box, among a few of its proportions, about the middle of a shape's closed convex surface that lies
/// wholly within it, in mesh space as the map of the cube from -1 to 1, with its volume; none for any other surface.
/// Found in the shape's own space, where a box or a lathe is square to the axes.
std::optional<std::pair<Matrix4, float>> InnerBox(const Shape& shape, const Surface& placed, Vector3 origin) {
    const Matrix4 toShape = glm::inverse(shape.transform);
    Surface local = placed;
    for (auto& point : local.points)
        point.position = MultiplyPoint(toShape, point.position + origin);
    const Extent extent(local);
    const std::vector<Vector4> planes = SolidPlanes(local, extent);
    if (planes.empty()) return std::nullopt;
    const Vector3 middle = (extent.low + extent.high) / 2.f, half = (extent.high - extent.low) / 2.f;
    const float tolerance = Length(half) * 1e-4f;
    // A corner of the box at (x, y, z) * half about the middle lies within a plane when
    // n.middle + |n.y| y half.y + |n.x| x half.x + |n.z| z half.z <= w: for each height, the widest x = z that fits.
    std::optional<std::pair<Matrix4, float>> best;
    for (const float height : {1.f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f}) {
        float width = 1;
        for (const Vector4& plane : planes) {
            const Vector3 normal(plane);
            const float room = plane.w - Dot(normal, middle) - std::abs(normal.y) * height * half.y + tolerance;
            const float across = std::abs(normal.x) * half.x + std::abs(normal.z) * half.z;
            if (room < 0)
                width = 0;
            else if (across > 0)
                width = std::min(width, room / across);
        }
        const Vector3 size = Vector3(width, height, width) * half * SolidShrink;
        const float volume = std::abs(glm::determinant(glm::mat3(shape.transform))) * size.x * size.y * size.z;
        if (width > 0 && (!best || volume > best->second))
            best = {glm::translate(Matrix4(1), -origin) * shape.transform * Trs(middle, NoRotation, size), volume};
    }
    return best;
}

/// The boxes that a version's largest opaque shapes, closed and convex, wholly hold (`Mesh::solids`). A triangle that
/// `DropBuried` leaves out lies within another such shape, so the surface of them all together stays whole.
std::vector<Matrix4> SolidsOf(const std::vector<Placed>& placed, Vector3 origin) {
    Vector3 low(Infinity), high(-Infinity);
    for (const Placed& shape : placed) {
        const Extent extent(shape.surface);
        low = glm::min(low, extent.low);
        high = glm::max(high, extent.high);
    }
    std::vector<std::pair<Matrix4, float>> found;
    for (const Placed& shape : placed) {
        const Extent extent(shape.surface);
        if (shape.shape->bottom.a < 1 || shape.shape->top.a < 1 ||
            Distance(extent.low, extent.high) < SolidLeastShare * Distance(low, high))
            continue;
        if (auto box = InnerBox(*shape.shape, shape.surface, origin)) found.push_back(*box);
    }
    std::ranges::sort(found, std::greater{}, &std::pair<Matrix4, float>::second);
    std::vector<Matrix4> solids;
    for (size_t i = 0; i < std::min(found.size(), MostSolids); ++i)
        solids.push_back(found[i].first);
    return solids;
}

/// Leaves out the triangles that lie wholly inside a closed convex shape of the same bone, which moves and deforms with
/// them: no view from outside can see them. A shape with any transparency hides nothing.
void DropBuried(std::vector<Placed>& placed) {
    std::vector<Extent> extents;
    for (const Placed& shape : placed)
        extents.emplace_back(shape.surface);
    const auto overlap = [](const Extent& a, const Extent& b) {
        return glm::all(glm::lessThanEqual(a.low, b.high)) && glm::all(glm::lessThanEqual(b.low, a.high));
    };
    // All solids first, while every surface is whole.
    struct Solid {
        size_t shape;
        std::vector<size_t> near;
        std::vector<Vector4> planes;
    };
    std::vector<Solid> solids;
    for (size_t hider = 0; hider < placed.size(); ++hider) {
        const Shape& shape = *placed[hider].shape;
        if (shape.bottom.a < 1 || shape.top.a < 1) continue;
        std::vector<size_t> near;
        for (size_t other = 0; other < placed.size(); ++other)
            if (other != hider && placed[other].shape->bone == shape.bone && overlap(extents[hider], extents[other]))
                near.push_back(other);
        if (near.empty()) continue;
        std::vector<Vector4> planes = SolidPlanes(placed[hider].surface, extents[hider]);
        if (!planes.empty()) solids.push_back({hider, std::move(near), std::move(planes)});
    }
    for (const auto& [hider, near, planes] : solids) {
        const Extent& extent = extents[hider];
        const float margin = Distance(extent.low, extent.high) * 1e-3f;
        size_t lastOut = 0; // Neighbouring points mostly lie outside the same face.
        const auto inside = [&](Vector3 point) {
            if (glm::any(glm::lessThan(point, extent.low)) || glm::any(glm::greaterThan(point, extent.high)))
                return false;
            const auto out = [&](size_t plane) {
                return Dot(Vector3(planes[plane]), point) - planes[plane].w >= -margin;
            };
            if (out(lastOut)) return false;
            for (size_t plane = 0; plane < planes.size(); ++plane)
                if (out(plane)) {
                    lastOut = plane;
                    return false;
                }
            return true;
        };
        for (const size_t other : near) {
            Surface& surface = placed[other].surface;
            std::erase_if(surface.triangles, [&](const std::array<uint32_t, 3>& triangle) {
                return std::ranges::all_of(triangle,
                                           [&](uint32_t corner) { return inside(surface.points[corner].position); });
            });
        }
    }
}

/// Binds the vertices from `first` on to the shape's bone, and gives them their blend-shape offsets.
void Rig(Mesh& mesh, const Model& model, const Shape& shape, size_t first) {
    // The model's own node is bone 0.
    const Bone* bone = model.FindBone(shape.bone);
    const size_t count = mesh.positions.size();
    mesh.boneWeights.resize(count, {.bones = {uint8_t(bone ? bone - model.bones.data() + 1 : 0)}});
    for (size_t i = 0; i < model.blendShapes.size(); ++i) {
        BlendShape& blend = mesh.blendShapes[i];
        blend.positionOffsets.resize(count, VectorZero);
        for (const Deformation& deformation : model.blendShapes[i].second)
            if (deformation.bone == shape.bone)
                for (size_t v = first; v < count; ++v)
                    blend.positionOffsets[v] +=
                        MultiplyPoint(deformation.transform, mesh.positions[v]) - mesh.positions[v];
    }
}

/// `farOf` is the near mesh, when the version `steps` coarser is being built; `middle` builds the middle version.
Mesh Build(const Model& model, const std::optional<std::string>& part, const Mesh* farOf, int steps = 0,
           bool middle = false) {
    const Bone* partBone = part ? model.FindBone(*part) : nullptr;
    const bool rigged = model.skinned && !part;
    Mesh mesh;
    if (rigged) {
        mesh.bindPoses.emplace_back(1.f);
        for (const Bone& bone : model.bones)
            mesh.bindPoses.push_back(Trs(-bone.position, NoRotation, VectorOne));
        for (const auto& blend : model.blendShapes)
            mesh.blendShapes.push_back({.name = blend.first});
    }
    std::vector<Placed> placed;
    uint32_t seed = 0;
    for (const Shape& shape : model.shapes) {
        ++seed;
        if ((part && shape.bone != *part) || (farOf && shape.nearOnly)) continue;
        // A faceted ball keeps its twenty faces: with fewer, a tree's crown visibly pops.
        const int fewest = std::min(shape.sides, shape.form.kind == FormKind::Ball ? 5 : 4);
        const int sides = middle  ? std::max(int(std::lround(float(shape.sides) * MiddleSidesShare)), fewest)
                          : farOf ? std::max(shape.sides >> steps, fewest)
                                  : shape.sides;
        Surface surface = Place(shape, sides, seed, partBone ? partBone->position : VectorZero);
        if (const Extent extent(surface);
            farOf && Distance(extent.low, extent.high) < FarSmallestShare * float(steps) * Length(farOf->bounds.Size()))
            continue;
        placed.push_back({&shape, std::move(surface), seed});
    }
    // A skin moves its surface away from where it was built.
    std::vector<Matrix4> solids =
        rigged ? std::vector<Matrix4>{} : SolidsOf(placed, partBone ? partBone->position : VectorZero);
    DropBuried(placed);
    for (const auto& [shape, surface, shapeSeed] : placed) {
        const size_t first = mesh.positions.size();
        Append(mesh, *shape, surface, shapeSeed);
        if (rigged) Rig(mesh, model, *shape, first);
    }
    mesh.Weld();
    // Grown a shape at a time, the indices hold up to twice what they need, for as long as the model is used.
    mesh.ShrinkToFit();
    mesh.MarkChanged();
    mesh.solids = std::move(solids);
    return mesh;
}

} // namespace

Mesh BuildMesh(const Model& model, const std::optional<std::string>& part, const std::string& name) {
    Mesh mesh = Build(model, part, nullptr);
    mesh.name = name;
    // Each coarser version is worth keeping against the last one built with whole halvings of the sides.
    Mesh* finer = &mesh;
    const Mesh* halvedFrom = &mesh;
    const auto keep = [&](Mesh&& version, float below) {
        const auto triangles = float(version.TriangleCount());
        if (triangles == 0 || triangles > FarWorthwhileShare * float(halvedFrom->TriangleCount())) return false;
        auto kept = std::make_shared<Mesh>(std::move(version));
        kept->name = name;
        finer->coarser = kept;
        finer->coarserBelow = below;
        finer = kept.get();
        return true;
    };
    if (mesh.TriangleCount() >= MiddleFromTriangles) keep(Build(model, part, nullptr, 0, true), MiddleBelow);
    float below = CoarserBelow;
    for (int steps = 1; steps <= CoarserVersions; ++steps)
        if (keep(Build(model, part, &mesh, steps), below)) {
            halvedFrom = finer;
            below *= CoarserStep;
        }
    return mesh;
}

} // namespace Engine
