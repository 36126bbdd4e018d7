/*
 * At each launch, turns the water into solid ground for a wingless pig or a trigger obstacle for a
 * winged one, once Init has looked up the layers and subscribed.
 */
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
    _groundLayer = Layers::Index(_groundLayerName);
    _obstacleLayer = Layers::Index(_obstacleLayerName);
    _pig = std::move(pig);
    _pig->OnLaunch.Subscribe(this, &WaterGroundObstacle::OnPigLaunch);
}

// Also runs from OnDestroy, which can come without any Init, so an empty pig is passed over.
void WaterGroundObstacle::Cleanup() {
    if (_pig) _pig->OnLaunch.Unsubscribe(this);
}

void WaterGroundObstacle::OnPigLaunch() {
    // Chosen at launch and held for the flight: a pig that loses its wings on the way still crashes on the water.
    const bool wingless = _pig->NoWings();
    SetTagAndLayerRecursive(GetNode(), wingless ? _groundTag : _obstacleTag, wingless ? _groundLayer : _obstacleLayer);
    // A trigger reports contact without holding a body up, so the water carries only the wingless
    // pig.
    _groundCollider->SetTrigger(!wingless);
}

void WaterGroundObstacle::SetTagAndLayerRecursive(Node& node, const std::string& tag, int layer) {
    node.Walk([&](Node& each) {
        each.SetTag(tag);
        each.SetLayer(layer);
    });
}

} // namespace Vostrelin
