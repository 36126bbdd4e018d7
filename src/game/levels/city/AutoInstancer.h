#pragma once

#include "engine/render/Renderer.h"
#include "game/common/Game.h"

#include <map>
#include <unordered_set>

namespace Engine {
class Mesh;
}

namespace Vostrelin {

/// Tells how a level's repeated props are drawn. The renderer joins the copies of one mesh and material into one
/// instanced draw as it draws them, and a city's scenery lists are drawn that way from the start; this sorts the
/// level's copies by mesh and material, and by square cells of the ground, and counts those that share a cell with
/// another copy of theirs. Those copies are drawn only as far as the largest copy of their cell is large, times
/// `DistancePerUnitSize`, within `MinDrawDistance`..`MaxDrawDistance`, from the box of all its copies; the others keep
/// their drawers' own distance.
/// What moves carries an `ExcludeFromAutoInstancing` mark, on itself or a parent, and is left out.
/// It runs once, in the level's first frame, and reports to the log and the developer panel.
class AutoInstancer final : public Component {
public:
    /// Copies that a cell must hold before they count as instanced.
    static constexpr int MinInstancesToBatch = 2;
    /// How far an instanced cell is drawn for each unit of its largest copy's largest side.
    static constexpr float DistancePerUnitSize = 195;
    /// The nearest and furthest that an instanced cell is drawn, for all instancers; see `SetMaxDrawDistance`.
    static inline float MinDrawDistance = 180;
    static inline float MaxDrawDistance = 1250;

    /// Changes the furthest distance for every instancer of the scene at once; 0 or less draws instanced cells at any
    /// distance.
    static void SetMaxDrawDistance(float distance);
    /// A cell of the ground, of `cellSize` along x and z, by the floor of `position`'s x and z over it.
    static std::pair<int, int> CellKey(Vector3 position, float inverseCellSize);

    /// Looks at every renderer under `root` not yet looked at, and counts anew the combinations that it touched.
    void RegisterRenderers(Node& root);
    /// The outcome of the latest scan, as the log has it.
    const std::string& Report() const { return _report; }
    int PromotedGroups() const { return _debugPromotedGroups; }
    /// The smallest and largest distance of the instanced cells before they are held within the limits, or "-".
    const std::string& CullDistances() const { return _debugCullDistances; }
    void Describe(Fields& f) override;

private:
    struct Copy {
        Ref<Renderer> drawer;
        Vector3 position;
        Bounds box; ///< in the world
    };
    /// A cell whose copies are instanced: they come into view and leave it together, by the distance to `bounds`.
    struct Cell {
        Bounds bounds;             ///< of all its copies
        float rawDrawDistance = 0; ///< its largest copy's largest side times `DistancePerUnitSize`
    };
    struct Combo {
        const Mesh* mesh = nullptr;
        Material material;
        std::vector<Copy> copies;
        std::map<std::pair<int, int>, Cell> cells;
        int instanced = 0;
    };

    void Start() override { RegisterRenderers(GetNode()); }
    std::size_t ComboOf(const Mesh& mesh, const Material& material);
    void BuildCells(Combo& combo) const;
    /// Gives the drawers of the combination's instanced copies their cells' distances.
    void ApplyDrawDistances(const Combo& combo) const;

    float _cellSize = 100; ///< The side of a cell of the ground, in metres.

    std::vector<Combo> _byKey;
    std::unordered_set<const void*> _registered;
    int _debugTrackedTransforms = 0;
    int _debugPendingKeys = 0;
    int _debugPromotedGroups = 0;
    int _debugMaxKeyCount = 0;
    std::string _debugCullDistances = "-";
    int _instanced = 0;
    std::string _report;
};

} // namespace Vostrelin
