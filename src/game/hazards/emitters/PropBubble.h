#pragma once

#include "engine/physics/Collision.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// A solid bubble that grows, rises and sways until it is touched or grows old. Its emitter pools it.
class PropBubble final : public Component, public CollisionListener, public TriggerListener {
public:
    struct Params {
        float diameter, rise, wobble, freq, life, grow, popTime, phase, phase2;
        Vector2 drift;
    };

    /// With its place and its diameter.
    Event<Vector3, float> Popped;

    void Launch(Vector3 position, const Params& params);
    void Pop();

private:
    /// A popped bubble stays solid this long, so that the pig which popped it still crashes.
    static constexpr float HitGrace = 0.12f;

    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    /// A part of the pig, attached or flying loose, pops it too.
    void OnTriggerEnter(Collider& other) override;
    void Fade(float seconds);
    Vector3 PathAt(float t) const;

    Params _p{};
    Vector3 _origin = VectorZero;
    float _t = 0;
    std::optional<float> _popT;
};

} // namespace Vostrelin
