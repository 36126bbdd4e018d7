#pragma once

#include "engine/json/Fields.h"

namespace Vostrelin {

/// How a sled runs on one kind of ground.
struct SurfaceProfile {
    std::string surfaceName = "Snow";
    float forwardFriction = 0.1f;
    float steerPower = 8; ///< The sideways acceleration at full stick.

    void Describe(Engine::Fields& f) {
        f("surfaceName", surfaceName);
        f("forwardFriction", forwardFriction);
        f("steerPower", steerPower);
    }
};

} // namespace Vostrelin
