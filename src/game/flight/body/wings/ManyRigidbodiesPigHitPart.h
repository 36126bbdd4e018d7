#pragma once

#include "game/flight/body/wings/PigHitPart.h"

namespace Vostrelin {

/// A part that shatters: its whole model is swapped for loose fragments.
class ManyRigidbodiesPigHitPart final : public PigHitPart {
public:
    bool IsFragment(const Node& node) const { return _rigidbodiesParent && node.IsChildOf(*_rigidbodiesParent); }

    void Hit(Vector3 velocity) override;
    void ResetPart() override;
    void Describe(Fields& f) override;

private:
    struct RigidbodyData {
        Ref<RigidBody> rigidbody;
        Vector3 initialPosition;
        Quaternion initialRotation;
        bool initialKinematic;
        bool initialInterpolation;
    };

    /// The fragments' poses are taken on the first frame, once the rig has settled them.
    void Start() override;
    bool IsShattered() const;

    Ref<RigidBody> _mainRigidbody;
    Ref<Node> _rigidbodiesParent;
    std::vector<Ref<RigidBody>> _rigidbodies;
    std::vector<RigidbodyData> _rigidbodyData;
};

} // namespace Vostrelin
