#include "engine/render/model/ModelMesher.h"

#include <algorithm>
#include <map>

namespace Engine {
namespace {

/// The far version leaves out shapes smaller than this share of the whole.
constexpr float FarSmallestShare = 0.07f;
/// A far version is kept only when it has at most this share of the triangles.
constexpr float FarWorthwhileShare = 0.7f;
/// Steps of a faceted normal's components.
constexpr float NormalSteps = 1 << 16;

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

/// The planes of a closed convex surface, as outward normals and offsets; empty for any other surface.
std::vector<Vector4> SolidPlanes(const Surface& surface) {
    const Extent extent(surface);
    const float size = Distance(extent.low, extent.high);
    if (surface.triangles.empty() || !(size > 0)) return {};
    const float tolerance = size * 1e-4f;
    std::vector<Vector4> planes;
    for (const auto& triangle : surface.triangles) {
        const Vector3 a = surface.points[triangle[0]].position;
        const Vector3 face = Cross(surface.points[triangle[1]].position - a, surface.points[triangle[2]].position - a);
        const float area = Length(face);
        if (area <= tolerance * tolerance) continue;
        const Vector3 normal = face / area;
        planes.emplace_back(normal, Dot(normal, a));
    }
    for (const Vector4& plane : planes)
        for (const auto& point : surface.points)
            if (Dot(Vector3(plane), point.position) - plane.w > tolerance) return {};

    // Closed: every edge, between corners compared by place, is walked once each way.
    const auto key = [&](uint32_t point) {
        const glm::ivec3 cell(glm::round((surface.points[point].position - extent.low) / tolerance));
        return std::tuple(cell.x, cell.y, cell.z);
    };
    constexpr int OneBack = 1 << 16;
    std::map<std::pair<std::tuple<int, int, int>, std::tuple<int, int, int>>, int> edges;
    for (const auto& triangle : surface.triangles)
        for (size_t corner = 0; corner < 3; ++corner) {
            const auto from = key(triangle[corner]), to = key(triangle[(corner + 1) % 3]);
            if (from == to) continue;
            edges[std::pair(std::min(from, to), std::max(from, to))] += from < to ? 1 : OneBack;
        }
    for (const auto& [edge, walks] : edges)
        if (walks != 1 + OneBack) return {};
    return planes;
}

/// Leaves out the triangles that lie wholly inside a closed convex shape of the same bone, which moves and deforms
/// with them: no view from outside can see them. A shape with any transparency hides nothing.
void DropBuried(std::vector<Placed>& placed) {
    struct Solid {
        size_t shape;
        Extent extent;
        float margin;
        std::vector<Vector4> planes;
    };
    std::vector<Solid> solids;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Shape& shape = *placed[i].shape;
        if (shape.bottom.a < 1 || shape.top.a < 1) continue;
        std::vector<Vector4> planes = SolidPlanes(placed[i].surface);
        if (planes.empty()) continue;
        const Extent extent(placed[i].surface);
        solids.push_back({i, extent, Distance(extent.low, extent.high) * 1e-3f, std::move(planes)});
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        Surface& surface = placed[i].surface;
        const auto inside = [&](const Solid& solid, Vector3 point) {
            if (glm::any(glm::lessThan(point, solid.extent.low)) ||
                glm::any(glm::greaterThan(point, solid.extent.high)))
                return false;
            return std::ranges::all_of(solid.planes, [&](const Vector4& plane) {
                return Dot(Vector3(plane), point) - plane.w < -solid.margin;
            });
        };
        std::erase_if(surface.triangles, [&](const std::array<uint32_t, 3>& triangle) {
            return std::ranges::any_of(solids, [&](const Solid& solid) {
                return solid.shape != i && placed[solid.shape].shape->bone == placed[i].shape->bone &&
                       std::ranges::all_of(
                           triangle, [&](uint32_t corner) { return inside(solid, surface.points[corner].position); });
            });
        });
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

/// `farOf` is the near mesh, when the far version is being built.
Mesh Build(const Model& model, const std::optional<std::string>& part, const Mesh* farOf) {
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
        const int sides = farOf ? std::max(shape.sides / 2, fewest) : shape.sides;
        Surface surface = Place(shape, sides, seed, partBone ? partBone->position : VectorZero);
        if (const Extent extent(surface);
            farOf && Distance(extent.low, extent.high) < FarSmallestShare * Length(farOf->bounds.Size()))
            continue;
        placed.push_back({&shape, std::move(surface), seed});
    }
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
    return mesh;
}

} // namespace

Mesh BuildMesh(const Model& model, const std::optional<std::string>& part, const std::string& name) {
    Mesh mesh = Build(model, part, nullptr);
    mesh.name = name;
    auto coarse = std::make_shared<Mesh>(Build(model, part, &mesh));
    coarse->name = name;
    const auto triangles = float(coarse->TriangleCount());
    if (triangles > 0 && triangles <= FarWorthwhileShare * float(mesh.TriangleCount()))
        mesh.coarser = std::move(coarse);
    return mesh;
}

} // namespace Engine
