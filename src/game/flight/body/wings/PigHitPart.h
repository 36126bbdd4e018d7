#pragma once

#include "engine/physics/Collision.h"
#include "game/common/Game.h"

namespace Vostrelin {

class PigController;

/// A piece that senses obstacles through its triggers while it is armed, and can break off. A contact is reported once
/// it has lasted into the next physics step, so that a graze costs nothing.
class PigHitPart : public Component, public TriggerListener {
public:
    static constexpr float MaxWingDistanceFromPig = 8;

    Event<PigHitPart&, Collider&> OnObstacleHit;

    void SetArmed(bool armed);
    /// Breaks off with this velocity in the world. A second hit does nothing.
    virtual void Hit(Vector3 velocity) = 0;
    virtual void ResetPart() = 0;

private:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnHierarchyChanged() override { _pigIsStale = true; }
    bool IsNearPig();
    bool IsGroundWall(Collider& other);

    bool _isArmed = false;
    Ref<Collider> _pendingObstacle;
    std::vector<Ref<Collider>> _ownColliders;
    /// The pig that the part hangs under, looked for again once the part or an ancestor gets another parent: the
    /// triggers ask in every step.
    Ref<PigController> _pig;
    bool _pigIsStale = true;
};

} // namespace Vostrelin
