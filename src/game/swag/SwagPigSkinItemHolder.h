#pragma once

#include "game/swag/NodePose.h"

namespace Vostrelin {

/// A skin's mount for one type of swag item. It fits single items to this skin, and follows one of the body's blend
/// shapes from its narrow pose to its wide one.
class SwagPigSkinItemHolder final : public Component {
public:
    /// Where items are spawned, and what the blend moves: the mount itself unless another node is named.
    Node& ItemHolder() const { return _itemHolder ? *_itemHolder : GetNode(); }
    const std::string& Shape() const { return _shape; }
    /// For items that must not follow the mount's tilt.
    const NodePose& UprightPose() const { return _upright; }

    /// The pose this skin gives that item on a narrow body; none when it has no pose of its own for it.
    std::optional<NodePose> ItemPoseOf(std::string_view itemId) const;
    /// False when this skin has no pose for that item. Places the item at the current blend; the mount stays.
    bool PoseItem(Node& item, std::string_view itemId);
    void ApplyBlend(float t);
    /// The pose the mount starts in, once: when it is made, or at its first blend.
    void CaptureDefaultPose();

    void Describe(Fields& f) override;

private:
    void OnCreate() override { CaptureDefaultPose(); }

    struct ItemPose {
        NodePose narrow;
        std::optional<NodePose> wide;

        /// A scale of zero stands for one on a narrow body; a wide scale is taken as it is.
        NodePose Narrow() const;
        void Place(Node& item, float t) const { Narrow().Towards(wide.value_or(Narrow()), t).ApplyTo(item); }
        void Describe(Fields& f);
    };

    const ItemPose* FindPose(std::string_view itemId) const;

    Ref<Node> _itemHolder;
    std::string _shape = "legs";
    /// Without it, the pose that the mount starts in.
    std::optional<NodePose> _narrow;
    std::optional<NodePose> _default;
    /// Without it, the mount stays where it is.
    std::optional<NodePose> _wide;
    NodePose _upright;
    OrderedMap<std::string, ItemPose> _itemPoses;

    std::vector<std::pair<Ref<Node>, const ItemPose*>> _posed;
    float _blend = 0;
};

} // namespace Vostrelin
