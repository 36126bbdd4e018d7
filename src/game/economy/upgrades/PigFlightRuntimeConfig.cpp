/*
 * Builds the set of numbers that a flight runs on and copies one set over another. FromPhysics
 * starts from the struct's defaults and overwrites what FlightPhysics supplies, so the stall
 * angle, the part variants, the launch arc and the legacy switches keep their defaults. A number
 * added to both structs needs its own line there, whereas CopyFrom takes a new one along by
 * itself.
 */
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"

#include "game/flight/presets/FlightPhysics.h"

namespace Vostrelin {
PigFlightRuntimeConfig PigFlightRuntimeConfig::FromPhysics(const FlightPhysics& physics) {
    PigFlightRuntimeConfig config;
    config.minLaunchForce = physics.minLaunchForce;
    config.maxLaunchForce = physics.maxLaunchForce;
    config.launchForceMultiplier = physics.launchForceMultiplier;
    config.gravityScale = physics.gravityScale;
    config.dragMinK = physics.dragMinK;
    config.dragMaxK = physics.dragMaxK;
    config.liftK = physics.liftK;
    config.propThrust = physics.propThrust;
    config.aeroK = physics.aeroK;
    config.liftCoef = physics.liftCoef;
    config.maxFlightSpeed = physics.maxSpeedFlight;
    config.minLiftSpeed = physics.minLiftSpeed;
    config.liftDelay = physics.liftDelay;
    config.yawSpeed = physics.yawSpeed;
    config.maxPitchDeg = physics.maxPitchDeg;
    config.maxRollDeg = physics.maxRollDeg;
    config.angleKp = physics.angleKp;
    config.angleKd = physics.angleKd;
    config.oneWingRollTorque = physics.oneWingRollTorque;
    config.oneWingYawTorque = physics.oneWingYawTorque;
    config.oneWingChaos = physics.oneWingChaos;
    config.oneWingMaxAngVel = physics.oneWingMaxAngVel;
    config.nitroPower = physics.nitroPower;
    config.nitroCapacity = physics.nitroCapacity;
    config.nitroDrainPerSec = physics.nitroDrainPerSec;
    return config;
}

void PigFlightRuntimeConfig::CopyFrom(const PigFlightRuntimeConfig* other) {
    if (!other) return;
    // Saved before the whole struct is overwritten, because the five fields below are put back
    // from it. A field that must survive the copy needs a line of its own there.
    const PigFlightRuntimeConfig kept = *this;
    *this = *other;
    stallAngleRad = kept.stallAngleRad;
    wingVisualLevel = kept.wingVisualLevel;
    helmetVisualLevel = kept.helmetVisualLevel;
    shoeVisualLevel = kept.shoeVisualLevel;
    propellerVisualLevel = kept.propellerVisualLevel;
}

} // namespace Vostrelin
