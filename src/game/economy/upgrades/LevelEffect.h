#pragma once

#include "engine/json/Fields.h"
#include "game/economy/upgrades/UpgradeEffectType.h"

namespace Vostrelin {

struct PigFlightRuntimeConfig;

enum class EffectValueType { Additional, Percent };

/// One bonus of the pet, a swag item, a skin or a prop. A positive value always helps: it lowers drag and gravity.
struct LevelEffect {
    static constexpr std::string_view ValueColorHex = "#42FB38";

    UpgradeEffectType effectType = UpgradeEffectType::LaunchForceMin;
    EffectValueType valueType = EffectValueType::Additional;
    float value = 0;

    void ApplyBonusTo(PigFlightRuntimeConfig& config) const { ApplyBonusTo(config, value); }
    void ApplyBonusTo(PigFlightRuntimeConfig& config, float appliedValue) const;
    float Increase(float current, float appliedValue) const;
    float Decrease(float current, float appliedValue) const;

    std::string GetEffectName() const;
    std::string GetShortName() const;
    /// "Lift +5%", with the value in colour.
    std::string FormatShort() const;

    void Describe(Engine::Fields& f);
};

} // namespace Vostrelin
