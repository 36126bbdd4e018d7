#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Arithmetic in remote settings: numbers, names, + - * /, signs and parentheses.
namespace RewardFormulaEvaluator {

using Variables = std::map<std::string, double, std::less<>>;

/// Nothing for a malformed formula, an unknown name or a result that is not finite.
std::optional<double> TryEvaluate(std::string_view formula, const Variables& variables);

} // namespace RewardFormulaEvaluator

} // namespace Vostrelin
