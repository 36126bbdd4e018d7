/*
 * Turns one upgrade effect into a change of the flight config and into text for the player.
 * ApplyBonusTo picks the config field by effect type and passes it through Increase or Decrease,
 * which read the value type to decide between a percentage and a flat amount. The text methods
 * look up the same effect type in a table of names.
 */
#include "game/economy/upgrades/LevelEffect.h"

#include "engine/core/NumberFormat.h"
#include "game/common/Collections.h"
#include "game/economy/upgrades/PigFlightRuntimeConfig.h"

namespace Vostrelin {

namespace {

using enum UpgradeEffectType;

// Keeps gravity above zero however large the reduction.
constexpr float MinGravityScale = 0.1f;

struct EffectTexts {
    UpgradeEffectType effect;
    std::string_view name;
    // Entries that give no short name, such as Hat, use the full one.
    std::string_view shortName = name;
};

constexpr EffectTexts Texts[] = {
    {LaunchForceMin, "Minimum Launch Force", "Launch Min"},
    {LaunchForceMax, "Maximum Launch Force", "Launch"},
    {LaunchForceMultiplier, "Launch Force Multiplier", "Launch Mult"},
    {BaseLift, "Base Lift", "Lift"},
    {FlightDragMin, "Drag Minimum", "Drag Min"},
    {FlightDragMax, "Drag Maximum", "Drag"},
    {GravityScale, "Gravity", "Gravity"},
    {BaseControl, "Base Control", "Control"},
    {PitchTorque, "Pitch Torque", "Pitch"},
    {YawTorque, "Yaw Torque", "Yaw"},
    {MaxFlightSpeed, "Maximum Flight Speed", "Speed"},
    {ForwardThrust, "Forward Thrust", "Thrust"},
    {StabilityStrength, "Stability Strength", "Stability"},
    {WingLeft, "Left Wing"},
    {WingRight, "Right Wing"},
    {WingVisualLevel, "Wing Level"},
    {Tail, "Tail"},
    {Hat, "Hat"},
    {Propeller, "Propeller"},
    {Flaps, "Flaps"},
    {WindBreaker, "Wind Breaker"},
    {Shoe, "Shoe"},
    {UnlockBoost, "Nitro Unlock"},
    {BoostCapacity, "Nitro Capacity", "Nitro Tank"},
    {BoostPower, "Nitro Power", "Nitro"},
    {BoostDrainReduction, "Nitro Drain Reduction", "Nitro Drain"},
    {MoneyMultiplier, "Money Multiplier", "Money Mult"},
    {AdditionalMoney, "Additional Money", "Money"},
};

} // namespace

// Uses the amount passed in and not the stored value, so the caller decides how much of the effect
// counts. Drag and gravity improve by going down, the other handled fields by going up. Types
// without a case, such as Hat or MoneyMultiplier, leave the config untouched.
void LevelEffect::ApplyBonusTo(PigFlightRuntimeConfig& config, float appliedValue) const {
    const auto raise = [&](float& field) { field = Increase(field, appliedValue); };
    // The floor applies after the subtraction: a flat 0.95 off a gravity scale of 1 would leave
    // 0.05, so the result is 0.1.
    const auto lower = [&](float& field, float floor) { field = std::max(floor, Decrease(field, appliedValue)); };
    switch (effectType) {
    case LaunchForceMin: return raise(config.minLaunchForce);
    case LaunchForceMax: return raise(config.maxLaunchForce);
    case LaunchForceMultiplier: return raise(config.launchForceMultiplier);
    case BaseLift: return raise(config.liftK);
    case FlightDragMin: return lower(config.dragMinK, 0);
    case FlightDragMax: return lower(config.dragMaxK, 0);
    case GravityScale: return lower(config.gravityScale, MinGravityScale);
    case BaseControl: return raise(config.angleKp);
    case PitchTorque: return raise(config.maxPitchDeg);
    case YawTorque: return raise(config.yawSpeed);
    case MaxFlightSpeed: return raise(config.maxFlightSpeed);
    case ForwardThrust: return raise(config.propThrust);
    case StabilityStrength: return raise(config.angleKd);
    case BoostCapacity: return raise(config.nitroCapacity);
    case BoostPower: return raise(config.nitroPower);
    default: return;
    }
}

// With 10 applied to 200, a percentage gives 220 and a flat amount 210. Percentages compound when
// applied in turn: a second 10 percent makes 242.
float LevelEffect::Increase(float current, float appliedValue) const {
    return valueType == EffectValueType::Percent ? current * (1 + appliedValue * 0.01f) : current + appliedValue;
}

// Does not undo Increase for percentages: 200 raised by 10 percent is 220, and lowering that by 10
// percent gives 198.
float LevelEffect::Decrease(float current, float appliedValue) const {
    return Increase(current, -appliedValue);
}

// An effect missing from the table falls back to its enum name, so a new type still shows some
// text.
std::string LevelEffect::GetEffectName() const {
    const EffectTexts* texts = FindBy(Texts, effectType, &EffectTexts::effect);
    return texts ? std::string(texts->name) : Engine::EnumName(effectType);
}

std::string LevelEffect::GetShortName() const {
    const EffectTexts* texts = FindBy(Texts, effectType, &EffectTexts::effect);
    return texts ? std::string(texts->shortName) : GetEffectName();
}

// Only the plus sign is added here, as a negative number brings its own minus. A LaunchForceMax
// effect of 12.5 percent reads "Launch +12.5%", with the value in colour. The sign is that of
// value, so a positive Gravity effect shows a plus although it lowers the field.
std::string LevelEffect::FormatShort() const {
    return fmt::format("{} <color={}>{}{}{}</color>", GetShortName(), ValueColorHex, value >= 0 ? "+" : "",
                       Engine::FormatNumber(value, "0.##"), valueType == EffectValueType::Percent ? "%" : "");
}

void LevelEffect::Describe(Engine::Fields& f) {
    f("effectType", effectType);
    f("valueType", valueType);
    f("value", value);
}

} // namespace Vostrelin
