/*
 * Makes the follower's height and its own size depend on the target's local x scale, both only
 * while `_useScale` is set.
 */
#include "game/common/scene/XZFollowerWithScale.h"

namespace Vostrelin {
namespace {

REGISTER_COMPONENT(XZFollowerWithScale);

constexpr float HeightPerScale = 0.85f;
constexpr float SmallestScale = 0.3f;
constexpr float ScaleGrowth = 0.1f;
constexpr float FullyGrownTargetScale = 4;

} // namespace

void XZFollowerWithScale::Describe(Fields& f) {
    XZFollower::Describe(f);
    f("_useScale", _useScale);
}

float XZFollowerWithScale::HeightFactor(const Node& target) const {
    // A target of scale 2 multiplies the offset's height by 1.7, one of scale 1 by 0.85.
    return _useScale ? target.LocalScale().x * HeightPerScale : 1;
}

void XZFollowerWithScale::AdaptTo(const Node& target) {
    if (!_useScale) return;
    const float grown = InverseLerp(1, FullyGrownTargetScale, target.LocalScale().x);
    // The follower's own scale is 0.3 when the target's is 1, and 0.4 when it is 4.
    GetNode().SetLocalScale(Vector3(SmallestScale + ScaleGrowth * grown));
}

} // namespace Vostrelin
