/*
 * Hands the fields of a sky and of a skyline, each under its own name, to a Fields object; the
 * constant SkylineBase is left out.
 */
#include "engine/render/Sky.h"

#include "engine/json/Fields.h"

namespace Engine {

void Skyline::Describe(Fields& f) {
    f("shape", shape);
    f("color", color);
    f("cap", cap);
    f("height", height);
    f("count", count);
}

void Sky::Describe(Fields& f) {
    f("zenith", zenith);
    f("middle", middle);
    f("horizon", horizon);
    f("cloudColor", cloudColor);
    f("clouds", clouds);
    f("stars", stars);
    f("seed", seed);
    f("skylines", skylines);
}

} // namespace Engine
