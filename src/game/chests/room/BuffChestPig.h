#pragma once

#include "game/common/Game.h"

namespace Engine {
class Animator;
class ParticleSystem;
} // namespace Engine

namespace Vostrelin {

/// The pig that waits by the chest. It varies its idling, and can fetch a piece of food and walk home again.
class BuffChestPig final : public Component {
public:
    // One walk at a time.
    Task<> WalkToFoodAndEatAsync(Ref<Node> food, CancellationToken ct);
    Task<> WalkHomeAsync(CancellationToken ct);

    void Describe(Fields& f) override;

private:
    enum class Turn { Left = -1, Right = 1 };

    void OnCreate() override;
    void Update() override;
    Task<> WalkAsync(std::function<Vector3()> target, float stopDistance, CancellationToken ct);
    /// Always that way round, however far it is, and short by `leftOver` degrees.
    Task<> TurnAsync(Quaternion target, Turn turn, float leftOver, CancellationToken ct);

    Ref<Animator> _animator;
    Ref<ParticleSystem> _eatParticles;
    float _walkSpeed = 2;
    float _rotationSpeed = 180; ///< degrees a second
    float _turnThreshold = 15;
    float _walkStartAngle = 35; ///< of a turn, finished while walking
    float _eatDistance = 1.2f;
    float _eatDuration = 1.5f;
    float _idleVariationInterval = 8;

    Vector3 _homePosition{0};
    Quaternion _homeRotation{1, 0, 0, 0};
    float _idleTimer = 0;
};

} // namespace Vostrelin
