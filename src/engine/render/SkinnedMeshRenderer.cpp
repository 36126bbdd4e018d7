/*
 * Deforms a mesh on the processor by blend shapes and bones and submits the result. `AdoptMesh`
 * notices a changed mesh and works out a rest box for each bone, so it runs before anything that
 * uses `_adopted`. `Submit` picks the versions to draw and to cast shadows, and `Pose` copies
 * each, adds the blend shapes and then moves the vertices by the bones. `WorldBounds` carries the
 * bones' boxes along instead of posing vertices.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/DrawList.h"

namespace Engine {
namespace {

REGISTER_COMPONENT(SkinnedMeshRenderer);

/// From a node's space to an ancestor's, by local poses alone, which stay exact far from the world's origin.
Matrix4 ToAncestor(const Node& node, const Node* ancestor) {
    Matrix4 matrix(1);
    // The ancestor must be the node itself, which gives the identity, or lie above it. Null goes
    // on through the root.
    for (const Node* link = &node; link != ancestor; link = link->ParentPointer())
        matrix = Trs(link->LocalPosition(), link->LocalRotation(), link->LocalScale()) * matrix;
    return matrix;
}

void Include(std::optional<Bounds>& all, const Bounds& part) {
    if (all)
        all->Encapsulate(part);
    else
        all = part;
}

} // namespace

int SkinnedMeshRenderer::BlendShapeCount() const {
    return GetMesh() ? static_cast<int>(GetMesh()->blendShapes.size()) : 0;
}

int SkinnedMeshRenderer::BlendShapeIndex(std::string_view name) const {
    return GetMesh() ? GetMesh()->BlendShapeIndex(name) : -1;
}

float SkinnedMeshRenderer::BlendShapeWeight(int index) const {
    return index >= 0 && index < std::ssize(_blendShapeWeights) ? _blendShapeWeights[index] : 0;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) return;
    // Weights are stored only once one is set. Setting index 2 of five shapes on an empty list
    // makes five entries, the others 0.
    _blendShapeWeights.resize(BlendShapeCount());
    _blendShapeWeights[index] = weight;
}

const Mesh& SkinnedMeshRenderer::Posed() {
    AdoptMesh();
    // Poses the full mesh into the buffer that `Submit` also uses, so the result holds only until
    // the next posing.
    return _adopted ? Pose(*_adopted, _drawn) : _drawn.mesh;
}

const Mesh& SkinnedMeshRenderer::Pose(const Mesh& rest, Posing& into) const {
    Mesh& posed = into.mesh;
    // Posing leaves these parts alone, so they are copied only when the source is another mesh
    // than last time.
    if (std::exchange(into.from, &rest) != &rest) {
        posed.name = rest.name;
        posed.colors = rest.colors;
        posed.uvs = rest.uvs;
        posed.finishes = rest.finishes;
        posed.indices = rest.indices;
    }
    // Taken afresh each time, because the blend shapes add to them and would otherwise pile up
    // from frame to frame.
    posed.positions = rest.positions;
    posed.normals = rest.normals;
    ApplyBlendShapes(rest, posed);
    ApplyBones(rest, posed);
    posed.MarkChanged();
    return posed;
}

Bounds SkinnedMeshRenderer::WorldBounds() const {
    AdoptMesh();
    std::optional<Bounds> all;
    for (std::size_t bone = 0; bone < _boneBounds.size(); ++bone) {
        if (!_boneBounds[bone]) continue;
        // A missing bone leaves its vertices where the node has them, which agrees with the
        // identity that `SkinMatrix` gives.
        const bool bound = bone < bones.size() && bones[bone];
        Include(all, _boneBounds[bone]->Transformed(bound ? bones[bone]->LocalToWorld() * _adopted->bindPoses[bone]
                                                          : GetNode().LocalToWorld()));
    }
    return all ? *all : MeshRenderer::WorldBounds();
}

void SkinnedMeshRenderer::Submit(DrawList& list) {
    AdoptMesh();
    if (!_adopted) return;
    const auto [drawn, caster] = list.DetailFor(*_adopted, WorldBounds());
    const Mesh& posed = Pose(*drawn, _drawn);
    // The shadow's version has a buffer of its own, because the list is given both at once; when
    // they are the same mesh, it is posed once.
    list.Add(posed, caster == drawn ? posed : Pose(*caster, _caster), GetNode().LocalToWorld(), material);
}

void SkinnedMeshRenderer::Describe(Fields& f) {
    MeshRenderer::Describe(f);
    f("bones", bones);
    f("blendShapeWeights", _blendShapeWeights);
}

Matrix4 SkinnedMeshRenderer::SkinMatrix(std::size_t bone) const {
    if (bone >= bones.size() || !bones[bone]) return Matrix4(1);
    const Node* common = &GetNode();
    while (common && !bones[bone]->IsChildOf(*common))
        common = common->ParentPointer();
    // Leads from the rest mesh through the bone back into the node's space, as `Submit` passes the
    // node's matrix separately. With the node at x = 2, the bone at 5 under the same parent and a
    // bind pose of -3, the sum is 0; moving the bone to 6 shifts its vertices by 1.
    return Inverse(ToAncestor(GetNode(), common)) * ToAncestor(*bones[bone], common) * _adopted->bindPoses[bone];
}

void SkinnedMeshRenderer::AdoptMesh() const {
    if (_adopted == GetMesh()) return;
    _adopted = GetMesh();
    // Forces `Pose` to copy everything again, even if a new mesh has the old one's address.
    _drawn.from = _caster.from = nullptr;
    _boneBounds.assign(_adopted ? _adopted->bindPoses.size() : 0, std::nullopt);
    if (_boneBounds.empty()) return;
    for (std::size_t vertex = 0; vertex < _adopted->boneWeights.size(); ++vertex) {
        const BoneWeights& skin = _adopted->boneWeights[vertex];
        // Only weights above 0 count, or an unused slot would stretch the box of whichever bone it
        // names.
        for (std::size_t i = 0; i < skin.bones.size(); ++i)
            if (skin.weights[i] > 0) Include(_boneBounds.at(skin.bones[i]), {_adopted->positions[vertex], VectorZero});
    }
}

void SkinnedMeshRenderer::ApplyBlendShapes(const Mesh& rest, Mesh& posed) const {
    for (int index = 0; index < std::ssize(rest.blendShapes); ++index) {
        // Half of `FullWeight` adds half of each offset. The index is the same for coarser
        // versions, so their shapes must keep the full mesh's order.
        const float weight = BlendShapeWeight(index) / FullWeight;
        if (weight == 0) continue;
        const BlendShape& shape = rest.blendShapes[index];
        for (std::size_t i = 0; i < shape.positionOffsets.size(); ++i)
            posed.positions[i] += shape.positionOffsets[i] * weight;
        for (std::size_t i = 0; i < shape.normalOffsets.size(); ++i)
            posed.normals[i] += shape.normalOffsets[i] * weight;
    }
}

void SkinnedMeshRenderer::ApplyBones(const Mesh& rest, Mesh& posed) const {
    // Bind poses come from the full mesh but weights from the version being posed, so a coarser
    // one must number its bones alike.
    if (_adopted->bindPoses.empty()) return;
    std::vector<glm::mat4x3> matrices;
    for (std::size_t bone = 0; bone < _adopted->bindPoses.size(); ++bone)
        matrices.emplace_back(SkinMatrix(bone));

    for (std::size_t vertex = 0; vertex < rest.boneWeights.size(); ++vertex) {
        const BoneWeights& skin = rest.boneWeights[vertex];
        const Vector4 position(posed.positions[vertex], 1);
        // The 0 keeps a bone's translation out of the normal, where the position's 1 lets it in.
        // The upward axis only fills in for a missing normal and is not stored.
        const Vector4 normal(vertex < posed.normals.size() ? posed.normals[vertex] : Axis::Up, 0);
        Vector3 movedPosition(0), movedNormal(0);
        for (std::size_t i = 0; i < skin.bones.size(); ++i) {
            if (skin.weights[i] == 0) continue;
            // Sums the places each bone would put the vertex: weights of 0.75 and 0.25, with the
            // first bone moved by 4 and the second still, move it by 3. The weights must add up to
            // 1 for it to keep its place at rest.
            movedPosition += matrices[skin.bones[i]] * position * skin.weights[i];
            movedNormal += matrices[skin.bones[i]] * normal * skin.weights[i];
        }
        posed.positions[vertex] = movedPosition;
        if (vertex < posed.normals.size()) posed.normals[vertex] = movedNormal;
    }
}

} // namespace Engine
