#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Engine {

/// Draws a mesh bent by bones and blend shapes. Fields: "mesh", "bones" (one node for each of the mesh's bind poses)
/// and "blendShapeWeights".
class SkinnedMeshRenderer : public MeshRenderer {
public:
    /// A blend shape is fully applied at this weight.
    static constexpr float FullWeight = 100;

    std::vector<Ref<Node>> bones;

    int BlendShapeCount() const;
    /// -1 when the mesh has none of that name.
    int BlendShapeIndex(std::string_view name) const;
    float BlendShapeWeight(int index) const;
    /// An index that the mesh does not have is ignored.
    void SetBlendShapeWeight(int index, float weight);

    /// The mesh as it is posed now, in the node's space.
    const Mesh& Posed();

    /// Follows the bones, so a ragdoll that has left its root behind is still in view.
    Bounds WorldBounds() const override;
    void Submit(DrawList& list) override;
    void Describe(Fields& f) override;

private:
    Matrix4 SkinMatrix(std::size_t bone) const;
    void AdoptMesh() const;
    /// A pose of the mesh or one of its coarser versions.
    struct Posing {
        const Mesh* from = nullptr;
        Mesh mesh;
    };
    /// `rest` is the mesh or one of its coarser versions.
    const Mesh& Pose(const Mesh& rest, Posing& into) const;
    void ApplyBlendShapes(const Mesh& rest, Mesh& posed) const;
    void ApplyBones(const Mesh& rest, Mesh& posed) const;

    std::vector<float> _blendShapeWeights;
    mutable std::shared_ptr<const Mesh> _adopted; ///< the mesh that the two below were made for
    mutable std::vector<std::optional<Bounds>> _boneBounds;
    mutable Posing _drawn, _caster;
};

} // namespace Engine
