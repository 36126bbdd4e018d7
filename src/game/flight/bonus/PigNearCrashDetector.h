#pragma once

#include "engine/physics/Collision.h"
#include "game/common/Game.h"

namespace Vostrelin {

class PigController;

/// A trigger around the pig that reports what passes right through it without a hit.
class PigNearCrashDetector final : public Component, public TriggerListener {
public:
    Event<> OnNearCrash;
    Event<> OnMissileDodge;

    /// An obstacle that has hit the pig earns nothing for the rest of the flight.
    void MarkStruck(Collider& obstacle);
    void ResetCandidates();

    void Describe(Fields& f) override;

private:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    Ref<PigController> _pigController;
    float _minSpeedKmh = 20; ///< Compared with the forward speed as it is, in units a second.
    std::vector<Ref<Collider>> _candidates;
    std::vector<Ref<Collider>> _projectileCandidates;
    std::vector<Ref<Collider>> _struck;
};

} // namespace Vostrelin
