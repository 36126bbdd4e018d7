#include "game/levels/WaterGroundObstacle.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "game/flight/PigController.h"

namespace Vostrelin {

REGISTER_COMPONENT(WaterGroundObstacle);

void WaterGroundObstacle::Describe(Fields& f) {
    f("_groundTag", _groundTag);
    f("_obstacleTag", _obstacleTag);
    f("_groundLayerName", _groundLayerName);
    f("_obstacleLayerName", _obstacleLayerName);
    f("_groundCollider", _groundCollider);
}

void WaterGroundObstacle::Init(Ref<PigController> pig) {
    _pig = std::move(pig);
    _pig->OnLaunch.Subscribe(this, &WaterGroundObstacle::OnLaunch);
}

void WaterGroundObstacle::Cleanup() {
    if (_pig) _pig->OnLaunch.Unsubscribe(this);
}

void WaterGroundObstacle::OnLaunch() {
    const bool isGround = _pig->NoWings();
    GetNode().Walk([&](Node& node) { node.SetTag(isGround ? _groundTag : _obstacleTag); });
    GetNode().SetLayerRecursively(Layers::Index(isGround ? _groundLayerName : _obstacleLayerName));
    _groundCollider->SetTrigger(!isGround);
}

} // namespace Vostrelin
