#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Currency.h"
#include "game/common/Game.h"

namespace Vostrelin {

class LightOverridesHolder;

enum class BuffType { BetterFly, StrongerSlingshot, MoreMoney, NitroPower, NitroCapacity };

/// What every booster has.
struct BuffEntry {
    float Chance = 0; ///< a percentage, only for show
    float DurationMinutes = 0;
    std::string Name;
    Sprite Icon;
    Template WidgetPrefab;

    void Describe(Fields& f);
};

struct BetterFlyBuffConfig : BuffEntry {
    float LiftMultiplier = 1.3f;
    float LiftCoefMultiplier = 1.3f;
    float MaxFlightSpeedMultiplier = 1.3f;
    float WingScaleMultiplier = 1.3f;

    void Describe(Fields& f);
};

struct StrongerSlingshotBuffConfig : BuffEntry {
    float MinLaunchForceMultiplier = 1.3f;
    float MaxLaunchForceMultiplier = 1.3f;
    float StretchVisualMultiplier = 1.3f;

    void Describe(Fields& f);
};

struct MoreMoneyBuffConfig : BuffEntry {
    float CoinMultiplier = 1.5f;

    void Describe(Fields& f);
};

struct NitroPowerBuffConfig : BuffEntry {
    float BoostPowerMultiplier = 1.3f;

    void Describe(Fields& f);
};

struct NitroCapacityBuffConfig : BuffEntry {
    float BoostCapacityMultiplier = 1.3f;

    void Describe(Fields& f);
};

/// The chest's room and clock, and the boosters. The remote "rv" document may replace the cooldown and the price.
struct BuffConfig {
    float ChestCooldownMinutes = 120;
    Currency SkipCostCurrency = Currency::Rubies;
    int SkipCostAmount = 0; ///< 0 switches the skip off
    Template Actors;
    Asset<LightOverridesHolder> LightOverrides;

    BetterFlyBuffConfig BetterFlyConfig;
    StrongerSlingshotBuffConfig StrongerSlingshotConfig;
    MoreMoneyBuffConfig MoreMoneyConfig;
    NitroPowerBuffConfig NitroPowerConfig;
    NitroCapacityBuffConfig NitroCapacityConfig;

    /// Null for a value outside the enumeration.
    const BuffEntry* GetEntry(BuffType type) const;
    /// In the order of `BuffType`.
    std::array<const BuffEntry*, 5> GetAllEntries() const;
    void Describe(Fields& f);
};

} // namespace Vostrelin
