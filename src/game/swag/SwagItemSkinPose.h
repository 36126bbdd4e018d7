#pragma once

#include "game/common/Game.h"

namespace Engine {
class SkinnedMeshRenderer;
}

namespace Vostrelin {

/// Inside an item's template: fits the item to the skin it hangs on, by the names of the objects above it, and moves
/// it along with one of that skin's body shapes as the body widens.
class SwagItemSkinPose final : public Component {
public:
    struct Pose {
        /// Some object above the item has a name that contains this, whatever the case.
        std::string skinNameContains;
        /// Some object above the item has exactly this name, whatever the case.
        std::string partName;
        Vector3 position{0};
        Vector3 rotation{0}; ///< Euler degrees
        Vector3 scale{1};
        /// Added to the position at the full weight of the followed shape.
        Vector3 shapeOffset{0};

        void Describe(Fields& f);
    };

    void Refresh();
    /// The pose that the skin above takes, if any: more names matched win, a skin's name before a part's.
    const Pose* FindMatch() const;

    void Describe(Fields& f) override;

private:
    void OnEnable() override { Refresh(); }
    void LateUpdate() override;
    void FindShapeBody();
    float FollowedWeight() const;

    Ref<Node> _model;
    Pose _default;
    std::vector<Pose> _skins;
    std::string _followShape;

    Ref<SkinnedMeshRenderer> _shapeBody;
    int _shapeIndex = -1;
    float _appliedWeight = -1;
    const Node* _checkedParent = nullptr;
    Pose _applied;
};

} // namespace Vostrelin
