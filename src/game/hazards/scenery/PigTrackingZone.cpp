#include "engine/core/Geometry.h"
#include "game/flight/PigController.h"
#include "game/hazards/PigAwareProp.h"

namespace Vostrelin {

/// Turns toward what its zone shows it, within a cone about its resting aim.
class PigTrackingLamp final : public Component {
public:
    /// Follows the pig given; none stops the tracking.
    void StartTracking(Ref<Node> pig) {
        _pig = std::move(pig);
        _tracking = static_cast<bool>(_pig);
    }
    /// Swings back to rest at its turning speed, keeping the pig.
    void StopTracking() { _tracking = false; }
    /// Back at rest at once, with no pig.
    void ResetPose() {
        _tracking = false;
        _pig = nullptr;
        GetNode().SetLocalRotation(_restLocalRotation);
    }
    void Describe(Fields& f) override;

private:
    void OnCreate() override { _restLocalRotation = GetNode().LocalRotation(); }

    void LateUpdate() override {
        Node& node = GetNode();
        Quaternion target = (node.Parent() ? node.Parent()->Rotation() : NoRotation) * _restLocalRotation;
        const bool following = _tracking && _pig && _pig->IsActive();
        if (const Vector3 way = following ? _pig->Position() - node.Position() : VectorZero; SqrLength(way) > 1) {
            const Vector3 aim = target * Normalized(_aimAxis);
            target = FromToRotation(aim, RotateTowards(aim, Normalized(way), _maxAngle)) * target;
        }
        node.SetRotation(RotateTowards(node.Rotation(), target, _turnSpeed * Time::DeltaTime()));
    }

    Vector3 _aimAxis = Axis::Down;
    float _turnSpeed = 90;
    float _maxAngle = 80;
    Quaternion _restLocalRotation = NoRotation;
    Ref<Node> _pig;
    bool _tracking = false;
};

REGISTER_COMPONENT(PigTrackingLamp);

void PigTrackingLamp::Describe(Fields& f) {
    f("_aimAxis", _aimAxis);
    f("_turnSpeed", _turnSpeed);
    f("_maxAngle", _maxAngle);
}

/// Has its lamps follow the pig while the pig is inside a box.
class PigTrackingZone final : public PigAwareProp {
public:
    /// Each time the pig is seated: the next frame finds it inside again if it is.
    void ResetState() override {
        _inside = false;
        for (const auto& lamp : _trackers)
            if (lamp) lamp->ResetPose();
    }
    void Describe(Fields& f) override;

private:
    void Update() override {
        Node* pig = Pig() ? &Pig()->GetNode() : nullptr;
        const bool inside = pig && pig->IsActive() &&
                            Bounds::FromSize(_center, _size).Contains(GetNode().InverseTransformPoint(pig->Position()));
        if (inside == _inside) return;
        _inside = inside;
        for (const auto& lamp : _trackers) {
            if (!lamp) continue;
            if (inside)
                lamp->StartTracking(pig);
            else
                lamp->StopTracking();
        }
    }

    Vector3 _center = VectorZero;
    Vector3 _size{600, 600, 1200};
    std::vector<Ref<PigTrackingLamp>> _trackers;
    bool _inside = false;
};

REGISTER_COMPONENT(PigTrackingZone);

void PigTrackingZone::Describe(Fields& f) {
    f("_center", _center);
    f("_size", _size);
    f("_trackers", _trackers);
}

} // namespace Vostrelin
