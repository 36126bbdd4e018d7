#pragma once

#include "game/common/Game.h"

namespace Engine {
class RigidBody;
}

namespace Vostrelin {

/// Moves a spinning item out of a chest along scripted paths: to the reveal point, a hover there, a hop to the ground,
/// and a throw that shrinks it away. Its body stays kinematic throughout. Cancelling a motion leaves the item where it
/// is, and announces no arrival.
class BuffItemLauncher final : public Component {
public:
    /// Along an arc, growing to the reveal scale as it comes. Announces nothing.
    Task<> FlyToAsync(Vector3 target, float duration, CancellationToken ct);
    /// Turns slowly on the spot until cancelled, and is then put back where it hovered.
    Task<> HoverAsync(CancellationToken ct);
    /// Hops out, and lies down where it lands.
    Task<> FlyToGroundAsync(Vector3 target, float duration, CancellationToken ct);
    /// Is thrown, and has shrunk to nothing when it arrives.
    Task<> LaunchAsync(Vector3 targetWorldPos, float duration, CancellationToken ct);

    void Describe(Fields& f) override;

    /// After a hop or a throw.
    Event<> OnArrived;

private:
    void OnCreate() override;
    /// Kills the item's tweens and sets its scale, its body kinematic.
    void Prepare(float scale);
    void Spin(float degrees);
    /// On a parabola from `start` that peaks `_launchArcHeight` above the straight line halfway.
    void Hop(Vector3 start, Vector3 target, float progress);

    Ref<RigidBody> Rigidbody;
    float _spinSpeed = 540; ///< degrees a second
    Vector3 _spinAxis{1, 0, 0};
    float _shrinkStartNormalized = 0.7f;
    float _spawnScale = 0.5f;
    float _arcHeight = 1.5f;
    float _revealArrivalScale = 1;
    float _launchArcHeight = 2;
    float _hoverSpinFraction = 0.15f;
};

} // namespace Vostrelin
