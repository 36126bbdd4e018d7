#pragma once

#include "game/swag/NodePose.h"

namespace Engine {
class SkinnedMeshRenderer;
}

namespace Vostrelin {

/// Inside an item: picks its model's pose by the skin and part that it hangs under, and shifts it with one of the
/// body's blend shapes.
class SwagItemSkinPose final : public Component {
public:
    void Refresh();
    void Describe(Fields& f) override;

private:
    struct Pose {
        std::string skinNameContains;
        std::string partName;
        NodePose pose;
        /// Added at the followed shape's full weight.
        Vector3 shapeOffset{0};

        /// 0 when it does not fit; a skin's name counts for more than a part's.
        int Score(const Node& item) const;
        void Describe(Fields& f);
    };

    void OnEnable() override { Refresh(); }
    void OnHierarchyChanged() override { Refresh(); }
    void LateUpdate() override;
    const Pose& FindMatch() const;
    void FindShapeBody();
    float FollowedWeight() const;

    Ref<Node> _model;
    Pose _default;
    std::vector<Pose> _skins;
    /// The end of the shape's name.
    std::string _followShape;

    Ref<SkinnedMeshRenderer> _shapeBody;
    int _shapeIndex = -1;
    float _appliedWeight = 0;
};

} // namespace Vostrelin
