#include "game/swag/SwagItemSkinPose.h"

#include "engine/core/Strings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagItemSkinPose);

void SwagItemSkinPose::Pose::Describe(Fields& f) {
    f("skinNameContains", skinNameContains);
    f("partName", partName);
    pose.Describe(f);
    f("shapeOffset", shapeOffset);
}

void SwagItemSkinPose::Describe(Fields& f) {
    f("_model", _model);
    f("_default", _default);
    f("_skins", _skins);
    f("_followShape", _followShape);
}

int SwagItemSkinPose::Pose::Score(const Node& item) const {
    bool skinFits = skinNameContains.empty(), partFits = partName.empty();
    for (const Node* above = item.ParentPointer(); above; above = above->ParentPointer()) {
        skinFits |= Strings::ContainsIgnoreCase(above->Name(), skinNameContains);
        partFits |= Strings::EqualsIgnoreCase(above->Name(), partName);
    }
    if (!skinFits || !partFits) return 0;
    return (skinNameContains.empty() ? 0 : 2) + (partName.empty() ? 0 : 1);
}

const SwagItemSkinPose::Pose& SwagItemSkinPose::FindMatch() const {
    const auto best = std::ranges::max_element(_skins, {}, [this](const Pose& pose) { return pose.Score(GetNode()); });
    return best != _skins.end() && best->Score(GetNode()) > 0 ? *best : _default;
}

void SwagItemSkinPose::FindShapeBody() {
    const auto* rig = _followShape.empty() ? nullptr : GetNode().GetInParent<SkinReferences>();
    _shapeBody = rig ? rig->BodyRenderer() : nullptr;
    _shapeIndex = _shapeBody ? SkinReferences::FindBlendShapeIndex(*_shapeBody, _followShape) : -1;
}

float SwagItemSkinPose::FollowedWeight() const {
    return _shapeBody && _shapeIndex >= 0 ? _shapeBody->BlendShapeWeight(_shapeIndex) : 0;
}

void SwagItemSkinPose::Refresh() {
    FindShapeBody();
    _appliedWeight = FollowedWeight();
    const Pose& match = FindMatch();
    NodePose pose = match.pose;
    pose.position += match.shapeOffset * (_appliedWeight / SkinnedMeshRenderer::FullWeight);
    pose.ApplyTo(*_model);
}

void SwagItemSkinPose::LateUpdate() {
    constexpr float LeastWeightChange = 0.5f;
    if (std::abs(FollowedWeight() - _appliedWeight) > LeastWeightChange) Refresh();
}

} // namespace Vostrelin
