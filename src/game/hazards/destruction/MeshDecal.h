#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Layers.h"
#include "game/common/Game.h"

namespace Engine {
class Mesh;
class MeshRenderer;
} // namespace Engine

namespace Vostrelin {

/// Lays a decal on the scenery ahead of it, by copying whole the triangles that reach into its box into a mesh of its
/// own, a hair nearer, and mapping the box's right and up onto the texture.
class MeshDecal final : public Component {
public:
    /// Drops the decal laid before, and lays it anew.
    void ProjectDecal();
    void Clear();

    void Describe(Fields& f) override;

private:
    struct Output {
        std::vector<Vector3> vertices; ///< in the world's space
        std::vector<Vector2> uvs;
        std::vector<uint32_t> tris;
    };

    // At the start, not at creation: the scenery may not be there yet.
    void Start() override;
    void ProcessMesh(const MeshRenderer& source, Output& out) const;
    void ApplyMesh(Output out);
    /// In the node's space, as a share of the box: inside it each coordinate lies within -0.5..0.5.
    Vector3 ToDecalLocal(Vector3 worldPos) const;
    static Vector2 LocalToUV(Vector3 p) { return {p.x + 0.5f, p.y + 0.5f}; }
    static bool InBox(Vector3 p);
    /// Of corners in the box's shares; whole triangles are copied, so an overlap of their bounds is enough.
    static bool TriangleIntersectsBox(Vector3 a, Vector3 b, Vector3 c);

    LayerMask targetLayer = LayerMask::All();
    float depth = 2;  ///< along forward
    float width = 2;  ///< along right, the texture's u
    float height = 2; ///< along up, the texture's v
    float offset = 0.002f;
    Material material;
    bool backfaceCull = false;
    float maxAngle = 120; ///< degrees from the way back to the projector
    bool generateOnStart = true;
    bool createAsChild = true;

    Ref<Node> _decalGO;
    Ref<MeshRenderer> _meshRenderer;
};

} // namespace Vostrelin
