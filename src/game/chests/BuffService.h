#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

struct PigFlightRuntimeConfig;

enum class BuffType { BetterFly, StrongerSlingshot, MoreMoney, NitroPower, NitroCapacity };

struct BuffConfig {
    struct {
        float WingScaleMultiplier = 1.3f;
    } BetterFly;
    struct {
        float StretchVisualMultiplier = 0;
    } StrongerSlingshotConfig;
};

/// The timed boosters.
// TODO(chests): none can be won yet.
class BuffService {
public:
    Event<BuffType> OnBuffActivated;
    Event<BuffType> OnBuffDeactivated;

    const BuffConfig& Config() const { return _config; }
    bool IsBuffTypeActive(BuffType) const { return false; }
    float MoneyMultiplier() const { return 1; }
    /// Multiplies the active boosters into the config.
    void ApplyToConfig(PigFlightRuntimeConfig&) const {}

private:
    BuffConfig _config;
};

} // namespace Vostrelin
