#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Rendering.h"
#include "game/flight/PigController.h"
#include "game/hazards/PigAwareProp.h"

namespace Vostrelin {

/// Lays a warning square on the two nearest of the unseen walls below it, where the pig is closest to each.
class WarningWallProximity final : public PigAwareProp {
public:
    void ResetState() override {}
    void Describe(Fields& f) override;

private:
    void OnCreate() override {
        for (Collider* wall : GetNode().GetAllInChildren<Collider>(Search::IncludeInactive))
            _walls.emplace_back(wall);
        // The walls themselves are never seen: only the squares are.
        for (Renderer* look : GetNode().GetAllInChildren<Renderer>(Search::IncludeInactive))
            look->SetEnabled(false);
        const std::shared_ptr<const Mesh> mesh = BuildQuad();
        for (std::size_t i = 0; i < _quads.size(); ++i)
            _quads[i] = CreateQuad(mesh, i);
    }

    std::shared_ptr<const Mesh> BuildQuad() const {
        auto quad = std::make_shared<Mesh>(Mesh::Quad(_quadSize));
        quad->name = "WarningQuad";
        const float half = _quadSize / 2;
        quad->bounds = {VectorZero, {half, half, 0.5f}};
        return quad;
    }

    /// Hidden, not inactive: the lobby foresees the look of every renderer that is on, so that its program is not
    /// first made where the pig first nears a wall, or on the results screen, whose compiling comes on top of the
    /// flight's heap and raised the process's peak by 18 MB.
    Ref<MeshRenderer> CreateQuad(const std::shared_ptr<const Mesh>& mesh, std::size_t index) {
        const Ref<Node> node = Node::Create("WarningQuad_" + std::to_string(index), GetNode());
        node->SetLocalPosition(VectorZero);
        node->SetLocalRotation(NoRotation);
        node->SetLocalScale(VectorOne);
        MeshRenderer& look = node->Add<MeshRenderer>();
        look.SetMesh(mesh);
        if (_warningMaterial) look.material = *_warningMaterial;
        look.castShadows = false;
        look.receiveShadows = false;
        look.forcedOff = true;
        return look;
    }

    void OnDisable() override {
        HideQuads(0);
        Rendering::Settings().focusPoint = RenderSettings().focusPoint;
    }

    void HideQuads(std::size_t from) const {
        for (std::size_t i = from; i < _quads.size(); ++i)
            if (_quads[i]) _quads[i]->forcedOff = true;
    }

    void Place(MeshRenderer& quad, const Vector3& closest, const Vector3& pig) const {
        const Vector3 away = pig - closest;
        const Vector3 normal = Length(away) > 0.00001f ? Normalized(away) : VectorZero;
        // Over or under the pig, the square stays upright by the world's forward.
        const Vector3 up = std::abs(normal.y) > 0.99f ? Axis::Forward : Axis::Up;
        quad.GetNode().SetPositionAndRotation(closest + normal * _surfaceOffset, LookRotation(-normal, up));
        quad.forcedOff = false;
    }

    void LateUpdate() override {
        if (!_pig && Time::UnscaledNow() >= _nextSearch) {
            _nextSearch = Time::UnscaledNow() + _searchInterval;
            if (PigController* pig = Pig()) _pig = *pig;
        }
        if (!_pig || !_warningMaterial) return HideQuads(0);
        const Vector3 pig = _pig->GetNode().Position();
        Rendering::Settings().focusPoint = pig;
        // The two nearest walls in range, with the point of each closest to the pig; of two as near, the one listed
        // first.
        std::array<Vector3, 2> closest;
        std::array<float, 2> nearest{Infinity, Infinity};
        for (const auto& wall : _walls) {
            if (!wall || !wall->IsActiveAndEnabled()) continue;
            // No point of a wall is nearer than its bounds; the search for the closest one is the costly part.
            const float reach = _showDistance + BoundsSlack;
            if (wall->WorldBounds().SqrDistance(pig) > reach * reach) continue;
            const Vector3 point = wall->ClosestPoint(pig);
            const float distance = SqrLength(point - pig);
            // A pig touching a wall, or inside it, gets no square for it.
            if (distance < 0.0001f || distance > _showDistance * _showDistance) continue;
            if (distance < nearest[0]) {
                nearest[1] = nearest[0];
                closest[1] = closest[0];
                nearest[0] = distance;
                closest[0] = point;
            } else if (distance < nearest[1]) {
                nearest[1] = distance;
                closest[1] = point;
            }
        }
        std::size_t placed = 0;
        while (placed < _quads.size() && nearest[placed] < Infinity) {
            Place(*_quads[placed], closest[placed], pig);
            ++placed;
        }
        HideQuads(placed);
    }

    /// Covers the shapes' rounding margins, which may reach past their bounds.
    static constexpr float BoundsSlack = 1;

    std::optional<Material> _warningMaterial; ///< Without one, no warning is shown.
    float _showDistance = 55;
    float _quadSize = 110;
    float _surfaceOffset = 0.2f;
    float _searchInterval = 1;

    std::vector<Ref<Collider>> _walls;
    std::array<Ref<MeshRenderer>, 2> _quads;
    Ref<PigController> _pig;
    float _nextSearch = 0; ///< Unscaled time of the next search for the pig while none is known.
};

REGISTER_COMPONENT(WarningWallProximity);

void WarningWallProximity::Describe(Fields& f) {
    f("_warningMaterial", _warningMaterial);
    f("_showDistance", _showDistance);
    f("_quadSize", _quadSize);
    f("_surfaceOffset", _surfaceOffset);
    f("_searchInterval", _searchInterval);
}

} // namespace Vostrelin
