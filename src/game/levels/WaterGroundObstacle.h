#pragma once

#include "game/common/Game.h"

namespace Engine {
class Collider;
}

namespace Vostrelin {

class PigController;

/// Water that a sled skims over and a winged pig crashes into. It decides which at every launch.
class WaterGroundObstacle final : public Component {
public:
    void Init(Ref<PigController> pig);
    void Cleanup();

    void Describe(Fields& f) override;
    void OnDestroy() override { Cleanup(); }

    /// Gives the node and every node below it, depth first, that tag and layer.
    static void SetTagAndLayerRecursive(Node& node, const std::string& tag, int layer);

private:
    void OnPigLaunch();

    std::string _groundTag = "Ground";
    std::string _obstacleTag = "Obstacle";
    std::string _groundLayerName = "Ground";
    std::string _obstacleLayerName = "Obstacle";
    Ref<Collider> _groundCollider;
    Ref<PigController> _pig;
    int _groundLayer = 0;
    int _obstacleLayer = 0;
};

} // namespace Vostrelin
