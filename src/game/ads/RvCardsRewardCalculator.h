#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Works out price formulas over the upgrade cards.
// TODO(ads): the formulas; until then none has a value.
class RvCardsRewardCalculator {
public:
    std::optional<double> TryCalculate(const std::string& /*formula*/, const std::string& /*fallbackFormula*/,
                                       bool /*projectBalance*/) const {
        return std::nullopt;
    }
};

} // namespace Vostrelin
