#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Snaps or glides, late in every frame, to a place that a subclass derives from a target.
class Follower : public Component {
public:
    /// Goes there at once, without gliding.
    void SetTarget(Ref<Node> newTarget);
    void StopFollowing() { _target = {}; }
    void SetSmooth(bool value) { _smoothFollow = value; }
    Ref<Node> Target() const { return _target; }

protected:
    Ref<Node> _target;
    Vector3 _offset{0};
    bool _smoothFollow = false;
    float _smoothSpeed = 15;

private:
    virtual Vector3 DesiredPosition(const Node& target) const = 0;
    /// Before each move.
    virtual void AdaptTo(const Node& /*target*/) {}
    void LateUpdate() override;
    void Follow(bool smoothly);
};

} // namespace Vostrelin
