#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Shows a value once a frame as it eases from `from` to `to`, and last of all `to` itself.
Task<> CountAsync(double from, double to, float seconds, std::function<void(double)> show, CancellationToken ct);

/// Rounded half to even, in groups of three.
std::string FormatWhole(double value);

} // namespace Vostrelin
