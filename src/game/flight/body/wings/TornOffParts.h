#pragma once

#include "engine/core/Geometry.h"
#include "game/common/Game.h"

namespace Engine {
class RigidBody;
}

namespace Vostrelin {

/// The pieces that have left one wing rig, each flying in a carrier of its own, and where they belong.
class TornOffParts {
public:
    static constexpr float MinDebrisSize = 0.1f;
    static constexpr float BreakSpeed = 4;
    static constexpr float BreakSpin = 6;

    /// Away from `from`, tilted upward.
    static Vector3 BreakKick(Vector3 partCenter, Vector3 from);
    /// Drawn from the stream of the pig that `part` belongs to.
    static Vector3 BreakSpinVelocity(const Node& part);

    /// `bounds` are those of the piece's meshes in the world.
    void TearOff(Node& part, const Bounds& bounds, Vector3 velocity, Vector3 from);
    void RestoreAll();
    /// With the pieces that are still in it.
    void DestroyDebris();
    std::vector<Ref<RigidBody>> Bodies() const;

private:
    struct TornOffPart {
        Ref<Node> Part;
        Ref<Node> Parent;
        int SiblingIndex;
        Vector3 LocalPosition;
        Quaternion LocalRotation;
        Vector3 LocalScale;
        Ref<Node> Debris;
    };

    std::vector<TornOffPart> _parts;
};

} // namespace Vostrelin
