#pragma once

#include "game/common/Game.h"

namespace Engine {
class Collider;
class ParticleSystem;
class RigidBody;
} // namespace Engine

namespace Vostrelin {
class PigWing;
class WingsReferences;

/// A skin's ragdoll, its mounted wings and whatever has broken off them.
///
/// The body goes from animated to limp, is held in its pose once it lies still, and blends back into the animation.
class PigPartsHolder final : public Component {
public:
    // Ragdoll

    /// `mainBody` is the pig's own, which the limp body is not pushed out of.
    void ToggleRagdoll(RigidBody& mainBody, bool state);
    bool IsRagdollActive() const { return _ragdollActive; }
    const std::vector<Ref<RigidBody>>& RagdollBodies() const { return _rigidbodyRagdoll; }
    /// The spine.
    Ref<Node> RagdollRoot() const;

    /// Of the limp body and of what has broken off.
    float FallGravityScale() const { return _fallGravityScale; }
    void SetFallGravityScale(float scale) { _fallGravityScale = scale; }
    /// The limp body is pulled into this surface rather than down it.
    void RestBodyOn(Vector3 point, Vector3 normal);
    /// Moves the model out of what it struck. Call it before the ragdoll is switched on.
    void ResolveRagdollPenetration(Ref<Collider> impactCollider, Vector3 contactNormal);
    /// Rolls the limp body forward on the roll sphere until that settles. As for any ragdoll, stop the animator first.
    Task<> RollRagdollAsync(Ref<RigidBody> mainBody, CancellationToken ct);

    // Standing up

    void CaptureBodyPose();
    void BlendIntoAnimation(float seconds);
    /// Call in every frame, after the animation.
    void ApplyBlend();

    // Wings

    /// Empty when the pig has none.
    void SetWings(Ref<WingsReferences> rig);
    /// Starts the tip trails and arms the wings for a flight.
    void ActivateTrails();
    void HitWings(Vector3 velocity = VectorZero);
    void BreakApart(Vector3 velocity);
    /// `both` says that this is the last wing, so that the rest of the aircraft goes with it.
    void TearOffWing(Ref<PigWing> wing, bool both, Vector3 velocity);
    void ResetWings();

    void Describe(Fields& f) override;

private:
    struct BonePose {
        Ref<Node> bone;
        Vector3 position;
        Quaternion rotation;

        /// As the bone's local pose.
        void Restore() const;
    };

    void OnCreate() override;
    void FixedUpdate() override;
    void Update() override { UndoBlend(); }

    void PushOutOfEnvironment(const RigidBody& mainBody);
    std::optional<Vector3> DeepestPush(const RigidBody& mainBody);
    void HoldPoseWhenLying();
    float RagdollSpeed() const;
    void ApplyExtraGravity();
    bool IsHeldByRestSurface();
    void UndoBlend() const;
    void StartRoll(Vector3 direction);
    /// Whether the ragdoll passes through the roll sphere.
    void KeepRagdollOffSphere(bool apart) const;

    std::vector<PigWing*> Wings() const;
    void DropWing(PigWing& wing, Vector3 velocity);
    void CollectFallingParts();
    void HoldPartsOffPig();

    Ref<Collider> _mainCollider;
    std::vector<Ref<RigidBody>> _rigidbodyRagdoll;
    std::vector<Ref<Collider>> _rigidbodyRagdollColliders;
    Ref<RigidBody> _boneSpineRb;
    Ref<RigidBody> _rollSphereRb;
    Ref<ParticleSystem> _particleSystem;
    float _rollForceMin = 4;
    float _rollForceMax = 8;
    float _forwardPushForce = 8;
    float _minRollDuration = 1;
    float _rollTimeout = 5;
    float _settledThreshold = 0.05f; ///< Of the squared speed.
    float _sphereMass = 15;
    float _sphereDrag = 1;
    float _sphereAngularDrag = 2;
    float _ragdollMaxDepenetrationVelocity = 2;
    float _ragdollSurfaceClearance = 0.03f;
    float _ragdollMaxActivationOffset = 1;
    float _ragdollMaxEnvironmentOffset = 3;

    std::vector<BonePose> _boneInitials;
    std::vector<Collider*> _penetrationHits;
    bool _ragdollActive = false;
    bool _poseHeld = false;
    float _ragdollSeconds = 0;
    float _lyingSeconds = 0;
    float _fallGravityScale = 1;
    Vector3 _restPoint = VectorZero;
    Vector3 _restNormal = VectorZero; ///< Zero without a rest surface.

    std::vector<BonePose> _blendFrom; ///< The first in world space, the others local.
    std::vector<BonePose> _blendTo;
    std::optional<float> _blendStartTime;
    float _blendSeconds = 0;

    Ref<WingsReferences> _wingsRig;
    std::vector<Ref<RigidBody>> _fallingParts;
    std::vector<Ref<Collider>> _keptOffPig;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> _ignoredWithPig;
};

} // namespace Vostrelin
