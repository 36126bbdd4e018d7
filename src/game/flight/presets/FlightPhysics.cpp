/*
 * Lists the float fields of the flight parameters by name, so that other code can walk over them
 * instead of spelling out each one. Describe, LerpFloats and lookups by name share this one table.
 */
#include "game/flight/presets/FlightPhysics.h"

namespace Vostrelin {

std::span<const NamedFloat<FlightPhysics>> FlightPhysics::Floats() {
    // A field left out here would be skipped by Describe, and LerpFloats would keep the value of
    // its first argument. Static storage keeps the returned span valid after the call.
    static constexpr NamedFloat<FlightPhysics> All[] = {
        {"minLaunchForce", &FlightPhysics::minLaunchForce},
        {"maxLaunchForce", &FlightPhysics::maxLaunchForce},
        {"launchForceMultiplier", &FlightPhysics::launchForceMultiplier},
        {"gravityScale", &FlightPhysics::gravityScale},
        {"dragMinK", &FlightPhysics::dragMinK},
        {"dragMaxK", &FlightPhysics::dragMaxK},
        {"liftK", &FlightPhysics::liftK},
        {"propThrust", &FlightPhysics::propThrust},
        {"aeroK", &FlightPhysics::aeroK},
        {"liftCoef", &FlightPhysics::liftCoef},
        {"maxSpeedFlight", &FlightPhysics::maxSpeedFlight},
        {"minLiftSpeed", &FlightPhysics::minLiftSpeed},
        {"liftDelay", &FlightPhysics::liftDelay},
        {"yawSpeed", &FlightPhysics::yawSpeed},
        {"maxPitchDeg", &FlightPhysics::maxPitchDeg},
        {"maxRollDeg", &FlightPhysics::maxRollDeg},
        {"angleKp", &FlightPhysics::angleKp},
        {"angleKd", &FlightPhysics::angleKd},
        {"oneWingRollTorque", &FlightPhysics::oneWingRollTorque},
        {"oneWingYawTorque", &FlightPhysics::oneWingYawTorque},
        {"oneWingChaos", &FlightPhysics::oneWingChaos},
        {"oneWingMaxAngVel", &FlightPhysics::oneWingMaxAngVel},
        {"nitroPower", &FlightPhysics::nitroPower},
        {"nitroCapacity", &FlightPhysics::nitroCapacity},
        {"nitroDrainPerSec", &FlightPhysics::nitroDrainPerSec},
    };
    return All;
}

void FlightPhysics::Describe(Engine::Fields& f) {
    // The member pointer is applied to this object, so the name in the table is also the key of
    // the field.
    for (const auto& [name, member] : Floats())
        f(name, this->*member);
}

} // namespace Vostrelin
