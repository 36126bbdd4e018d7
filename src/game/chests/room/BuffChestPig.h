#pragma once

#include "game/common/Game.h"

namespace Engine {
class Animator;
class ParticleSystem;
} // namespace Engine

namespace Vostrelin {

/// The pig that waits by the chest. It varies its idling, and can fetch a piece of food and walk home again. Without
/// an animator it still moves; without its crumbs it still eats.
class BuffChestPig final : public Component {
public:
    /// The parameters of its animator.
    struct AnimParam {
        static constexpr std::string_view OpenMouth = "OpenMouth";
        static constexpr std::string_view Happy = "Happy";
        static constexpr std::string_view IdleVar = "IdleVariant"; ///< an integer
        static constexpr std::string_view Walk = "Walk";
        static constexpr std::string_view StopWalk = "StopWalk";
        static constexpr std::string_view RotateRight = "RotateRight";
        static constexpr std::string_view RotateLeft = "RotateLeft";
        static constexpr std::string_view Idle = "Idle";
        static constexpr std::string_view Eat = "EatAtFloor";
    };

    Ref<Node> MouthTarget() const { return _mouthTarget; }

    void TriggerAnim(std::string_view paramName);
    void GoIdle() { TriggerAnim(AnimParam::Idle); }
    void OpenMouth() { TriggerAnim(AnimParam::OpenMouth); }
    /// Swallows, happily, in a puff of crumbs.
    void CloseMouth();
    void PlayEatParticles();

    // One walk at a time.
    Task<> WalkToFoodAndEatAsync(Ref<Node> food, CancellationToken ct);
    Task<> WalkHomeAsync(CancellationToken ct);

    /// About the vertical, `direction` +1 or -1, short of the target by the last `_walkStartAngle` degrees that the
    /// walk itself turns. A turn smaller than `_turnThreshold` is not made.
    Task<> TurnTowardsAsync(Quaternion targetRot, std::string rotateTrigger, int direction, CancellationToken ct);
    /// As `TurnTowardsAsync`, all the way to `targetRot`.
    Task<> TurnFullAsync(Quaternion targetRot, std::string rotateTrigger, int direction, CancellationToken ct);
    /// The degrees, from 0 to 360, to turn in the sense of `direction` to face as `targetRot` does.
    float DirectionalAngle(Quaternion targetRot, int direction) const;
    /// Turns toward `targetRot` by at most this frame's share of `_rotationSpeed`.
    void RotateStep(Quaternion targetRot);

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Update() override;
    /// Walks until within `stopDistance` of the target, in the horizontal; "StopWalk" however it ends.
    Task<> WalkAsync(std::function<Vector3()> target, float stopDistance, CancellationToken ct);
    /// Turns in the sense of `direction` until `leftOver` degrees short of `targetRot`; false when the turn is too
    /// small to make.
    Task<bool> TurnAsync(Quaternion targetRot, std::string rotateTrigger, int direction, float leftOver,
                         CancellationToken ct);

    Ref<Animator> _animator;
    Ref<Node> _mouthTarget;
    Ref<ParticleSystem> _eatParticles;
    float _walkSpeed = 2;       ///< units a second
    float _rotationSpeed = 180; ///< degrees a second
    float _turnThreshold = 15;  ///< degrees
    float _walkStartAngle = 35; ///< degrees of a turn, finished while walking
    float _eatDistance = 1.2f;
    float _eatDuration = 1.5f;        ///< seconds
    float _idleVariationInterval = 8; ///< seconds

    Vector3 _homePosition{0};
    Quaternion _homeRotation{1, 0, 0, 0};
    float _idleTimer = 0;
};

} // namespace Vostrelin
