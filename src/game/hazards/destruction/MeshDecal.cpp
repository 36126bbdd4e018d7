#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Lays a decal on the scenery ahead of it, by copying the triangles that reach into its box.
class MeshDecal final : public Component {
public:
    void Describe(Fields& f) override;

private:
    Vector3 Size() const { return {width, height, depth}; }

    // Not at creation: the scenery may not be there yet.
    void Start() override {
        const Node& node = GetNode();
        std::vector<Collider*> colliders;
        Physics::OverlapBox(node.Position() + node.Forward() * (depth / 2), Size() / 2.0f, node.Rotation(), colliders,
                            {targetLayer});
        Log::Info("MeshDecal hits: {}", colliders.size());

        const auto decal = std::make_shared<Mesh>();
        decal->name = "DecalMesh";
        for (const Collider* collider : colliders)
            if (const auto* source = collider->GetNode().GetInParent<MeshRenderer>(); source && source->GetMesh())
                ProcessMesh(*source, *decal);
        if (decal->positions.empty()) return Log::Warning("MeshDecal: No triangles projected.");
        decal->RecalculateNormals();
        decal->MarkChanged();

        auto& renderer = Node::Create("GeneratedDecal", GetNode())->Add<MeshRenderer>();
        renderer.SetMesh(decal);
        renderer.material = material;
    }

    void ProcessMesh(const MeshRenderer& source, Mesh& decal) const {
        const Mesh& mesh = *source.GetMesh();
        const Matrix4 toLocal = GetNode().WorldToLocal() * source.GetNode().LocalToWorld();
        for (size_t first = 0; first + 2 < mesh.indices.size(); first += 3) {
            const auto corner = [&](size_t i) {
                return MultiplyPoint(toLocal, mesh.positions[mesh.indices[first + i]]);
            };
            const Vector3 a = corner(0), b = corner(1), c = corner(2);
            if (!Bounds::FromMinMax(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)))
                     .Intersects(Bounds::FromSize(VectorZero, Size())))
                continue;
            if (backfaceCull && Angle(Cross(b - a, c - a), Axis::Back) > maxAngle) continue;
            for (const Vector3& point : {a, b, c}) {
                decal.indices.push_back(static_cast<uint32_t>(decal.positions.size()));
                decal.positions.push_back(point + Axis::Back * offset);
                decal.uvs.push_back(Vector2(point / Size()) + 0.5f);
            }
        }
    }

    LayerMask targetLayer = LayerMask::All();
    float depth = 2;
    float width = 2;
    float height = 2;
    float offset = 0.002f;
    Material material;
    bool backfaceCull = false;
    float maxAngle = 120;
};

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
}

} // namespace Vostrelin
