#pragma once

#include "engine/physics/Collision.h"
#include "game/hazards/PigAwareProp.h"
#include "game/hazards/helicopter/HelicopterFlight.h"

namespace Vostrelin {

class HelicopterMissile;
class HelicopterUnit;

/// Once armed, flies its helicopter through the waypoints among its children, firing from the stops.
class HelicopterRoute final : public PigAwareProp {
public:
    /// Arms the route, once for each attempt.
    void Activate(PigController& pig);
    bool IsActive() const { return _flight && _flight->GetPhase() != HelicopterFlight::Phase::Done; }
    void ResetState() override;
    void Describe(Fields& f) override;

    /// For looking over a route without flying it: nothing fires, and nothing is shown or moved.
    struct PreviewPose {
        Vector3 position = VectorZero;
        Quaternion rotation = NoRotation;
        std::string state = "no points";
        int missilesFired = 0;
    };
    /// How long a run takes from arming, counted in steps of 1/30 s up to `max`; 0 without a leg.
    float EstimateDuration(float max) const;
    /// Where a run is `time` seconds after arming, and how many missiles it has fired by then. Returns whether it is
    /// still under way then; false without a leg.
    bool SimulatePose(float time, PreviewPose& pose) const;
    /// What the live run is doing, or "Idle" before it is armed.
    std::string State() const { return _flight ? _flight->State() : "Idle"; }

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override { ClearMissiles(); }
    std::vector<Ref<HelicopterWaypoint>> CollectPoints() const;
    void Arm();
    void FireMissile(const HelicopterWaypoint& from);
    void OnMissileFinished(HelicopterMissile& missile);
    void ClearMissiles();

    Ref<HelicopterUnit> _helicopter;
    Ref<Node> _pointsRoot;
    bool _hideUntilTriggered = true;
    float _idleRotorSpeed = 0.35f;
    float _hoverBobAmplitude = 0.25f;
    float _hoverBobFrequency = 0.7f;
    bool _activateOnStart = false;
    HelicopterHandling _handling;

    std::optional<HelicopterFlight> _flight;
    std::vector<Ref<HelicopterMissile>> _missiles; ///< Those in flight.
};

/// The volume that arms routes when a pig flies through it.
class HelicopterTrigger final : public Component, public TriggerListener {
public:
    void Describe(Fields& f) override;

private:
    void OnTriggerEnter(Collider& other) override;

    std::vector<Ref<HelicopterRoute>> _routes;
};

} // namespace Vostrelin
