#include "game/common/scene/CabinStabilizer.h"

namespace Vostrelin {

REGISTER_COMPONENT(CabinStabilizer);

void CabinStabilizer::Start() {
    Node& cabin = GetNode();
    _anchor = Node::Create(cabin.Name() + "_Anchor", cabin.Parent());
    _anchor->SetLocalPosition(cabin.LocalPosition());
    _anchor->SetLocalRotation(cabin.LocalRotation());
    cabin.SetParent({});
}

void CabinStabilizer::LateUpdate() {
    // The cabin has left its level's tree, so it would otherwise hang in the air of every later level.
    if (!_anchor) return GetNode().Destroy();
    GetNode().SetPositionAndRotation(_anchor->Position(), Euler(_uprightEuler));
}

} // namespace Vostrelin
