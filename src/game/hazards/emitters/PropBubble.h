#pragma once

#include "engine/physics/Collision.h"
#include "game/common/Game.h"

namespace Engine {
class MeshRenderer;
class RigidBody;
class SphereCollider;
} // namespace Engine

namespace Vostrelin {

class PropBubbleEmitter;

/// A solid bubble that grows, rises and sways until it is touched or grows old. Its emitter builds and pools it.
class PropBubble final : public Component, public CollisionListener, public TriggerListener {
public:
    struct Params {
        float diameter, rise, wobble, freq, life, grow, phase, phase2;
        Vector2 drift; ///< Its x drives the world's x, its y the world's z.
    };

    /// With its place and its diameter.
    Event<Vector3, float> Popped;

    void Init(PropBubbleEmitter& emitter, MeshRenderer& renderer, RigidBody& body);
    void Launch(Vector3 position, const Params& params);
    void Pop();

private:
    /// A popped bubble stays solid this long, so that the pig which popped it still crashes.
    static constexpr float HitGrace = 0.12f;

    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    /// A part of the pig, attached or flying loose, pops it too.
    void OnTriggerEnter(Collider& other) override;
    Vector3 PathAt(float t) const;
    void SetAlpha(float alpha) const;

    Ref<PropBubbleEmitter> _emitter;
    Ref<MeshRenderer> _renderer;
    Ref<RigidBody> _rb;
    Ref<SphereCollider> _col;
    Params _p{};
    Vector3 _origin = VectorZero;
    float _t = 0;
    float _popT = 0;
    bool _popping = false;
};

} // namespace Vostrelin
