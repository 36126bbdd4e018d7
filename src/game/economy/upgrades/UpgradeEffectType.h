#pragma once

namespace Vostrelin {

/// What a card level or a bonus changes or shows. Legacy card data holds these as numbers.
enum class UpgradeEffectType {
    LaunchForceMin,
    LaunchForceMax,
    LaunchForceMultiplier,
    BaseLift,
    FlightDragMin,
    FlightDragMax,
    GravityScale,
    BaseControl,
    PitchTorque,
    YawTorque,
    MaxFlightSpeed,
    ForwardThrust,
    StabilityStrength,
    WingLeft,
    WingRight,
    WingVisualLevel,
    Tail,
    Hat,
    Propeller,
    Flaps,
    WindBreaker,
    Shoe,
    UnlockBoost,
    BoostCapacity,
    BoostPower,
    BoostDrainReduction,
    MoneyMultiplier,
    AdditionalMoney,
    SideWings,
    HelmetVisualLevel,
    ShoeVisualLevel,
    PropellerVisualLevel,
};

} // namespace Vostrelin
