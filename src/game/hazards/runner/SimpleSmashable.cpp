#include "engine/animation/Tweens.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A prop that bursts into shards at the runner's first touch, and is kicked on by every touch.
class SimpleSmashable final : public Component, public CollisionListener {
public:
    void Describe(Fields& f) override;

private:
    void OnCollisionEnter(const Collision& collision) override {
        if (!collision.collider->HasTag("Player")) return;
        if (!std::exchange(_partsDetached, true)) DetachAndExplodeShards(collision.points.front().point);
        Throw(GetNode().Require<RigidBody>(), collision.collider->GetNode().Position(), bodyLiftModifier, bodyKickForce,
              bodyKickForce);
    }

    void DetachAndExplodeShards(Vector3 hitPos) const {
        constexpr float ShrinkDelay = 2;
        if (fx) fx->SetActive(true);
        for (const auto& shard : shards) {
            Node& node = shard->GetNode();
            node.SetParent(GetNode().Parent());
            Throw(*shard, hitPos, 1,
                  shardExplosionForce * Clamp01(1 - Distance(node.Position(), hitPos) / shardExplosionRadius),
                  2 * shardExplosionForce);
            if (destroyDebrisDelay > 0) node.Destroy(destroyDebrisDelay);
            if (animateShardsScale)
                Tweens::Scale(node, 0.01f, animationDuration).SetEase(Curve::EaseInOut()).SetDelay(ShrinkDelay);
        }
    }

    static void Throw(RigidBody& body, Vector3 source, float lift, float force, float torque) {
        if (body.IsKinematic()) body.SetKinematic(false);
        body.AddForce(Normalized(Normalized(body.Position() - source) + Axis::Up * lift) * force, ForceMode::Impulse);
        body.AddTorque(Random::InsideUnitSphere() * torque, ForceMode::Impulse);
    }

    std::vector<Ref<RigidBody>> shards;
    float shardExplosionForce = 15;
    float shardExplosionRadius = 5;
    float destroyDebrisDelay = 5;
    float bodyKickForce = 40;
    float bodyLiftModifier = 0.5f;
    bool animateShardsScale = true;
    float animationDuration = 0.5f;
    Ref<Node> fx;
    bool _partsDetached = false;
};

REGISTER_COMPONENT(SimpleSmashable);

void SimpleSmashable::Describe(Fields& f) {
    f("shards", shards);
    f("shardExplosionForce", shardExplosionForce);
    f("shardExplosionRadius", shardExplosionRadius);
    f("destroyDebrisDelay", destroyDebrisDelay);
    f("bodyKickForce", bodyKickForce);
    f("bodyLiftModifier", bodyLiftModifier);
    f("animateShardsScale", animateShardsScale);
    f("animationDuration", animationDuration);
    f.Optional("fx", fx);
}

} // namespace Vostrelin
