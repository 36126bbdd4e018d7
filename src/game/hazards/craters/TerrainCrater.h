#pragma once

#include "engine/scene/Layers.h"
#include "game/common/Game.h"

namespace Engine {
struct Collision;
}

namespace Vostrelin {

class LevelHolder;
class PigController;

/// Cracks the ground where the pig strikes it, and sticks a pig that came nose first into the earth. Any other goes
/// limp. The cracks belong to the level and go with it.
class TerrainCrater final : public Component {
public:
    static bool IsNoseFirst(const Node& pig, Vector3 velocityVector, Vector3 surfaceNormal);

    void SetLevelHolderToCraters(LevelHolder& levelHolder);
    /// The velocity is that just before the impact.
    void CreatePigCrater(PigController& pig, Vector3 velocityVector, const Collision& collision,
                         float velocityMagnitude);
    /// Ends when the pig has been turned, or at once when it is not.
    Task<> StickPigInto(PigController& pig, Vector3 velocityVector, Vector3 surfaceNormal);

    void Describe(Fields& f) override;

private:
    struct Surface {
        Vector3 point;
        Vector3 normal;
    };

    std::optional<Surface> SampleSurface(const Node& pig) const;
    void SpawnCrack(const Surface& surface, float velocityMagnitude) const;
    Task<> RotateTransformSmooth(Ref<Node> target, Quaternion targetRotation, float duration);

    std::vector<Template> _crackTemplate;
    float _rotationDuration = 0.1f;
    float _raycastRadius = 0.3f;
    float _raycastDistance = 1.5f;
    float _raycastOriginOffset = 0.5f;
    float _downBias = 1.5f;
    LayerMask _terrainLayer;
    float _surfaceOffset = 0.15f;
    Ref<Node> _levelHolder;
};

} // namespace Vostrelin
