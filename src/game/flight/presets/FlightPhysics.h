#pragma once

#include "engine/json/Fields.h"

#include <span>

namespace Vostrelin {

/// A float of a record, under the name by which content and remote patches reach it.
template <class Record>
struct NamedFloat {
    std::string_view name;
    float Record::* member;
};

/// Interpolates every float of a record that lists them in `Floats()`.
template <class Record>
Record LerpFloats(Record a, const Record& b, float t) {
    for (const auto& [name, member] : Record::Floats())
        a.*member = Engine::Lerp(a.*member, b.*member, t);
    return a;
}

/// One full set of flight parameters.
struct FlightPhysics {
    float minLaunchForce = 55; ///< launch speed at the weakest pull
    float maxLaunchForce = 75; ///< and at the full pull
    float launchForceMultiplier = 1;
    float gravityScale = 7.5f;
    float dragMinK = 0.008f; ///< drag coefficient at zero angle of attack
    float dragMaxK = 1.1f;   ///< and at a right angle
    float liftK = 0.5f;
    float propThrust = 0;
    float aeroK = 0.1f;         ///< drag and lift accelerate by coefficient * speed squared * this
    float liftCoef = 1;         ///< lift points up at 0, square to the flight path at 1
    float maxSpeedFlight = 100; ///< only under the legacy speed cap
    float minLiftSpeed = 10;    ///< drag fades out below it
    float liftDelay = 1.5f;     ///< seconds over which drag and lift blend in
    float yawSpeed = 45;        ///< degrees a second at full stick
    float maxPitchDeg = 120;    ///< degrees a second at full stick
    float maxRollDeg = 30;
    float angleKp = 12;
    float angleKd = 8;
    float oneWingRollTorque = 3;
    float oneWingYawTorque = 3;
    float oneWingChaos = 10;
    float oneWingMaxAngVel = 3; ///< radians a second
    float nitroPower = 90;      ///< acceleration at full energy; 0 turns nitro off
    float nitroCapacity = 5;
    float nitroDrainPerSec = 1; ///< share of the bar

    static std::span<const NamedFloat<FlightPhysics>> Floats();
    void Describe(Engine::Fields& f);
    bool operator==(const FlightPhysics&) const = default;
};

} // namespace Vostrelin
