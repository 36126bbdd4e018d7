/*
 * Picks a pose for an item's model from the names of the nodes above it, then shifts it by the
 * weight of one blend shape found on a body in the same hierarchy. Refresh does the whole job: it
 * remembers the parent, chooses the pose, finds the body and writes the model's local transform.
 * It runs on enable, and LateUpdate repeats it when the parent changes or the weight drifts from
 * the one last applied.
 */
#include "game/swag/SwagItemSkinPose.h"

#include "engine/core/Strings.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Vostrelin {
namespace {

/// A refresh for every smaller change of the followed weight would only move the item by a hair.
constexpr float WeightTolerance = 0.5f;

bool AnyAbove(const Node& item, const std::function<bool(const std::string&)>& matches) {
    for (const Node* node = item.ParentPointer(); node; node = node->ParentPointer())
        if (matches(node->Name())) return true;
    return false;
}

bool IsInside(const Node& node, const Node& item) {
    return &node == &item || node.IsChildOf(item);
}

} // namespace

REGISTER_COMPONENT(SwagItemSkinPose);

void SwagItemSkinPose::Pose::Describe(Fields& f) {
    f("skinNameContains", skinNameContains);
    f("partName", partName);
    f("position", position);
    f("rotation", rotation);
    f("scale", scale);
    f("shapeOffset", shapeOffset);
}

void SwagItemSkinPose::Describe(Fields& f) {
    f.Optional("_model", _model);
    f("_default", _default);
    f("_skins", _skins);
    f("_followShape", _followShape);
}

void SwagItemSkinPose::Refresh() {
    // Stored even when there is no model, so that LateUpdate sees an unchanged parent and does not
    // call Refresh again every frame.
    _checkedParent = GetNode().ParentPointer();
    if (!_model) return;
    const Pose* match = FindMatch();
    _applied = match ? *match : _default;
    FindShapeBody();
    _appliedWeight = FollowedWeight();
    // A weight of 50 adds half of shapeOffset; with no body found the weight is 0 and the position
    // stays as configured.
    _model->SetLocalPosition(_applied.position + _applied.shapeOffset * (_appliedWeight / 100));
    _model->SetLocalRotation(Euler(_applied.rotation));
    _model->SetLocalScale(_applied.scale);
}

const SwagItemSkinPose::Pose* SwagItemSkinPose::FindMatch() const {
    const Pose* best = nullptr;
    int bestScore = 0;
    for (const Pose& pose : _skins) {
        if (pose.skinNameContains.empty() && pose.partName.empty()) continue;
        const std::string skin = Strings::ToLower(pose.skinNameContains);
        if (!skin.empty() && !AnyAbove(GetNode(), [&](const std::string& name) {
                return Strings::ToLower(name).find(skin) != std::string::npos;
            }))
            continue;
        if (!pose.partName.empty() && !AnyAbove(GetNode(), [&](const std::string& name) {
                return Strings::EqualsIgnoreCase(name, pose.partName);
            }))
            continue;
        // A skin name counts 2 and a part name 1, so a pose that matches on both scores 3. Only a
        // higher score replaces the best, so of equal poses the first in the list wins.
        const int score = (skin.empty() ? 0 : 2) + (pose.partName.empty() ? 0 : 1);
        if (score > bestScore) {
            best = &pose;
            bestScore = score;
        }
    }
    return best;
}

void SwagItemSkinPose::FindShapeBody() {
    _shapeBody = nullptr;
    _shapeIndex = -1;
    if (_followShape.empty() || !GetNode().ParentPointer()) return;
    const Node* top = &GetNode();
    while (top->ParentPointer())
        top = top->ParentPointer();
    for (SkinnedMeshRenderer* body : top->GetAllInChildren<SkinnedMeshRenderer>(Search::IncludeInactive)) {
        // The item's own meshes are passed over, so that it follows the body and not itself.
        if (!body->GetMesh() || IsInside(body->GetNode(), GetNode())) continue;
        const auto& shapes = body->GetMesh()->blendShapes;
        const auto found =
            std::ranges::find_if(shapes, [&](const BlendShape& shape) { return shape.name.ends_with(_followShape); });
        if (found == shapes.end()) continue;
        _shapeBody = body;
        _shapeIndex = static_cast<int>(found - shapes.begin());
        return;
    }
}

float SwagItemSkinPose::FollowedWeight() const {
    return _shapeBody && _shapeIndex >= 0 ? _shapeBody->BlendShapeWeight(_shapeIndex) : 0;
}

void SwagItemSkinPose::LateUpdate() {
    // Drift is measured from the weight last applied, so slow changes add up: after 40, a weight
    // of 40.4 is left alone and 40.6 refreshes.
    if (GetNode().ParentPointer() != _checkedParent ||
        (_shapeBody && std::abs(FollowedWeight() - _appliedWeight) > WeightTolerance))
        Refresh();
}

} // namespace Vostrelin
