#pragma once

namespace Vostrelin {
struct FlightPhysics;

/// The numbers that a pig flies on. `FlightPhysics` explains those that come from it. Each rebuild makes a new one,
/// which bonuses and boosters then change in place, so their changes never add up.
struct PigFlightRuntimeConfig {
    float minLaunchForce = 0;
    float maxLaunchForce = 0;
    float launchForceMultiplier = 0;
    float gravityScale = 0;
    float dragMinK = 0;
    float dragMaxK = 0;
    float liftK = 0;
    float aeroK = 0;
    float propThrust = 0;
    float stallAngleRad = 0.3f;
    float stallDragK = 2;          ///< carried with the rest; the flight does not read it
    float buffForceMultiplier = 1; ///< carried with the rest; the flight does not read it
    float minLiftSpeed = 0;
    float liftDelay = 0;
    float maxFlightSpeed = 0;
    float maxPitchDeg = 35;
    float maxRollDeg = 55;
    float angleKp = 18;
    float angleKd = 6;
    float yawSpeed = 0;
    float maxVisualRoll = 30; ///< degrees of bank at full stick
    float liftCoef = 0;

    float oneWingRollTorque = 0;
    float oneWingYawTorque = 0;
    float oneWingChaos = 0;
    float oneWingMaxAngVel = 0;

    float nitroCapacity = 0;
    float nitroPower = 0;
    float nitroDrainPerSec = 0;

    // Which variant of each part is shown
    int wingVisualLevel = 0;
    int helmetVisualLevel = 0;
    int shoeVisualLevel = 0;
    int propellerVisualLevel = 0;

    bool legacyPhysics = false;
    bool legacySpeedCap = false; ///< caps at `maxFlightSpeed` and `legacyMaxFallSpeed` in every step
    float legacyMaxFallSpeed = 60;

    float launchArcK = 0; ///< 0: no arc
    float launchArcDelaySec = 0;
    float launchArcRampSec = 0;
    float launchArcTargetDeg = 0;
    float launchArcEaseDeg = 0;

    static PigFlightRuntimeConfig FromPhysics(const FlightPhysics& physics);
    /// Takes every number of `other` but keeps this one's stall angle and part variants; a missing `other` changes
    /// nothing.
    void CopyFrom(const PigFlightRuntimeConfig* other);
};

} // namespace Vostrelin
