/*
 * Turns a first touch by the player into a single kick. Collision and trigger contacts both end in
 * ApplyKick, which checks the level, swaps the mesh, frees the body, adds the score and then calls
 * Push for the impulse. The pig and the counter are looked up through GroundRunner at the moment
 * of the kick, and either may be absent. Afterwards a tween sequence shrinks the prop and destroys
 * its node, unless `useLifetime` is off.
 */
#include "engine/animation/Tweens.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/hazards/runner/GroundRunner.h"
#include "game/hazards/runner/PigMovement.h"
#include "game/hazards/runner/ScoreCounter.h"

namespace Vostrelin {

/// A prop that the runner kicks away, once, for score. A larger pig kicks harder.
class KickableObject final : public Component, public CollisionListener, public TriggerListener {
public:
    /// Kicks the prop away from `hitSourcePosition`, harder for a kicker scaled up by `scaleMultiplier`; once only, and
    /// only from the level the prop asks for.
    void ApplyKick(Vector3 hitSourcePosition, float scaleMultiplier);
    void Describe(Fields& f) override;

private:
    void Start() override {
        Node& node = GetNode();
        if (kinematicUntilHit) node.Require<RigidBody>().SetKinematic(true);
        if (useTriggerAtStart) node.Require<Collider>().SetTrigger(true);
        if (!targetMeshFilter) targetMeshFilter = node.Get<MeshRenderer>();
    }

    void OnCollisionEnter(const Collision& collision) override { OnTriggerEnter(*collision.collider); }

    void OnTriggerEnter(Collider& other) override {
        if (other.HasTag("Player")) ApplyKick(other.GetNode().Position(), other.GetNode().LocalScale().x);
    }

    // `growth` is the kicker's scale less one, so a pig of normal size gives the base values. At
    // scale 1.5 with the defaults, force is 5 * (1 + 0.5 * 0.3) = 5.75 and lift is 0.5 * (1 + 0.5
    // * 0.2) = 0.55. The body must already be non-kinematic, or the impulse does not move it.
    void Push(Vector3 source, float growth) const {
        auto& body = GetNode().Require<RigidBody>();
        const float force = baseKickForce * (1 + growth * Clamp01(forceGrowthSensitivity));
        const float lift = baseLiftModifier * (1 + growth * Clamp01(liftGrowthSensitivity));
        // The second normalizing makes lift change only the angle of the kick, while `force` alone
        // sets its strength.
        body.AddForce(Normalized(Normalized(GetNode().Position() - source) + Axis::Up * lift) * force,
                      ForceMode::Impulse);
        if (addRandomRotation) body.AddTorque(Random::InsideUnitSphere() * force, ForceMode::Impulse);
    }

    int scoreReward = 0;
    int requiredLevel = 0;
    bool kinematicUntilHit = false;
    bool useTriggerAtStart = false;
    float baseKickForce = 5;
    float baseLiftModifier = 0.5f;
    bool addRandomRotation = true;
    float forceGrowthSensitivity = 0.3f;
    float liftGrowthSensitivity = 0.2f;
    Ref<MeshRenderer> targetMeshFilter; ///< the prop's own when not set
    MeshAsset destroyedMesh;
    bool useLifetime = true;
    float lifetimeDuration = 5;
    Ref<Node> fxTransform;
    bool _hasBeenHit = false;
};

REGISTER_COMPONENT(KickableObject);

void KickableObject::ApplyKick(Vector3 hitSourcePosition, float scaleMultiplier) {
    const auto& runner = GetSystem<GroundRunner>();
    // Without a counter the level is not checked. A touch below the required level returns before
    // the flag is set, so the same prop can still be kicked later.
    if (_hasBeenHit || (runner.score && runner.score->CurrentLevel() < requiredLevel)) return;
    _hasBeenHit = true;
    Node& node = GetNode();
    if (targetMeshFilter && destroyedMesh.mesh) targetMeshFilter->SetMesh(destroyedMesh.mesh);
    if (fxTransform) fxTransform->SetActive(true);
    if (runner.pig) runner.pig->TriggerAttack();
    // The prop turns solid once kicked, so it can land on things. New contacts with the pig that
    // follow from this are stopped by `_hasBeenHit`.
    if (useTriggerAtStart) node.Require<Collider>().SetTrigger(false);
    auto& body = node.Require<RigidBody>();
    if (kinematicUntilHit) body.SetKinematic(false);
    body.WakeUp();
    if (runner.score) runner.score->AddScore(scoreReward);
    Push(hitSourcePosition, scaleMultiplier - 1);
    if (!useLifetime) return;
    // With the defaults this takes 0.2 s to shrink to 80%, 5.5 s of waiting and 0.5 s to shrink
    // away, so the node is destroyed 6.2 s after the kick.
    Tweens::Sequence()
        .SetTarget(*this)
        .Append(Tweens::Scale(node, node.LocalScale() * 0.8f, 0.2f))
        .AppendInterval(lifetimeDuration + 0.5f)
        .Append(Tweens::Scale(node, 0.01f, 0.5f).SetEase(Ease::InSine))
        .OnComplete([this] { GetNode().Destroy(); });
}

void KickableObject::Describe(Fields& f) {
    f("scoreReward", scoreReward);
    f("requiredLevel", requiredLevel);
    f("kinematicUntilHit", kinematicUntilHit);
    f("useTriggerAtStart", useTriggerAtStart);
    f("baseKickForce", baseKickForce);
    f("baseLiftModifier", baseLiftModifier);
    f("addRandomRotation", addRandomRotation);
    f("forceGrowthSensitivity", forceGrowthSensitivity);
    f("liftGrowthSensitivity", liftGrowthSensitivity);
    f.Optional("targetMeshFilter", targetMeshFilter);
    f.Optional("destroyedMesh", destroyedMesh);
    f("useLifetime", useLifetime);
    f("lifetimeDuration", lifetimeDuration);
    f.Optional("fxTransform", fxTransform);
}

} // namespace Vostrelin
