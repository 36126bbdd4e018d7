#pragma once

#include "engine/render/Material.h"
#include "game/common/Game.h"

#include <unordered_set>

namespace Engine {
class Mesh;
}

namespace Vostrelin {

/// Tells how a level's repeated props are drawn. The renderer joins the copies of one mesh and material into one
/// instanced draw as it draws them, and a city's scenery lists are drawn that way from the start; this sorts the
/// level's copies by mesh and material, and by square cells of the ground, and counts those that share a cell with
/// another copy of theirs. It runs once, in the level's first frame, and reports to the log and the developer panel.
class AutoInstancer final : public Component {
public:
    /// Copies that a cell must hold before they count as instanced.
    static constexpr int MinInstancesToBatch = 2;

    /// Looks at every renderer under `root` not yet looked at, and counts anew the combinations that it touched.
    void RegisterRenderers(Node& root);
    /// The outcome of the latest scan, as the log has it.
    const std::string& Report() const { return _report; }
    int PromotedGroups() const { return _debugPromotedGroups; }
    void Describe(Fields& f) override;

private:
    struct Combo {
        const Mesh* mesh = nullptr;
        Material material;
        std::vector<Vector3> copies; ///< where each stands
        int instanced = 0;
    };

    void Start() override { RegisterRenderers(GetNode()); }
    std::size_t ComboOf(const Mesh& mesh, const Material& material);
    int CountInstanced(const Combo& combo) const;

    float _cellSize = 100; ///< The side of a cell of the ground, in metres.

    std::vector<Combo> _byKey;
    std::unordered_set<const void*> _registered;
    int _debugTrackedTransforms = 0;
    int _debugPendingKeys = 0;
    int _debugPromotedGroups = 0;
    int _debugMaxKeyCount = 0;
    int _instanced = 0;
    std::string _report;
};

} // namespace Vostrelin
