#include "engine/physics/Collider.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Rendering.h"
#include "engine/render/SpriteRenderer.h"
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
        // Hidden, not inactive: the lobby foresees the look of every renderer that is on, so that its program is not
        // first made where the pig first nears a wall, or on the results screen, whose compiling comes on top of the
        // flight's heap and raised the process's peak by 18 MB.
        for (std::size_t i = 0; i < _quads.size(); ++i) {
            _quads[i] = Instantiate(_warning, GetNode());
            _quads[i]->SetName("WarningQuad_" + std::to_string(i));
            for (Renderer* look : _quads[i]->GetAllInChildren<Renderer>())
                _looks[i].emplace_back(look);
            Show(i, false);
        }
    }

    void OnDisable() override {
        for (std::size_t i = 0; i < _quads.size(); ++i)
            Show(i, false);
        Rendering::Settings().focusPoint = RenderSettings().focusPoint;
    }

    void Show(std::size_t quad, bool shown) const {
        for (const Ref<Renderer>& look : _looks[quad])
            if (look) look->forcedOff = !shown;
    }

    void LateUpdate() override {
        if (!Pig()) {
            for (std::size_t i = 0; i < _quads.size(); ++i)
                Show(i, false);
            return;
        }
        const Vector3 pig = Rendering::Settings().focusPoint = Pig()->GetNode().Position();
        // The two nearest walls in range, from the pig to each; of two as near, the one listed first.
        std::array<std::optional<Vector3>, 2> nearest;
        for (const auto& wall : _walls) {
            if (!wall || !wall->IsActiveAndEnabled()) continue;
            // No point of a wall is nearer than its bounds; the search for the closest one is the costly part.
            const float reach = _showDistance + BoundsSlack;
            if (wall->WorldBounds().SqrDistance(pig) > reach * reach) continue;
            const Vector3 way = wall->ClosestPoint(pig) - pig;
            const float distance = SqrLength(way);
            // A pig touching a wall, or inside it, gets no square for it.
            if (distance < 0.0001f || distance > _showDistance * _showDistance) continue;
            if (!nearest[0] || distance < SqrLength(*nearest[0])) {
                nearest[1] = nearest[0];
                nearest[0] = way;
            } else if (!nearest[1] || distance < SqrLength(*nearest[1])) {
                nearest[1] = way;
            }
        }
        for (size_t i = 0; i < _quads.size(); ++i) {
            Show(i, nearest[i].has_value());
            if (!nearest[i]) continue;
            const Vector3 toWall = Normalized(*nearest[i]);
            // Over or under the pig, the square stays upright by the world's forward.
            const Vector3 up = std::abs(toWall.y) > 0.99f ? Axis::Forward : Axis::Up;
            _quads[i]->SetPositionAndRotation(pig + *nearest[i] - toWall * _surfaceOffset, LookRotation(toWall, up));
        }
    }

    /// Covers the shapes' rounding margins, which may reach past their bounds.
    static constexpr float BoundsSlack = 1;

    Template _warning;
    float _showDistance = 55;
    float _surfaceOffset = 0.2f;

    std::vector<Ref<Collider>> _walls;
    std::array<Ref<Node>, 2> _quads;
    std::array<std::vector<Ref<Renderer>>, 2> _looks; ///< The renderers of each quad.
};

REGISTER_COMPONENT(WarningWallProximity);

void WarningWallProximity::Describe(Fields& f) {
    f("_warning", _warning);
    f("_showDistance", _showDistance);
    f("_surfaceOffset", _surfaceOffset);
}

} // namespace Vostrelin
