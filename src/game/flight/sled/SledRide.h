#pragma once

#include "engine/scene/Layers.h"
#include "game/common/Game.h"
#include "game/flight/sled/SurfaceProfile.h"

#include <span>

namespace Engine {
struct RaycastHit;
class RigidBody;
} // namespace Engine

namespace Vostrelin {

class TerrainSurfaceDetector;

/// The slide of a wingless pig: friction and steering by the ground under it, and the rule for when it is over.
class SledRide {
public:
    enum class Outcome { Airborne, Sliding, Stopped };

    /// The profiles stand in the order of the detector's weights.
    void SetSurfaces(Ref<TerrainSurfaceDetector> detector, std::vector<Asset<SurfaceProfile>> profiles);
    void Begin(float z) { _furthestZ = z; }
    /// `gravity` is the downward acceleration.
    Outcome Step(RigidBody& body, float gravity, float stickX, float dt);
    /// How much of each surface lay under the sled in the latest step.
    std::span<const float> Weights() const { return _weights; }

    void Describe(Fields& f);

private:
    struct Grip {
        float friction, steering;
    };
    Grip GripAt(const RaycastHit& hit);

    LayerMask _groundMask; ///< Empty for all that rays see.
    float _stopSpeed = 2;
    Ref<TerrainSurfaceDetector> _detector;
    std::vector<Asset<SurfaceProfile>> _profiles;
    std::vector<float> _weights;
    float _furthestZ = 0;
};

} // namespace Vostrelin
