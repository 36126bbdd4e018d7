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
    void Describe(Fields& f) override;

private:
    void OnCollisionEnter(const Collision& collision) override { OnTriggerEnter(*collision.collider); }

    void OnTriggerEnter(Collider& other) override {
        const auto& runner = GetSystem<GroundRunner>();
        if (_hasBeenHit || !other.HasTag("Player") || (runner.score && runner.score->CurrentLevel() < requiredLevel))
            return;
        _hasBeenHit = true;
        Node& node = GetNode();
        if (destroyedMesh.mesh) node.Require<MeshRenderer>().SetMesh(destroyedMesh.mesh);
        if (fxTransform) fxTransform->SetActive(true);
        if (runner.pig) runner.pig->TriggerAttack();
        if (runner.score) runner.score->AddScore(scoreReward);
        Push(other.GetNode().Position(), other.GetNode().LocalScale().x - 1);
        if (!useLifetime) return;
        Tweens::Sequence()
            .SetTarget(*this)
            .Append(Tweens::Scale(node, node.LocalScale() * 0.8f, 0.2f))
            .AppendInterval(lifetimeDuration + 0.5f)
            .Append(Tweens::Scale(node, 0.01f, 0.5f).SetEase(Ease::InSine))
            .OnComplete([this] { GetNode().Destroy(); });
    }

    void Push(Vector3 source, float growth) const {
        GetNode().Require<Collider>().SetTrigger(false);
        auto& body = GetNode().Require<RigidBody>();
        body.SetKinematic(false);
        const float force = baseKickForce * (1 + growth * Clamp01(forceGrowthSensitivity));
        const float lift = baseLiftModifier * (1 + growth * Clamp01(liftGrowthSensitivity));
        body.AddForce(Normalized(Normalized(GetNode().Position() - source) + Axis::Up * lift) * force,
                      ForceMode::Impulse);
        if (addRandomRotation) body.AddTorque(Random::InsideUnitSphere() * force, ForceMode::Impulse);
    }

    int scoreReward = 0;
    int requiredLevel = 0;
    float baseKickForce = 5;
    float baseLiftModifier = 0.5f;
    bool addRandomRotation = true;
    float forceGrowthSensitivity = 0.3f;
    float liftGrowthSensitivity = 0.2f;
    MeshAsset destroyedMesh;
    bool useLifetime = true;
    float lifetimeDuration = 5;
    Ref<Node> fxTransform;
    bool _hasBeenHit = false;
};

REGISTER_COMPONENT(KickableObject);

void KickableObject::Describe(Fields& f) {
    f("scoreReward", scoreReward);
    f("requiredLevel", requiredLevel);
    f("baseKickForce", baseKickForce);
    f("baseLiftModifier", baseLiftModifier);
    f("addRandomRotation", addRandomRotation);
    f("forceGrowthSensitivity", forceGrowthSensitivity);
    f("liftGrowthSensitivity", liftGrowthSensitivity);
    f.Optional("destroyedMesh", destroyedMesh);
    f("useLifetime", useLifetime);
    f("lifetimeDuration", lifetimeDuration);
    f.Optional("fxTransform", fxTransform);
}

} // namespace Vostrelin
