#pragma once

namespace Engine {

/// Smooth gradient noise from 0 to 1, with about one feature per unit. It is 0.5 where x and y are both whole.
float PerlinNoise(float x, float y);

} // namespace Engine
