/*
 * Keeps the prop and its shards kinematic until the player touches it. The first collision frees
 * the body, detaches the shards and sets off their explosion; that one and later ones then push
 * the main body through KickMainBody. Shards come from the list, or else Start builds them from
 * the children of `shardsParent`, and their shrinking and removal run on timers set when they
 * burst.
 */
#include "engine/animation/Tweens.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A prop that bursts into shards at the runner's first touch, and is kicked on by every touch.
class SimpleSmashable final : public Component, public CollisionListener {
public:
    void Describe(Fields& f) override;

    /// Sends the shards flying from the point of the hit; they shrink away and are gone after a while.
    void DetachAndExplodeShards(Vector3 hitPos) const {
        constexpr float ShrinkDelay = 2;
        for (const auto& shard : shards) {
            if (!shard) continue;
            Node& node = shard->GetNode();
            // Kinematic bodies ignore forces, so this precedes the explosion. Moving the shard
            // beside the prop in the tree keeps the kicked body from dragging it along.
            shard->SetKinematic(false);
            node.SetParent(GetNode().Parent());
            shard->AddExplosionForce(shardExplosionForce, hitPos, shardExplosionRadius, 1, ForceMode::Impulse);
            shard->AddTorque(Random::InsideUnitSphere() * (2 * shardExplosionForce), ForceMode::Impulse);
            // A delay of zero or less leaves the shards in the scene. With the defaults they begin
            // to shrink at 2 s, are tiny at 2.5 s and go at 5 s; a delay under 2.5 s cuts the
            // shrinking short.
            if (destroyDebrisDelay > 0) node.Destroy(destroyDebrisDelay);
            if (animateShardsScale)
                Tweens::Scale(node, 0.01f, animationDuration).SetEase(Curve::EaseInOut()).SetDelay(ShrinkDelay);
        }
    }

    /// Pushes the prop on, away from the pig.
    void KickMainBody(Vector3 playerPos) const {
        auto& body = GetNode().Require<RigidBody>();
        // The lift tilts the kick without adding strength: for a level push the default 0.5 points
        // it about 27 degrees upward, still with an impulse of 40. The body has to be
        // non-kinematic by now, which OnCollisionEnter sees to.
        body.AddForce(Normalized(Normalized(body.Position() - playerPos) + Axis::Up * bodyLiftModifier) * bodyKickForce,
                      ForceMode::Impulse);
        body.AddTorque(Random::InsideUnitSphere() * bodyKickForce, ForceMode::Impulse);
    }

private:
    void Start() override {
        constexpr float ShardMass = 0.2f;
        GetNode().Require<RigidBody>().SetKinematic(true);
        // Shards named in the list are used as they are; the setup below is just for children
        // found here.
        if (!shards.empty() || !shardsParent) return;
        for (const Ref<Node>& child : shardsParent->Children()) {
            if (!child) continue;
            // A moving rigid body needs a convex shape, since concave mesh colliders work only on
            // static or kinematic ones.
            if (!child->Get<Collider>()) child->Add<MeshCollider>().SetConvex(true);
            auto& body = child->GetOrAdd<RigidBody>();
            body.SetMass(ShardMass);
            body.SetKinematic(true);
            shards.push_back(body);
        }
    }

    void OnCollisionEnter(const Collision& collision) override {
        if (!collision.collider->HasTag("Player")) return;
        auto& body = GetNode().Require<RigidBody>();
        if (body.IsKinematic()) body.SetKinematic(false);
        // The exchange sets the flag and returns its old value, so the burst happens once while
        // the kick below it repeats.
        if (!std::exchange(_partsDetached, true)) {
            DetachAndExplodeShards(collision.points.front().point);
            if (fx) fx->SetActive(true);
        }
        KickMainBody(collision.collider->GetNode().Position());
    }

    Ref<Node> shardsParent; ///< its children are the shards when none are named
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
    f.Optional("shardsParent", shardsParent);
    f.Optional("shards", shards);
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
