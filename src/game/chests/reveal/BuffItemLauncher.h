#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Moves a spinning item along scripted paths. Cancelling leaves it where it is, and announces no arrival.
class BuffItemLauncher final : public Component {
public:
    /// Hops out, and lies down where it lands.
    Task<> FlyToGroundAsync(Vector3 target, float duration, CancellationToken ct);
    /// Is thrown, and has shrunk to nothing when it arrives.
    Task<> LaunchAsync(Vector3 target, float duration, CancellationToken ct);

    void Describe(Fields& f) override;

    /// After a hop or a throw.
    Event<> OnArrived;

private:
    void Prepare(float scale);
    void Spin(float degrees);
    /// Spins for that long, and kills the item's tweens at the end.
    Task<> SpinAsync(float duration, CancellationToken ct);
    void StartHop(Vector3 target, float duration);
    void Settle(Vector3 position, float scale);

    float _spinSpeed = 540; ///< degrees a second
    Vector3 _spinAxis{1, 0, 0};
    float _shrinkStartNormalized = 0.7f;
    float _spawnScale = 0.5f;
    float _launchArcHeight = 2;
};

} // namespace Vostrelin
