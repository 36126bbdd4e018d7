/*
 * Builds a decal mesh out of the scenery's own triangles. ProjectDecal drops the previous decal,
 * gathers colliders near the box and has ProcessMesh append the fitting triangles of each one's
 * mesh to a shared Output, which ApplyMesh turns into a new node with a renderer. Corners are kept
 * in two spaces on the way: world space for the vertices, and shares of the box for the overlap
 * test and the texture coordinates.
 */
#include "game/hazards/destruction/MeshDecal.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Vostrelin {

REGISTER_COMPONENT(MeshDecal);

void MeshDecal::Describe(Fields& f) {
    f("targetLayer", targetLayer);
    f("depth", depth);
    f("width", width);
    f("height", height);
    f("offset", offset);
    f("material", material);
    f("backfaceCull", backfaceCull);
    f("maxAngle", maxAngle);
    f("generateOnStart", generateOnStart);
    f("createAsChild", createAsChild);
}

void MeshDecal::Start() {
    if (generateOnStart) ProjectDecal();
}

void MeshDecal::ProjectDecal() {
    Clear();
    const Node& node = GetNode();
    const Vector3 halfSize = Vector3(width, height, depth) / 2.0f;
    // The colliders are looked for from the decal forward; the triangles taken are those of the box about the decal.
    const Vector3 center = node.Position() + node.Forward() * (depth / 2);
    std::vector<Collider*> colliders;
    Physics::OverlapBox(center, halfSize, node.Rotation(), colliders, {targetLayer});
    Log::Info("MeshDecal hits: {}", colliders.size());

    const Bounds reach{center, halfSize};
    Output out;
    for (Collider* collider : colliders) {
        const auto* source = collider->GetNode().GetInParent<MeshRenderer>();
        if (!source || !source->GetMesh() || !collider->WorldBounds().Intersects(reach)) continue;
        ProcessMesh(*source, out);
    }
    // The earlier decal is already gone by now, so a projection that finds nothing leaves none
    // behind.
    if (out.vertices.empty()) return Log::Warning("MeshDecal: No triangles projected.");
    ApplyMesh(std::move(out));
}

void MeshDecal::Clear() {
    if (_decalGO) _decalGO->Destroy();
    _decalGO = {};
    _meshRenderer = {};
}

void MeshDecal::ProcessMesh(const MeshRenderer& source, Output& out) const {
    const Mesh& mesh = *source.GetMesh();
    const Node& holder = source.GetNode();
    const Vector3 forward = GetNode().Forward();
    // Facing is compared as a cosine: 120 degrees gives -0.5, which keeps even faces turned up to
    // 30 degrees past edge-on.
    const float leastFacing = std::cos(maxAngle * DegToRad);
    // A mesh without normals goes unculled, since the lookup below would read past the end of an
    // empty list.
    const bool cull = backfaceCull && !mesh.normals.empty();
    // An incomplete triple at the end of the indices is left out.
    for (size_t first = 0; first + 2 < mesh.indices.size(); first += 3) {
        const std::array<uint32_t, 3> corners{mesh.indices[first], mesh.indices[first + 1], mesh.indices[first + 2]};
        std::array<Vector3, 3> world{}, local{};
        for (size_t i = 0; i < 3; ++i) {
            world[i] = holder.TransformPoint(mesh.positions[corners[i]]);
            local[i] = ToDecalLocal(world[i]);
        }
        if (!TriangleIntersectsBox(local[0], local[1], local[2])) continue;
        if (cull) {
            // Not normalised: where the corners' normals part, the mean is shorter and leans further before it drops.
            const Vector3 mean =
                (mesh.normals[corners[0]] + mesh.normals[corners[1]] + mesh.normals[corners[2]]) / 3.0f;
            if (Dot(holder.TransformDirection(mean), -forward) < leastFacing) continue;
        }
        // Triangles share no vertices in the output, so each one's indices run on from the current
        // count: 0, 1, 2 and then 3, 4, 5.
        const auto start = static_cast<uint32_t>(out.vertices.size());
        for (size_t i = 0; i < 3; ++i) {
            // Moved back against the projection so that the decal does not flicker against the
            // surface it was copied from.
            out.vertices.push_back(world[i] - forward * offset);
            // Triangles are not clipped, so a corner outside the box gets a coordinate outside
            // 0..1: at width 2, a corner 2 to the right of the centre gets u = 1.5.
            out.uvs.push_back(LocalToUV(local[i]));
            out.tris.push_back(start + static_cast<uint32_t>(i));
        }
    }
}

void MeshDecal::ApplyMesh(Output out) {
    _decalGO = Node::Create("GeneratedDecal");
    // The vertices are already in world space, so the node has to keep its world pose; taking on
    // the parent's would move them a second time.
    if (createAsChild) _decalGO->SetParent(GetNode(), Keep::WorldPose);
    auto decal = std::make_shared<Mesh>();
    decal->name = "DecalMesh";
    decal->positions = std::move(out.vertices);
    decal->uvs = std::move(out.uvs);
    decal->indices = std::move(out.tris);
    decal->RecalculateNormals();
    decal->MarkChanged();
    _meshRenderer = _decalGO->Add<MeshRenderer>();
    _meshRenderer->SetMesh(decal);
    _meshRenderer->material = material;
}

Vector3 MeshDecal::ToDecalLocal(Vector3 worldPos) const {
    // At width 2, a point 0.5 to the right becomes 0.25, and so u = 0.75.
    return GetNode().InverseTransformPoint(worldPos) / Vector3(width, height, depth);
}

bool MeshDecal::InBox(Vector3 p) {
    return glm::all(glm::lessThanEqual(glm::abs(p), Vector3(0.5f)));
}

bool MeshDecal::TriangleIntersectsBox(Vector3 a, Vector3 b, Vector3 c) {
    if (InBox(a) || InBox(b) || InBox(c)) return true;
    // Catches a large triangle that spans the box while all its corners lie outside.
    return Bounds::FromMinMax(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)))
        .Intersects(Bounds{VectorZero, Vector3(0.5f)});
}

} // namespace Vostrelin
